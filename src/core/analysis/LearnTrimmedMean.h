#pragma once
// The average the wizard takes of a burst of readings (gain codes while the
// gain is learned, the level of one spectrum bin while a spectrum is learned):
// readings more than two standard deviations away from the mean are dropped
// first, so that one disturbed reading does not move the result.
#include <span>

namespace core::analysis {

struct LearnTrimmedMean {
    double mean = 0.0;    // of all readings
    double sd = 0.0;      // population standard deviation of all readings
    int removed = 0;      // readings dropped as outliers
    double trimmed = 0.0; // mean of the readings kept
};

// Drops the readings above mean + 2 sd, then those below mean - 2 sd (both
// limits rounded to float, strict comparisons) and averages the rest. No
// readings give all zeros.
LearnTrimmedMean learnTrimmedMean(std::span<const int> readings);

} // namespace core::analysis
