/*
 * Turns typed meter readings into milliamp values, derives the output's slope and offset codes
 * from a high and a low reading, and writes them into the settings image under the outputs
 * selector. A reading that cannot be used yields 0 mA or no calibration at all, so a bad entry
 * never reaches the image.
 */
#include "core/settings/CurrentCalibration.h"

#include "core/settings/ConfigWrite.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace core::settings {

float milliampsFromText(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    // One leading '+' is skipped here because std::from_chars does not accept a plus sign. Text
    // after the parsed number is ignored.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    float value = 0.0f;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A parse error, an infinity or a NaN all come back as 0.0, which fails every reading limit.
    if (error != std::errc{} || !std::isfinite(value)) {
        return 0.0f;
    }
    return value;
}

std::optional<CurrentCalibration> calibrationFromReadings(float highMilliamps, float lowMilliamps) {
    const bool highInLimits =
        highMilliamps > CALIBRATION_HIGH_ABOVE && highMilliamps < CALIBRATION_HIGH_BELOW;
    const bool lowInLimits = lowMilliamps > CALIBRATION_LOW_ABOVE && lowMilliamps < CALIBRATION_LOW_BELOW;
    // The negated comparison also turns down NaN readings.
    if (!highInLimits || !lowInLimits || !(highMilliamps > lowMilliamps)) {
        return std::nullopt;
    }
    // Example: high 20, low 4 gives k = -90 / 16 = -5.625, offset = trunc((210 + 22.5) x 100) =
    // 23250, slope = trunc(-5625) = -5625.
    const float k = -90.0f / (highMilliamps - lowMilliamps);
    const float offset = std::trunc((210.0f - k * lowMilliamps) * 100.0f);
    const float slope = std::trunc(k * 1000.0f);
    // The range is checked while the values are still floats, so the integer casts below can never
    // wrap.
    if (offset < 0.0f || offset > static_cast<float>(std::numeric_limits<uint16_t>::max()) ||
        slope < static_cast<float>(std::numeric_limits<int16_t>::min()) ||
        slope > static_cast<float>(std::numeric_limits<int16_t>::max())) {
        return std::nullopt;
    }
    return CurrentCalibration{static_cast<int16_t>(slope), static_cast<uint16_t>(offset)};
}

void prepareCalibrationWrite(SettingsImage& image, CurrentOutput output,
                             const CurrentCalibration& calibration) {
    // Both codes go into the image before the header is written, so the header's selector covers
    // them.
    image.setCalibrationSlope(output, calibration.slopeCode);
    image.setCalibrationOffset(output, calibration.offsetCode);
    prepareConfigWrite(image, SELECTOR_OUTPUTS);
}

} // namespace core::settings
