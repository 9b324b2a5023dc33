/*
 * Turns raw scanner bytes and words into the decibels, gains, temperatures, voltages and currents
 * shown to the operator. Each function is a pure formula with no shared state. Logarithmic signals
 * floor their input at 1 and gains are clamped, so every result is finite.
 */
#include "core/protocol/Conversions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace core::protocol {

namespace {
// Threshold code that means 0 dB; code 240 gives (240 - 232) x 0.25 = 2 dB and code 228 gives -1
// dB.
constexpr uint8_t THRESHOLD_ZERO_CODE = 232;

int16_t atLeastOne(int16_t raw) {
    return std::max<int16_t>(raw, 1);
}

double channelScale(bool highGainChannel) {
    return highGainChannel ? 1000.0 : 100.0;
}
} // namespace

double flickerSignalDb(int16_t raw) {
    return raw / 420.0;
}

double dcSignalDb(int16_t raw) {
    return 20.0 * std::log10(atLeastOne(raw) / 204.6);
}

double acSignalDb(int16_t raw) {
    return 20.0 * std::log10(atLeastOne(raw) * 15.43 / 32736.0);
}

double thresholdDb(uint8_t code) {
    return (code - THRESHOLD_ZERO_CODE) * 0.25;
}

double thresholdDisplayDb(uint8_t code) {
    return code == THRESHOLD_ZERO_CODE ? -0.01 : thresholdDb(code);
}

double gainFromCode(uint8_t code, bool highGainChannel) {
    // Code 0 on the high channel gives 1115, clamped to 1000; code 248 gives -0.01 x 100, clamped
    // to 0.
    const double gain = (11.15 - code * 0.045) * channelScale(highGainChannel) / 10.0;
    return std::clamp(gain, 0.0, 1000.0);
}

double maxAutoGainFromCode(uint8_t code, bool highGainChannel) {
    const double scale = channelScale(highGainChannel);
    const double gain = (11.15 - (276 - code) * 0.045) * scale / 10.0;
    // Low channel, code 255: (11.15 - 0.945) x 10 = 102.05, clamped to 100; code 0 gives -12.7,
    // raised to 0.35.
    return std::clamp(gain, scale * 0.0035, scale);
}

// C x 1.8 + 32 = (9 C + 160) / 5 exactly; integer division truncates towards
// zero as the conversion asks, without the rounding noise of 1.8 in binary.
int fahrenheitFromCelsius(int celsius) {
    return (celsius * 9 + 160) / 5;
}

std::string temperatureText(int celsius) {
    char text[32];
    std::snprintf(text, sizeof text, "%d C  (%d F)", celsius, fahrenheitFromCelsius(celsius));
    return text;
}

double inputVoltage(uint8_t raw) {
    // Raw 0 gives 50 and raw 128 gives 25, so the value falls as the byte rises.
    return (5.0 - raw * 5.0 / 256.0) * 10.0;
}

double inputCurrent(uint8_t raw) {
    return raw * 5.0 / 256.0 * 99.5025;
}

int signalScaleBottom(uint8_t hardwareByte) {
    switch (hardwareByte >> 4) {
    case 0:
        return -42;
    case 1:
        return -54;
    default:
        return -66;
    }
}

} // namespace core::protocol
