/*
 * Checks the flicker frequency and bandwidth click rules and the FlickerSpin that gathers clicks.
 * frequencyAfterClick and bandwidthAfterClick are pure functions: one click moves a value by 2 but
 * keeps the band around the frequency inside fixed limits. A FlickerSpin counts its first click
 * from the live value and later clicks from its pending value. takeDue hands that value out only
 * once a quiet second has passed since the last click, after which counting starts from the live
 * value again.
 */
#include "core/settings/FlickerSpin.h"

#include <gtest/gtest.h>

namespace core::settings {
namespace {

using namespace std::chrono_literals;

// With bandwidth 20 the frequency stops at 244 going up and at 16 going down. With bandwidth 0 it
// reaches 254 and 6, and the odd bandwidth 33 stops it at 238. A start already outside the limits
// is pulled back in, so 20 going down with bandwidth 32 gives 22.
TEST(FlickerSpinRule, FrequencyKeepsTheWholeBandInside) {
    struct Case {
        int start;
        int direction;
        int bandwidth;
        int frequency;
    };
    for (const Case c :
         {Case{100, +1, 20, 102}, Case{100, -1, 20, 98}, Case{242, +1, 20, 244}, Case{244, +1, 20, 244},
          Case{18, -1, 20, 16}, Case{16, -1, 20, 16}, Case{253, +1, 0, 254}, Case{7, -1, 0, 6},
          Case{100, +1, 33, 102}, Case{238, +1, 33, 238}, Case{20, -1, 32, 22}}) {
        EXPECT_EQ(frequencyAfterClick(c.start, c.direction, c.bandwidth), c.frequency)
            << c.start << " " << c.direction << " bw " << c.bandwidth;
    }
}

// Bandwidth moves in steps of 2 between 4 and 32 and is cut to fit beside the frequency. At
// frequency 20 a click up from 32 gives 28, and at frequency 240 a click up from 30 also gives 28.
TEST(FlickerSpinRule, BandwidthKeepsTheWholeBandInside) {
    struct Case {
        int start;
        int direction;
        int frequency;
        int bandwidth;
    };
    for (const Case c : {Case{32, +1, 20, 28}, Case{16, +1, 100, 18}, Case{16, -1, 100, 14},
                         Case{4, -1, 100, 4}, Case{32, +1, 100, 32}, Case{10, +1, 250, 8}, Case{20, +1, 6, 4},
                         Case{30, +1, 240, 28}, Case{28, +1, 240, 28}}) {
        EXPECT_EQ(bandwidthAfterClick(c.start, c.direction, c.frequency), c.bandwidth)
            << c.start << " " << c.direction << " f " << c.frequency;
    }
}

// These are three clicks 200 ms apart. The last one comes at 400 ms, so the write is due only
// after 1400 ms, and exactly 1400 ms is still too early.
TEST(FlickerSpin, QuickClicksAreGatheredIntoOneWriteAfterTheQuietSecond) {
    FlickerSpin spin(FlickerSetting::Frequency);
    const auto t0 = FlickerSpin::Clock::time_point{} + 1h;

    const FlickerSpin::Click first = spin.click(+1, 100, 20, t0);
    EXPECT_TRUE(first.first);
    EXPECT_EQ(first.value, 102);
    // The live value has not changed yet; the clicks count from the pending one.
    EXPECT_FALSE(spin.click(+1, 100, 20, t0 + 200ms).first);
    const FlickerSpin::Click third = spin.click(+1, 100, 20, t0 + 400ms);
    EXPECT_FALSE(third.first);
    EXPECT_EQ(third.value, 106);
    EXPECT_TRUE(spin.isPending());

    EXPECT_EQ(spin.takeDue(t0 + 1000ms), std::nullopt);
    EXPECT_EQ(spin.takeDue(t0 + 1400ms), std::nullopt);
    EXPECT_EQ(spin.takeDue(t0 + 1401ms), std::optional<uint8_t>(106));
    EXPECT_FALSE(spin.isPending());
    EXPECT_EQ(spin.takeDue(t0 + 5000ms), std::nullopt);

    // After the write the next click starts from the live value again.
    const FlickerSpin::Click next = spin.click(-1, 106, 20, t0 + 6s);
    EXPECT_TRUE(next.first);
    EXPECT_EQ(next.value, 104);
}

TEST(FlickerSpin, BandwidthSpinStartsFromTheLiveBandwidth) {
    // click takes the live frequency and then the live bandwidth. Here bandwidth 30 goes up, but
    // frequency 20 caps it at 28, and the next click counts down from that pending 28.
    FlickerSpin spin(FlickerSetting::Bandwidth);
    const auto t0 = FlickerSpin::Clock::time_point{} + 1h;
    EXPECT_EQ(spin.click(+1, 20, 30, t0).value, 28);
    EXPECT_EQ(spin.click(-1, 20, 30, t0 + 100ms).value, 26);
    EXPECT_EQ(spin.takeDue(t0 + 1101ms), std::optional<uint8_t>(26));
}

TEST(FlickerSpin, ResetForgetsPendingClicks) {
    FlickerSpin spin(FlickerSetting::Frequency);
    const auto t0 = FlickerSpin::Clock::time_point{} + 1h;
    spin.click(+1, 100, 20, t0);
    spin.reset();
    EXPECT_FALSE(spin.isPending());
    EXPECT_EQ(spin.takeDue(t0 + 2s), std::nullopt);
    EXPECT_TRUE(spin.click(+1, 100, 20, t0 + 3s).first);
}

} // namespace
} // namespace core::settings
