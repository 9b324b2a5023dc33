#include "core/analysis/LearnGain.h"

#include "core/settings/SetpointConversions.h"

#include <cmath>

namespace core::analysis {

namespace {

// Codes beyond these ends of a channel are better expressed on the other one.
constexpr double HIGH_CHANNEL_LAST_CODE = 240;
constexpr double LOW_CHANNEL_FIRST_CODE = 55;

// Per-unit gain (11.15 - 0.045 g) at which the code scale ends (g = 255).
// Below it the code would wrap round to the top of the scale, turning the
// least gain into nearly the most.
constexpr double LAST_CODE_PER_UNIT = 11.15 - 255 * 0.045;

std::uint8_t codeOnChannel(float perUnitGain, bool highGainChannel) {
    if (perUnitGain < LAST_CODE_PER_UNIT) {
        return 255;
    }
    const double channelFactor = highGainChannel ? 100.0 : 10.0;
    return core::settings::gainCodeFromAmplification(perUnitGain * channelFactor, highGainChannel);
}

} // namespace

LearnGainEvaluation evaluateGainSamples(std::span<const int> codes, bool highGainChannel) {
    LearnGainEvaluation result;
    result.codes = learnTrimmedMean(codes);
    result.highGainChannel = highGainChannel;
    const double trimmed = result.codes.trimmed;
    // Single precision, step by step, as the scanners' tools have always
    // worked it out: the worked codes (245 high gives 220 low) sit on integer
    // boundaries.
    const float perUnit = 11.15f - 0.045f * static_cast<float>(trimmed);
    if (highGainChannel && trimmed > HIGH_CHANNEL_LAST_CODE) {
        result.switchChannel = true;
        result.highGainChannel = false;
        result.gainCode = codeOnChannel(perUnit * 100.0f / 10.0f, false);
    } else if (!highGainChannel && trimmed < LOW_CHANNEL_FIRST_CODE) {
        result.switchChannel = true;
        result.highGainChannel = true;
        result.gainCode = codeOnChannel(perUnit * 10.0f / 100.0f, true);
    } else {
        result.gainCode = static_cast<std::uint8_t>(std::trunc(trimmed));
    }
    return result;
}

bool gainVerificationFails(double meanAcDb, std::uint8_t gainCode, bool highGainChannel) {
    const double shown = core::settings::manualGainAmplification(gainCode, highGainChannel);
    const bool tooHigh = meanAcDb > 1.0 && !(!highGainChannel && shown <= 0.5);
    const bool tooLow = meanAcDb < -1.0 && !(highGainChannel && shown >= 975.0);
    return tooHigh || tooLow;
}

bool gainUnchanged(float currentAmplification, float learnedAmplification) {
    const float ratio = currentAmplification / learnedAmplification;
    return ratio > 0.9f && ratio < 1.1f;
}

} // namespace core::analysis
