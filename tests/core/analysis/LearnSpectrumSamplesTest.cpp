/*
 * Checks the averaging behind a learned spectrum. learnTrimmedMean takes the population mean and
 * standard deviation of the readings, drops readings strictly more than two deviations from the
 * mean, and averages the rest. LearnSpectrumSamples stores one byte array per sample and reads
 * each byte as signed decibels. learnedSpectrum applies the trimmed mean to each bin and rounds
 * halves up.
 */
#include "core/analysis/LearnSpectrumSamples.h"
#include "core/analysis/LearnTrimmedMean.h"

#include <array>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace core::analysis;

namespace {

// Builds count copies of value followed by the extra readings, which act as the outliers.
std::vector<int> repeated(int value, int count, std::vector<int> extra = {}) {
    std::vector<int> readings(static_cast<std::size_t>(count), value);
    readings.insert(readings.end(), extra.begin(), extra.end());
    return readings;
}

TEST(LearnTrimmedMean, DropsReadingsBeyondTwoStandardDeviations) {
    const struct {
        std::string name;
        std::vector<int> readings;
        int removed;
        double trimmed;
    } table[] = {
        {"all equal", repeated(5, 30), 0, 5.0},
        {"one high", repeated(100, 29, {200}), 1, 100.0},
        {"one low", repeated(100, 29, {40}), 1, 100.0},
        {"one on each side", repeated(100, 28, {160, 40}), 2, 100.0},
        // A reading of 0 is a reading like any other (0 dB in a spectrum).
        {"a zero outlier", repeated(100, 29, {0}), 1, 100.0},
        {"zeros are kept", repeated(0, 29, {1}), 1, 0.0},
        // mean 2, sd 4: the upper limit is exactly 10 and the comparison strict.
        {"on the limit", {0, 0, 0, 0, 10}, 0, 2.0},
        {"negative levels", repeated(-40, 29, {-10}), 1, -40.0},
        {"no outliers", {1, 2, 3, 4}, 0, 2.5},
        {"nothing", {}, 0, 0.0},
    };
    // The empty list gives zero removed and a trimmed mean of 0.
    for (const auto& row : table) {
        const LearnTrimmedMean result = learnTrimmedMean(row.readings);
        EXPECT_EQ(result.removed, row.removed) << row.name;
        EXPECT_DOUBLE_EQ(result.trimmed, row.trimmed) << row.name;
    }
    // This is the population deviation: squared differences 4, 4, 4, 4 and 64 sum to 80, which
    // over 5 gives 16, whose root is 4.
    const LearnTrimmedMean spread = learnTrimmedMean(std::vector<int>{0, 0, 0, 0, 10});
    EXPECT_DOUBLE_EQ(spread.mean, 2.0);
    EXPECT_DOUBLE_EQ(spread.sd, 4.0);
}

using Bins = std::array<std::uint8_t, SPECTRUM_BINS>;

Bins bins(std::uint8_t fill) {
    Bins b;
    b.fill(fill);
    return b;
}

TEST(LearnSpectrumSamples, NothingLearnedWithoutSamples) {
    LearnSpectrumSamples samples;
    EXPECT_EQ(samples.count(), 0);
    EXPECT_FALSE(samples.learnedSpectrum().has_value());
    samples.add(bins(0xE2));
    samples.clear();
    EXPECT_EQ(samples.count(), 0);
    EXPECT_FALSE(samples.learnedSpectrum().has_value());
}

TEST(LearnSpectrumSamples, AveragesEachBinAsSignedDecibels) {
    LearnSpectrumSamples samples;
    for (int n = 0; n < 10; ++n) {
        Bins b = bins(0xD8);             // -40 dB
        b[0] = 0xE2;                     // -30 every time
        b[1] = n % 2 == 0 ? 0xFF : 0x01; // -1 and +1 around 0 dB
        b[2] = n % 2 == 0 ? 0xD7 : 0xD8; // -41 and -40: -40.5 rounds up
        b[3] = n % 2 == 0 ? 0x01 : 0x02; // 1 and 2: 1.5 rounds up
        // Nine readings of -20 and one of +20 give a mean of -16 and a deviation of 12. The +20
        // lies past -16 + 24 = 8 and is dropped, so the bin learns -20.
        b[4] = n == 3 ? 0x14 : 0xEC;     // -20, once disturbed to +20
        b[126] = 0x80;                   // -128
        b[127] = 0x7F;                   // 127
        samples.add(b);
    }
    EXPECT_EQ(samples.count(), 10);
    ASSERT_EQ(samples.levels(4).size(), 10u);
    EXPECT_EQ(samples.levels(4)[3], 20);
    // Bins outside 0 to SPECTRUM_BINS - 1 give an empty list rather than failing.
    EXPECT_TRUE(samples.levels(SPECTRUM_BINS).empty());
    EXPECT_TRUE(samples.levels(-1).empty());
    const auto learned = samples.learnedSpectrum();
    ASSERT_TRUE(learned.has_value());
    EXPECT_EQ((*learned)[0], -30);
    EXPECT_EQ((*learned)[1], 0);
    EXPECT_EQ((*learned)[2], -40);
    EXPECT_EQ((*learned)[3], 2);
    EXPECT_EQ((*learned)[4], -20);
    EXPECT_EQ((*learned)[5], -40);
    EXPECT_EQ((*learned)[126], -128);
    EXPECT_EQ((*learned)[127], 127);
}

} // namespace
