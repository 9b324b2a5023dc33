/*
 * Turns a status record's flicker signal and threshold into whole-percent positions on the bar,
 * plus the text shown next to it.
 */
#include "core/network/FlameIconBar.h"

#include "core/settings/SignalScale.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace core::network {

namespace {
constexpr double HALF = 0.49999;
}

int roundHalfAwayFromZero(double value) {
    const double magnitude = std::fabs(value);
    double whole = std::floor(magnitude);
    // Examples: 2.5 rounds to 3, -2.5 to -3, and 2.499995 to 3, because its fraction 0.499995 is
    // above HALF.
    if (magnitude - whole > HALF) {
        whole += 1.0;
    }
    return static_cast<int>(value < 0.0 ? -whole : whole);
}

int barPercent(double db, int lowerEndDb) {
    // Clamp before converting: a wild reading must not overflow the int.
    const double position = core::settings::SignalScale(lowerEndDb).positionFromBottom(db);
    return roundHalfAwayFromZero(std::clamp(position, 0.0, 100.0));
}

BarReading barReading(const core::protocol::StatusRecord& status, int lowerEndDb) {
    const double signal = status.flickerDb();
    return {signal, barPercent(signal, lowerEndDb), barPercent(status.thresholdDb(), lowerEndDb)};
}

std::string signalValueText(double db) {
    char text[32];
    std::snprintf(text, sizeof text, "%6.2f", db);
    return text;
}

} // namespace core::network
