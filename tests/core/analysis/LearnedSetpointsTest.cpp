#include "core/analysis/LearnedSetpoints.h"

#include "core/settings/ActiveFileBlock.h"

#include <gtest/gtest.h>

using namespace core::analysis;
using core::settings::ActiveFileBlock;

namespace {

TEST(LearnedSetpoints, ThresholdCodeStaysWithinTheScannersRange) {
    const struct {
        int thresholdDb;
        int code;
    } table[] = {
        {-41, 68}, {-50, 32}, {0, 232}, {5, 252}, {10, 255}, // not 272 kept to 8 bits (16, that is -54 dB)
        {-128, 0},                                           // not -280 kept to 8 bits (232, that is 0 dB)
    };
    for (const auto& row : table) {
        LearnData data;
        data.threshold = static_cast<std::int8_t>(row.thresholdDb);
        EXPECT_EQ(learnedSetpointsEdit(data).thresholdCode, row.code) << row.thresholdDb << " dB";
    }
}

TEST(LearnedSetpoints, WritesTheActiveFileFields) {
    LearnData data;
    data.threshold = -41;
    data.frequency = 58;
    data.bandwidth = 10;
    data.logicDisabled[LOGIC_MAINS] = true;
    data.logicDisabled[LOGIC_FLAME] = false;
    data.logicDisabled[LOGIC_SOLAR] = true;
    data.logicDisabled[LOGIC_RAIL] = false;

    ActiveFileBlock block;
    block.bytes[5] = 5;     // record marker
    block.bytes[9] = 0xEB;  // automatic gain, rail and flame disabled, fuels, high channel, no filter
    block.bytes[10] = 0x33; // 4-20 mA #1 gain, not learned
    ASSERT_TRUE(core::settings::applyEdit(block, learnedSetpointsEdit(data)).applied);
    EXPECT_EQ(block.bytes[4], 68);
    EXPECT_EQ(block.bytes[6], 58);
    EXPECT_EQ(block.bytes[7], 10);
    EXPECT_EQ(block.bytes[9],
              0xF5); // rail (bit 1) and flame (bit 3) enabled, mains (2) and solar (4) disabled
    EXPECT_EQ(block.bytes[10], 0x33);
}

} // namespace
