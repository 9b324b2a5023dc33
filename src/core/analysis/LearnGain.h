#pragma once
// The gain part of learning: the manual gain taken from what the scanner's
// automatic gain settled on, the check that the flame signal is usable at
// that gain, and the check that the gain has not moved since flame-on.
#include "core/analysis/LearnTrimmedMean.h"

#include <cstdint>
#include <span>

namespace core::analysis {

// Readings of the automatic gain code per gain learning.
inline constexpr int GAIN_SAMPLES = 30;
// AC readings per verification pass.
inline constexpr int GAIN_VERIFICATION_SAMPLES = 10;

struct LearnGainEvaluation {
    LearnTrimmedMean codes;
    // The gain lies at the far end of its channel: the same amplification is
    // set on the other channel and the gain is learned again there.
    bool switchChannel = false;
    bool highGainChannel = false; // the channel gainCode belongs to
    std::uint8_t gainCode = 0;    // the manual gain code to set
};

// codes: the automatic gain codes read (active-file block byte 24), all of
// them; highGainChannel: the channel the scanner is on (status flags bit 1).
LearnGainEvaluation evaluateGainSamples(std::span<const int> codes, bool highGainChannel);

// One verification pass over the mean AC level (dB) fails when the level is
// above +1 dB, unless the low channel is already at 0.5 or less, or below
// -1 dB, unless the high channel is already at 975 or more. gainCode is the
// status record's gain code, shown clamped to its channel's range.
bool gainVerificationFails(double meanAcDb, std::uint8_t gainCode, bool highGainChannel);

// Flame-off learning needs the gain of flame-on learning: unchanged while the
// ratio of the two lies strictly between 0.9 and 1.1 (single precision).
bool gainUnchanged(float currentAmplification, float learnedAmplification);

} // namespace core::analysis
