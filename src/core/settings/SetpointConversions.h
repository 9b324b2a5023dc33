#pragma once
// Setpoint codes to the values the editor shows and back. The codes-to-values
// directions that the status display shares (threshold dB, maximum auto gain,
// Fahrenheit) live in core/protocol/Conversions.h; what is here is what only
// the setpoint editing needs.
#include <cstdint>
#include <optional>

namespace core::settings {

// Threshold code of a dB value: dB x 4 + 232, truncated toward zero, clamped to
// 0..255. A value that is not a number gives the 0 dB code.
uint8_t thresholdCodeFromDb(double db);

// Amplification of a manual-gain code: (11.15 - 0.045 g) x 10 on the low
// channel, x 100 on the high one, clamped to 0.35..100 or 3.5..1000.
double manualGainAmplification(uint8_t code, bool highGainChannel);

// Gain code of an amplification: (11.15 - a / (10 or 100)) / 0.045, truncated
// and kept to 8 bits.
uint8_t gainCodeFromAmplification(double amplification, bool highGainChannel);

// The code whose amplification comes nearest to `amplification`, for a value
// typed in rather than chosen on the slider: the code above rounded, kept to
// 0..255 (a value beyond either end takes the end code, never a wrapped one).
uint8_t nearestGainCode(double amplification, bool highGainChannel);

// Maximum auto gain code of a gain code: (276 - g) mod 256.
uint8_t maxAutoGainCodeFromGainCode(uint8_t gainCode);

// Gain slider, position 0 (top, most gain) to 100 (bottom): the code of a
// position, trunc(250 - (100 - p) x 2.2445), 25 to 250; and the position that
// shows a code, 100 - trunc((11.15 - 0.045 g) x 10), kept to 0..100.
// Positions outside 0..100 are taken as the nearest end.
uint8_t gainCodeFromSliderPosition(int position);
int gainSliderPosition(uint8_t gainCode);

// Maximum auto gain slider: the code of a position is (20 - g) mod 256 with g
// the gain code of that position; a code is shown at
// 100 - trunc((11.15 - 0.045 x (276 - m)) x 10), kept to 0..100.
uint8_t maxAutoGainCodeFromSliderPosition(int position);
int maxAutoGainSliderPosition(uint8_t maxAutoGainCode);
// Where the slider starts when the editor opens: 100 - v with
// v = 0.442478 m - 11.061947 limited to 0.3..100 (low channel), or
// (4.42478 m - 110.61947 limited to 3.5..1000) / 10 (high channel).
int initialMaxAutoGainSliderPosition(uint8_t maxAutoGainCode, bool highGainChannel);

// 4-20 mA #1 gain: the code of an entered mA/dB value (value x 10, truncated),
// or nothing when the value lies outside 0..10; and the value of a code.
std::optional<uint8_t> current1GainCode(double milliampsPerDb);
double current1GainValue(uint8_t code);

} // namespace core::settings
