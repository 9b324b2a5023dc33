#pragma once
// The ranges the editor keeps setpoints in. The scanner accepts any byte; these
// are the limits within which the burner's behaviour is known.
#include <cstdint>

namespace core::settings {

inline constexpr int FLICKER_FREQUENCY_MIN = 6;
inline constexpr int FLICKER_FREQUENCY_MAX = 254;
inline constexpr int FLICKER_BANDWIDTH_MIN = 4;
inline constexpr int FLICKER_BANDWIDTH_MAX = 32;

// Files A to D are 0 to 3.
inline constexpr uint8_t LAST_FILE = 3;

// 4-20 mA #1 signal smoothing; 0 switches smoothing off.
inline constexpr uint8_t SMOOTHING_MAX = 5;

// 4-20 mA #1 gain as entered, mA per dB above threshold.
inline constexpr double CURRENT1_GAIN_MIN = 0.0;
inline constexpr double CURRENT1_GAIN_MAX = 10.0;

// Response times in whole seconds.
inline constexpr uint8_t MFFRT_MIN = 1;
inline constexpr uint8_t MFFRT_MAX = 6;
inline constexpr uint8_t FORT_MIN = 1;
inline constexpr uint8_t FORT_MAX = 4;
inline constexpr uint8_t TFFRT_MIN = 1;
inline constexpr uint8_t TFFRT_MAX = 4;

struct ResponseTimes {
    uint8_t mffrt = MFFRT_MIN; // marginal flame failure
    uint8_t fort = FORT_MIN;   // flame on
    uint8_t tffrt = TFFRT_MIN; // total flame failure

    bool operator==(const ResponseTimes&) const = default;
};

constexpr bool responseTimesValid(const ResponseTimes& times) {
    return times.mffrt >= MFFRT_MIN && times.mffrt <= MFFRT_MAX && times.fort >= FORT_MIN &&
           times.fort <= FORT_MAX && times.tffrt >= TFFRT_MIN && times.tffrt <= TFFRT_MAX;
}

} // namespace core::settings
