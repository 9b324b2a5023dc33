/*
 * Maps dB values to positions on a linear 0 to 100 scale and back, through one slope fixed at
 * construction, and converts between those positions and the slider, which counts the other way.
 */
#include "core/settings/SignalScale.h"

#include <algorithm>
#include <cmath>

namespace core::settings {

// With a lower axis of -42 the slope is 100 / 54, about 1.852, so the offset 100 - 12 k is about
// 77.8.
SignalScale::SignalScale(int lowerAxisDb) : m_lowerAxisDb(lowerAxisDb), m_k(100.0 / (TOP_DB - lowerAxisDb)) {}

double SignalScale::positionFromBottom(double db) const {
    return m_k * db + (100.0 - TOP_DB * m_k);
}

double SignalScale::dbAtPositionFromBottom(double position) const {
    return (position - (100.0 - TOP_DB * m_k)) / m_k;
}

double SignalScale::thresholdDbAtSliderPosition(int sliderPosition) const {
    return dbAtPositionFromBottom(100.0 - sliderPosition);
}

// On the -42 scale, 0 dB is about 77.8 from the bottom, so the slider sits at 22; a NaN dB value
// gives a NaN position, which puts the slider at the bottom, 100.
int SignalScale::thresholdSliderPosition(double db) const {
    const double position = 100.0 - positionFromBottom(db);
    if (std::isnan(position)) {
        return 100;
    }
    return static_cast<int>(std::lround(std::clamp(position, 0.0, 100.0)));
}

} // namespace core::settings
