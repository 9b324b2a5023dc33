/*
 * Checks two small learn helpers. learnFloor picks a decibel floor from the high nibble of a byte
 * and ignores the low nibble. LearnLogicCounters counts, for each logic bit, how many samples
 * passed, and reports which checks to disable.
 */
#include "core/analysis/LearnFloor.h"
#include "core/analysis/LearnLogicCounters.h"

#include <gtest/gtest.h>

using namespace core::analysis;

namespace {

TEST(LearnFloor, FollowsTheHardwareNibble) {
    EXPECT_EQ(learnFloor(0x00, -54), -36);
    EXPECT_EQ(learnFloor(0x0F, -54), -36);
    EXPECT_EQ(learnFloor(0x10, -36), -48);
    EXPECT_EQ(learnFloor(0x25, -36), -54);
    EXPECT_EQ(learnFloor(0x30, -48), -48);
    EXPECT_EQ(learnFloor(0xF0, INITIAL_LEARN_FLOOR), -36);
}

// Solar passes in every sample and counts 60. A check passed 54 times or fewer is disabled: mains
// at 55 stays enabled and flame at 54 does not. The disabled array follows the order mains, flame,
// solar, rail.
TEST(LearnLogicCounters, DisablesChecksPassedIn54SamplesOrFewer) {
    LearnLogicCounters counters;
    for (int sample = 0; sample < SPECTRUM_SAMPLES; ++sample) {
        std::uint8_t flags = 0x01; // flame on: not a logic bit
        if (sample < 55) {
            flags |= 0x10; // mains passed in 55 samples
        }
        if (sample < 54) {
            flags |= 0x20; // flame passed in 54
        }
        flags |= 0x40;       // solar passed in all 60
        counters.add(flags); // rail (0x08) never passed
    }
    EXPECT_EQ(counters.passed(LOGIC_MAINS), 55);
    EXPECT_EQ(counters.passed(LOGIC_FLAME), 54);
    EXPECT_EQ(counters.passed(LOGIC_SOLAR), 60);
    EXPECT_EQ(counters.passed(LOGIC_RAIL), 0);
    EXPECT_EQ(counters.disabled(), (std::array<bool, 4>{false, true, false, true}));
    counters.add(0x08);
    EXPECT_EQ(counters.passed(LOGIC_RAIL), 1);
    counters.clear();
    EXPECT_EQ(counters.passed(LOGIC_SOLAR), 0);
}

} // namespace
