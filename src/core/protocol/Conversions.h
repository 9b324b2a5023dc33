#pragma once
// Raw scanner readings to the values the operator sees. The status record and
// the setpoint images share these, so each formula lives here once.
#include <cstdint>
#include <string>

namespace core::protocol {

// Flicker signal: raw / 420 dB.
double flickerSignalDb(int16_t raw);

// DC flame signal: 20 log10(raw / 204.6) dB. A reading of 0 or below has no
// logarithm; it is shown as the lowest value a reading can give (raw 1),
// about -46.2 dB, so the display stays monotonic and never prints -inf or nan.
double dcSignalDb(int16_t raw);

// AC flame signal: 20 log10(raw x 15.43 / 32736) dB; a reading of 0 or below
// gives the raw-1 value, about -66.5 dB, for the same reason.
double acSignalDb(int16_t raw);

// Flicker threshold: (code - 232) x 0.25 dB.
double thresholdDb(uint8_t code);
// The same for display: code 232 (0 dB) is shown as -0.01, as the scanners'
// own tools always have.
double thresholdDisplayDb(uint8_t code);

// Gain of a manual-gain code: (11.15 - 0.045 code) x (1000 high / 100 low) / 10,
// limited to 0..1000.
double gainFromCode(uint8_t code, bool highGainChannel);

// Maximum automatic gain: 11.15 - (276 - code) x 0.045, times (1000 high / 100
// low) / 10, limited to 3.5..1000 (high) or 0.35..100 (low).
double maxAutoGainFromCode(uint8_t code, bool highGainChannel);

// trunc(C x 1.8 + 32).
int fahrenheitFromCelsius(int celsius);
// "%d C  (%d F)".
std::string temperatureText(int celsius);

// Input voltage of a model 3+ scanner: (5 - raw x 5 / 256) x 10; shown with one
// decimal.
double inputVoltage(uint8_t raw);
// Input current of a model 3+ scanner: raw x 5 / 256 x 99.5025; shown with one
// decimal.
double inputCurrent(uint8_t raw);

// Lower end of the signal scale from the hardware byte's high nibble: 0 gives
// -42 dB, 1 gives -54 dB, 2 or more -66 dB.
int signalScaleBottom(uint8_t hardwareByte);

} // namespace core::protocol
