#include "core/analysis/LearnTrimmedMean.h"

#include <algorithm>
#include <cmath>

namespace core::analysis {

LearnTrimmedMean learnTrimmedMean(std::span<const int> readings) {
    LearnTrimmedMean result;
    if (readings.empty()) {
        return result;
    }
    const double count = static_cast<double>(readings.size());
    double sum = 0.0;
    double sumOfSquares = 0.0;
    for (const int value : readings) {
        sum += value;
        sumOfSquares += static_cast<double>(value) * value;
    }
    result.mean = sum / count;
    // Rounding can leave a hair below zero when every reading is the same.
    result.sd = std::sqrt(std::max(0.0, sumOfSquares / count - result.mean * result.mean));

    const float upper = static_cast<float>(result.mean + 2.0 * result.sd);
    const float lower = static_cast<float>(result.mean - 2.0 * result.sd);
    // Outliers are marked rather than zeroed: a reading of 0 (0 dB in a
    // spectrum) is a real value and must be able to drop out like any other.
    double keptSum = 0.0;
    for (const int value : readings) {
        if (static_cast<float>(value) > upper || static_cast<float>(value) < lower) {
            ++result.removed;
        } else {
            keptSum += value;
        }
    }
    // The reading nearest the mean lies within one sd of it, so something is
    // always kept.
    result.trimmed = keptSum / (static_cast<int>(readings.size()) - result.removed);
    return result;
}

} // namespace core::analysis
