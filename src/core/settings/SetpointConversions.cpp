/*
 * Converts between setpoint codes and the values and slider positions the editor shows. Doubles
 * pass through a guarded truncation before becoming integers, then wrap or clamp to a byte as each
 * function states.
 */
#include "core/settings/SetpointConversions.h"

#include "core/protocol/Conversions.h"
#include "core/settings/SetpointLimits.h"

#include <algorithm>
#include <cmath>

namespace core::settings {

namespace {

constexpr double channelFactor(bool highGainChannel) {
    return highGainChannel ? 100.0 : 10.0;
}

int clampPosition(int position) {
    return std::clamp(position, 0, 100);
}

// Truncation toward zero of a value that may lie far outside any int; the
// conversion itself would be undefined there.
long long truncated(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    return static_cast<long long>(std::clamp(value, -1.0e12, 1.0e12));
}

uint8_t lowByte(long long value) {
    return static_cast<uint8_t>(value & 0xFF);
}

} // namespace

uint8_t thresholdCodeFromDb(double db) {
    if (std::isnan(db)) {
        return 232;
    }
    // E.g. -10 dB gives 192; 6.3 dB gives 257.2, truncated to 257 and clamped to 255; -0.1 dB
    // gives 231.6, truncated to 231.
    return static_cast<uint8_t>(std::clamp<long long>(truncated(db * 4.0 + 232.0), 0, 255));
}

double manualGainAmplification(uint8_t code, bool highGainChannel) {
    const double factor = channelFactor(highGainChannel);
    return std::clamp(protocol::gainFromCode(code, highGainChannel), 0.035 * factor, 10.0 * factor);
}

uint8_t gainCodeFromAmplification(double amplification, bool highGainChannel) {
    // This wraps rather than clamps: 10 on the low channel gives 225.5, so 225, while 120 gives
    // -18.9, truncated to -18 and wrapped to 238.
    return lowByte(truncated((11.15 - amplification / channelFactor(highGainChannel)) / 0.045));
}

uint8_t nearestGainCode(double amplification, bool highGainChannel) {
    const double code = (11.15 - amplification / channelFactor(highGainChannel)) / 0.045;
    // Here rounding and clamping happen on the long: 120 on the low channel gives -18.9, rounded
    // to -19 and held at 0.
    return static_cast<uint8_t>(std::clamp(std::lround(code), 0L, 255L));
}

uint8_t maxAutoGainCodeFromGainCode(uint8_t gainCode) {
    // E.g. gain code 200 gives 76; gain code 10 gives 266, wrapped to 10.
    return lowByte(276 - gainCode);
}

uint8_t gainCodeFromSliderPosition(int position) {
    // Position 100 gives 250, position 50 gives 137.775, so 137, and position 0 gives 25.55, so
    // 25.
    return static_cast<uint8_t>(truncated(250.0 - (100 - clampPosition(position)) * 2.2445));
}

int gainSliderPosition(uint8_t gainCode) {
    // Code 25 gives 100 - trunc(100.25) = 0, the top of the slider.
    return clampPosition(100 - static_cast<int>(truncated((11.15 - 0.045 * gainCode) * 10.0)));
}

uint8_t maxAutoGainCodeFromSliderPosition(int position) {
    // 20 - g equals 276 - g mod 256, so this agrees with maxAutoGainCodeFromGainCode: position 100
    // gives g = 250, and -230 wraps to 26.
    return lowByte(20 - gainCodeFromSliderPosition(position));
}

int maxAutoGainSliderPosition(uint8_t maxAutoGainCode) {
    return clampPosition(100 - static_cast<int>(truncated((11.15 - 0.045 * (276 - maxAutoGainCode)) * 10.0)));
}

int initialMaxAutoGainSliderPosition(uint8_t maxAutoGainCode, bool highGainChannel) {
    // For m = 100 both channels give v of about 33.19, so position 66.
    const double v = highGainChannel ? std::clamp(4.42478 * maxAutoGainCode - 110.61947, 3.5, 1000.0) / 10.0
                                     : std::clamp(0.442478 * maxAutoGainCode - 11.061947, 0.3, 100.0);
    return clampPosition(static_cast<int>(truncated(100.0 - v)));
}

std::optional<uint8_t> current1GainCode(double milliampsPerDb) {
    // The negated test also turns NaN away.
    if (!(milliampsPerDb >= CURRENT1_GAIN_MIN && milliampsPerDb <= CURRENT1_GAIN_MAX)) {
        return std::nullopt;
    }
    return static_cast<uint8_t>(truncated(milliampsPerDb * 10.0));
}

double current1GainValue(uint8_t code) {
    return code / 10.0;
}

} // namespace core::settings
