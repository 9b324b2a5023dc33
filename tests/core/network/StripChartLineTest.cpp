// The strip chart's line of a strip icon: where its samples land across the
// span, how silences show, and how a long record is thinned to what the plot
// draws.
#include "core/network/StripChartLine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace core::network;
using namespace std::chrono_literals;

namespace {

const IconClock::time_point START = IconClock::time_point{} + 1h;
const StripChartSpan ONE_MINUTE{1, 60, -42};
const StripChartSpan TEN_MINUTES{10, 60, -42};

std::vector<IconClock::time_point> timesNewestFirst(const StripRecord& record) {
    std::vector<IconClock::time_point> times;
    record.visitNewestFirst([&](const StripSample&, IconClock::time_point time) {
        times.push_back(time);
        return true;
    });
    return times;
}

} // namespace

TEST(StripRecordTimes, EverySampleKeepsItsTimeAcrossLongGapsAndWhenTheRecordIsFull) {
    StripRecord strip;
    strip.append(-10, 1, START);
    strip.append(-11, 1, START + 300ms);
    // Longer than a sample's interval can say.
    strip.append(-12, 1, START + 300ms + 5min);
    strip.append(-13, 1, START + 300ms + 5min + 65535ms);
    EXPECT_EQ(timesNewestFirst(strip),
              (std::vector{START + 300ms + 5min + 65535ms, START + 300ms + 5min, START + 300ms, START}));

    // Filled up, with one more long gap among the samples kept.
    auto time = START + 2h;
    const std::size_t total = StripRecord::STRIP_CAPACITY + 10;
    for (std::size_t i = 0; i < total; ++i) {
        time += i == total / 2 ? 3h : 1ms;
        strip.append(0, 1, time);
    }
    const std::vector<IconClock::time_point> times = timesNewestFirst(strip);
    ASSERT_EQ(times.size(), StripRecord::STRIP_CAPACITY);
    EXPECT_EQ(times.front(), time);
    // The four first samples and the ten first of these made room; the
    // oldest kept was the eleventh, taken 11 ms after START + 2h.
    const auto oldest = START + 2h + 11ms;
    EXPECT_EQ(times.back(), oldest);
}

TEST(StripChartLine, SamplesOfTheSpanRunFromTheLeftToNowAtTheRight) {
    StripRecord strip;
    // One sample a second for 90 s; the chart shows the last minute.
    for (int second = 0; second < 90; ++second) {
        strip.append(-30 + second % 40, 1, START + std::chrono::seconds(second));
    }
    const auto now = START + 89s + 500ms;
    const std::vector<StripLinePoint> line = stripChartLine(strip, now, ONE_MINUTE);
    ASSERT_EQ(line.size(), 60u);
    EXPECT_NEAR(line.back().x, 1.0f - 0.5f / 60, 1e-5);
    EXPECT_FLOAT_EQ(line.back().y, -30 + 89 % 40);
    EXPECT_NEAR(line.front().x, 1.0f - 59.5f / 60, 1e-5);
    EXPECT_FLOAT_EQ(line.front().y, -30 + 30 % 40);
    EXPECT_TRUE(std::is_sorted(line.begin(), line.end(), [](auto a, auto b) { return a.x < b.x; }));

    // Nothing taken yet: no line. Silent for longer than the span: the
    // floor all along, from before the left edge (the plot stops it there).
    EXPECT_TRUE(stripChartLine(StripRecord{}, now, ONE_MINUTE).empty());
    const std::vector<StripLinePoint> silent = stripChartLine(strip, now + 2min, ONE_MINUTE);
    ASSERT_EQ(silent.size(), 2u);
    EXPECT_NEAR(silent[0].x, 1 - 120.5f / 60, 1e-5);
    EXPECT_EQ(silent[1], (StripLinePoint{1, -42}));
    EXPECT_EQ(silent[0].y, -42);
}

TEST(StripChartLine, ASilenceDropsTheLineToTheFloorForItsLength) {
    StripRecord strip;
    strip.append(-5, 1, START);
    strip.append(-6, 1, START + 1s);
    // Not answering for two and a half minutes, then back.
    strip.append(-7, 1, START + 1s + 150s);
    strip.append(-8, 1, START + 2s + 150s);
    const auto now = START + 2s + 150s + 30s;
    const float minute = 60;
    const std::vector<StripLinePoint> line = stripChartLine(strip, now, TEN_MINUTES);
    const auto x = [&](std::chrono::seconds ago) { return 10 - static_cast<float>(ago.count()) / minute; };
    const std::vector<StripLinePoint> expected = {
        {x(182s), -5}, {x(181s), -6}, {x(181s), -42}, {x(31s), -42},
        {x(31s), -7},  {x(30s), -8},  {x(30s), -42},  {10, -42},
    };
    ASSERT_EQ(line.size(), expected.size());
    for (std::size_t i = 0; i < line.size(); ++i) {
        EXPECT_FLOAT_EQ(line[i].x, expected[i].x) << i;
        EXPECT_FLOAT_EQ(line[i].y, expected[i].y) << i;
    }
}

TEST(StripChartLine, ALongRecordIsThinnedToWhatThePlotDrawsKeepingEachSlicesExtremes) {
    StripRecord strip;
    // Four samples a second for ten minutes, steady at -10 dB but for one
    // quarter-second dip to -40 dB and one peak at +8 dB.
    const int samples = 4 * 600;
    for (int i = 0; i < samples; ++i) {
        const double db = i == 1000 ? -40 : i == 1700 ? 8 : -10;
        strip.append(db, 1, START + std::chrono::milliseconds(250 * i));
    }
    const auto now = START + std::chrono::milliseconds(250 * (samples - 1));
    const std::vector<StripLinePoint> line = stripChartLine(strip, now, TEN_MINUTES);
    ASSERT_LE(line.size(), STRIP_LINE_POINTS);
    ASSERT_GE(line.size(), STRIP_LINE_POINTS / 2);
    EXPECT_TRUE(std::is_sorted(line.begin(), line.end(), [](auto a, auto b) { return a.x < b.x; }));
    const auto [lowest, highest] =
        std::minmax_element(line.begin(), line.end(), [](auto a, auto b) { return a.y < b.y; });
    EXPECT_FLOAT_EQ(lowest->y, -40);
    EXPECT_NEAR(lowest->x, 10 - (samples - 1 - 1000) * 0.25f / 60, 1e-4);
    EXPECT_FLOAT_EQ(highest->y, 8);
    // The line still reaches from the oldest sample of the span to the newest.
    EXPECT_FLOAT_EQ(line.back().x, 10);
    EXPECT_NEAR(line.front().x, 0.25f / 60, 1e-4);
}
