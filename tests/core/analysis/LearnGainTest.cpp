/*
 * Checks the learn-gain arithmetic: judging a run of automatic gain codes, deciding whether a
 * verification pass fails, and telling whether a gain changed. Each check is table driven. The
 * helper builds code runs from count and code pairs, so a row can say "29 of 120 then 1 of 10"
 * directly.
 */
#include "core/analysis/LearnGain.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace core::analysis;

namespace {

// For example, {{2, 100}, {1, 101}} gives 100, 100, 101.
std::vector<int> readings(std::vector<std::pair<int, int>> runs) {
    std::vector<int> codes;
    for (const auto& [count, code] : runs) {
        codes.insert(codes.end(), static_cast<std::size_t>(count), code);
    }
    return codes;
}

// The channel changes only for a high code on the high channel or a low code on the low one; other
// rows keep both the channel and the code. The trimmed mean is cut down, not rounded: (1500 +
// 1515) / 30 is 100.5, and the code is 100.
TEST(LearnGain, EvaluatesTheAutomaticGainCodes) {
    const struct {
        std::string name;
        std::vector<int> codes;
        bool high;
        bool switchChannel;
        bool highAfter;
        int gainCode;
    } table[] = {
        {"high channel far down moves to low", readings({{30, 245}}), true, true, false, 220},
        {"low channel far up moves to high", readings({{30, 50}}), false, true, true, 228},
        {"240 stays on high", readings({{30, 240}}), true, false, true, 240},
        {"55 stays on low", readings({{30, 55}}), false, false, false, 55},
        {"high codes on low stay", readings({{30, 245}}), false, false, false, 245},
        {"low codes on high stay", readings({{30, 50}}), true, false, true, 50},
        {"an outlier does not count", readings({{29, 120}, {1, 10}}), false, false, false, 120},
        {"trimmed code is truncated", readings({{15, 100}, {15, 101}}), false, false, false, 100},
        // An edit held the sampling for one more tick: every reading counts,
        // (1500 + 1616) / 31, not only the first 30 over 31.
        {"readings past 30 count", readings({{15, 100}, {16, 101}}), true, false, true, 100},
        {"248 on high is the low channel's 250", readings({{30, 248}}), true, true, false, 250},
        // Below the bottom of the code scale: least gain on the low channel,
        // not 280 wrapped round to 24 (nearly the most).
        {"251 on high keeps the least gain", readings({{30, 251}}), true, true, false, 255},
    };
    for (const auto& row : table) {
        const LearnGainEvaluation result = evaluateGainSamples(row.codes, row.high);
        EXPECT_EQ(result.switchChannel, row.switchChannel) << row.name;
        EXPECT_EQ(result.highGainChannel, row.highAfter) << row.name;
        EXPECT_EQ(result.gainCode, row.gainCode) << row.name;
    }
    // The lone 10 among 29 readings of 120 is the one code removed.
    EXPECT_EQ(evaluateGainSamples(readings({{29, 120}, {1, 10}}), false).codes.removed, 1);
}

// At code 100 a mean within 1 dB passes and 1.5 dB either way fails, on both channels. A code
// already at the end of its channel passes instead, and the trailing comments give the gain each
// code shows.
TEST(LearnGain, VerificationPass) {
    const struct {
        double meanAcDb;
        int gainCode;
        bool high;
        bool fails;
    } table[] = {
        {0.0, 100, false, false},
        {1.0, 100, false, false},
        {-1.0, 100, true, false},
        {1.5, 100, false, true},
        {1.5, 100, true, true},
        {-1.5, 100, false, true},
        {-1.5, 100, true, true},
        // Already at the end of the channel: nothing more to be done.
        {1.5, 247, false, false}, // shows 0.35
        {1.5, 246, false, true},  // shows 0.8
        {1.5, 247, true, true},   // the high channel has no such end
        {-1.5, 31, true, false},  // 975.5
        {-1.5, 32, true, true},   // 971
        {-1.5, 25, true, false},  // 1002.5 shown as 1000
        {-1.5, 25, false, true},
    };
    for (const auto& row : table) {
        EXPECT_EQ(gainVerificationFails(row.meanAcDb, static_cast<std::uint8_t>(row.gainCode), row.high),
                  row.fails)
            << row.meanAcDb << " dB, code " << row.gainCode << (row.high ? " high" : " low");
    }
}

// 54.5 against 50 is 1.09 times and counts as unchanged. The exact ends, 1.1 and 0.9 times 1.0, do
// not count, and a previous gain of zero never counts as unchanged.
TEST(LearnGain, UnchangedWithinTenPercent) {
    EXPECT_TRUE(gainUnchanged(54.5f, 50.0f)); // 1.09 times
    EXPECT_TRUE(gainUnchanged(45.5f, 50.0f)); // 0.91 times
    EXPECT_TRUE(gainUnchanged(50.0f, 50.0f));
    EXPECT_FALSE(gainUnchanged(1.1f, 1.0f));
    EXPECT_FALSE(gainUnchanged(0.9f, 1.0f));
    EXPECT_FALSE(gainUnchanged(60.0f, 50.0f));
    EXPECT_FALSE(gainUnchanged(50.0f, 0.0f));
}

} // namespace
