#pragma once
// Calibration of a 4-20 mA output from two meter readings. The scanner drives
// its test current, the operator reads the meter at the high and the low end,
// and the slope and offset codes that put the output right follow from them.
#include "core/settings/SettingsImage.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace core::settings {

// Accepted readings, exclusive limits, mA.
inline constexpr float CALIBRATION_HIGH_ABOVE = 10.0f;
inline constexpr float CALIBRATION_HIGH_BELOW = 30.0f;
inline constexpr float CALIBRATION_LOW_ABOVE = 0.5f;
inline constexpr float CALIBRATION_LOW_BELOW = 12.0f;

struct CurrentCalibration {
    int16_t slopeCode = 0;   // slope x 1000
    uint16_t offsetCode = 0; // offset x 100

    bool operator==(const CurrentCalibration&) const = default;
};

// A reading as typed: leading blanks skipped, the longest number at the start
// taken, anything unreadable read as 0 (which no limit accepts).
float milliampsFromText(std::string_view text);

// In single precision: k = -90 / (high - low), offset = trunc((210 - k low) x 100),
// slope code = trunc(k x 1000). Nothing when a reading is outside its limits,
// when the high reading is not above the low one, or when a code would not fit
// its 16-bit field (readings too close together), so that a wrong entry can
// never reach the scanner as a wrapped-around calibration.
std::optional<CurrentCalibration> calibrationFromReadings(float highMilliamps, float lowMilliamps);

// Slope and offset of the output into the image (bytes 226/228 for #1,
// 218/220 for #2), then the write header with SELECTOR_OUTPUTS.
void prepareCalibrationWrite(SettingsImage& image, CurrentOutput output,
                             const CurrentCalibration& calibration);

} // namespace core::settings
