/*
 * Checks the pure geometry of a plot. plotArea takes the middle 80 percent of the client
 * rectangle. PlotScale maps values into that area and clamps them to a box a little wider than it.
 * xTicks and yTicks place evenly divided ticks with formatted labels. layoutPlotFrame combines all
 * of these into axis lines, tick marks and texts.
 */
#include "core/analysis/PlotFrame.h"
#include "core/analysis/PlotScale.h"
#include "core/analysis/PlotTicks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace core::analysis;

namespace {

// Hertz from 0 to 250 against decibels up to 12; only the lower axis and the division counts vary
// between tests.
PlotAxes spectrumAxes(int lowerAxis, int xDivisions, int yDivisions) {
    return PlotAxes{"Hz", "dB", 250, 0, 12, lowerAxis, xDivisions, yDivisions};
}

const PlotAxes FLAME_SIGNAL_AXES{"ms", "Volts", 500, 0, 5, 0, 10, 12};

} // namespace

// Edges are truncated: 333 x 251 gives 33.3 to 299.7 and 25.1 to 225.9, stored as 33, 299, 25 and
// 225. With room below, the area is taken from the top 240 of the 300 rows, so top and bottom
// become 24 and 216.
TEST(PlotArea, MiddleEightyPercentTruncated) {
    struct Case {
        int width, height;
        bool roomBelow;
        PlotArea area;
    };
    const std::vector<Case> cases = {
        {400, 300, false, {40, 360, 30, 270, 300}},
        {333, 251, false, {33, 299, 25, 225, 251}},
        {400, 300, true, {40, 360, 24, 216, 240}},
        {0, 0, false, {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        EXPECT_EQ(plotArea(c.width, c.height, c.roomBelow), c.area);
    }
}

// An exact half goes down (2.5 to 2) but anything above it goes up, and negative values are
// truncated toward zero, so -2.7 gives -2.
TEST(PlotScale, TickRoundingSendsHalvesDownAndTruncatesNegatives) {
    const std::vector<std::pair<double, int>> cases = {
        {0.0, 0}, {2.5, 2}, {2.500001, 3}, {2.49, 2}, {21.818, 22}, {-2.7, -2}, {-0.5, 0}, {7.0, 7},
    };
    for (const auto& [value, rounded] : cases) {
        EXPECT_EQ(tickRound(value), rounded) << value;
    }
}

TEST(PlotScale, ValuesBecomePixelsLimitedToTheClipBox) {
    // 400 x 300 client: area 40..360 x 30..270, clip box x 41..362, y 28..268.
    const PlotScale scale(plotArea(400, 300, false), spectrumAxes(-54, 8, 11));
    // NaN values end up at the box's top-left corner, 41 and 28.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        PlotPoint value;
        DevicePoint pixel;
    };
    // Pixels are truncated, not rounded: 20 Hz gives 65.6, which becomes 65.
    const std::vector<Case> cases = {
        {{20.0F, -30.0F}, {65, 182}},   // 20 x 1.28 + 40; -30 x -3.636 + 73.636
        {{250.0F, 12.0F}, {360, 30}},   // the top right corner of the area
        {{0.0F, -54.0F}, {41, 268}},    // the origin, pulled inside the axes
        {{300.0F, -20.0F}, {362, 146}}, // beyond x max: on the right edge of the box
        {{254.0F, -20.0F}, {362, 146}}, // 365.12 is past right + 2 as well
        {{251.0F, -20.0F}, {361, 146}}, // 361.28 still inside
        {{-10.0F, -20.0F}, {41, 146}},  // left of x min
        {{100.0F, -80.0F}, {168, 268}}, // below y min: the bottom limit
        {{100.0F, 40.0F}, {168, 28}},   // above y max: top - 2
        {{1e30F, -1e30F}, {362, 268}},  // far off, no overflow
        {{nan, nan}, {41, 28}},         // garbage lands inside the box
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.value.x) + ", " + std::to_string(c.value.y));
        EXPECT_EQ(scale.toDevice(c.value), c.pixel);
    }
}

// Over 500 ms the x scale is 320 / 500 = 0.64 px per ms, so 498.05 ms gives 358.75, truncated to
// 358. A 5 V sample is above the 3 V maximum and is pinned at top - 2.
TEST(PlotScale, FlameSignalSamplesOnFiveAndThreeVoltPlots) {
    const PlotArea area = plotArea(400, 300, false);
    const PlotScale fiveVolts(area, FLAME_SIGNAL_AXES);
    PlotAxes threeVoltAxes = FLAME_SIGNAL_AXES;
    threeVoltAxes.yMax = 3;
    const PlotScale threeVolts(area, threeVoltAxes);
    const float top = 255.0F * 5.0F / 255.0F;
    const float lastSample = 255.0F * 0.001953125F * 1000.0F; // 498.05 ms
    EXPECT_EQ(fiveVolts.toDevice({0.0F, top}).y, area.top);
    EXPECT_EQ(threeVolts.toDevice({0.0F, top}).y, area.top - 2);
    EXPECT_EQ(fiveVolts.toDevice({0.0F, 0.0F}).y, area.bottom - 2);
    EXPECT_EQ(fiveVolts.toDevice({lastSample, 0.0F}).x, 358); // 498.05 x 0.64 + 40
}

// Only the x pixel is bounded here; a zero span must still leave the point inside the box.
TEST(PlotScale, AnEmptyRangeStillGivesPixelsInTheBox) {
    // A strip chart whose span was never configured runs from 0 to 0.
    const PlotArea area = plotArea(400, 300, false);
    const PlotScale scale(area, stripChartAxes(0, ""));
    const DevicePoint pixel = scale.toDevice({0.0F, 0.0F});
    EXPECT_GE(pixel.x, area.left + 1);
    EXPECT_LE(pixel.x, area.right + 2);
}

// 66 dB over 11 divisions is 6 dB per tick, giving 12 ticks whose labels are right-aligned in five
// characters.
TEST(PlotTicks, SpectrumDecibelsEverySixFromTheLowerAxis) {
    const PlotArea area = plotArea(400, 300, false);
    const std::vector<PlotTick> ticks = yTicks(spectrumAxes(-54, 8, 11), area);
    ASSERT_EQ(ticks.size(), 12U);
    const std::vector<std::string> labels = {"  -54", "  -48", "  -42", "  -36", "  -30", "  -24",
                                             "  -18", "  -12", "   -6", "    0", "    6", "   12"};
    // bottom - round(j x 240 / 11)
    const std::vector<int> positions = {270, 248, 226, 205, 183, 161, 139, 117, 95, 74, 52, 30};
    for (std::size_t j = 0; j < ticks.size(); ++j) {
        SCOPED_TRACE(j);
        EXPECT_EQ(ticks[j].label, labels[j]);
        EXPECT_EQ(ticks[j].position, positions[j]);
    }
}

// 250 Hz over 8 divisions puts ticks 31.25 Hz and 40 px apart, and only the even ticks carry a
// left-aligned label.
TEST(PlotTicks, HertzLabelledAtEveryOtherTick) {
    const PlotArea area = plotArea(400, 300, false);
    const std::vector<PlotTick> ticks = xTicks(spectrumAxes(-42, 8, 9), area);
    ASSERT_EQ(ticks.size(), 9U);
    const std::vector<float> values = {0.0F, 31.25F, 62.5F, 93.75F, 125.0F, 156.25F, 187.5F, 218.75F, 250.0F};
    // "%-5.0f" rounds the halves to even as the C library does.
    const std::vector<std::optional<std::string>> labels = {
        "0    ", std::nullopt, "62   ", std::nullopt, "125  ", std::nullopt, "188  ", std::nullopt, "250  "};
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ticks[i].position, 40 + 40 * static_cast<int>(i));
        EXPECT_FLOAT_EQ(ticks[i].value, values[i]);
        EXPECT_EQ(ticks[i].label, labels[i]);
    }
}

// 12 divisions of 5 V are about 0.4167 V each, printed as 0.42.
TEST(PlotTicks, FlameSignalVoltsWithTwoDecimals) {
    const std::vector<PlotTick> ticks = yTicks(FLAME_SIGNAL_AXES, plotArea(400, 300, false));
    ASSERT_EQ(ticks.size(), 13U);
    EXPECT_EQ(ticks[0].label, " 0.00");
    EXPECT_EQ(ticks[1].label, " 0.42");
    EXPECT_EQ(ticks[3].label, " 1.25");
    EXPECT_EQ(ticks[6].label, " 2.50");
    EXPECT_EQ(ticks[12].label, " 5.00");
    // Only x max 500 asks for decimals.
    PlotAxes other = FLAME_SIGNAL_AXES;
    other.xMax = 499;
    EXPECT_EQ(yTicks(other, plotArea(400, 300, false))[1].label, "    0");
}

// Zero and negative division counts act as one division, giving two ticks with the second on the
// right edge or the top. A huge count is cut to PLOT_MAX_DIVISIONS.
TEST(PlotTicks, DivisionCountsOutsideTheUsableRangeAreLimited) {
    PlotAxes axes = spectrumAxes(-42, 0, -3);
    const PlotArea area = plotArea(400, 300, false);
    ASSERT_EQ(xTicks(axes, area).size(), 2U);
    ASSERT_EQ(yTicks(axes, area).size(), 2U);
    EXPECT_EQ(xTicks(axes, area)[1].position, area.right);
    EXPECT_EQ(yTicks(axes, area)[1].position, area.top);
    axes.xDivisions = 1'000'000'000;
    EXPECT_EQ(xTicks(axes, area).size(), static_cast<std::size_t>(PLOT_MAX_DIVISIONS) + 1);
}

// Lines are the y axis, the x axis, one mark per y tick, then one per x tick. Texts are the y
// label, the x label, each y tick label, then only the x ticks that carry a label (5 of 9). The
// axes overrun the area by 5 px, each tick mark is 5 px long, and each x label starts 10 px left
// of its tick.
TEST(PlotFrame, AxesTicksAndTextsWhereTheyBelong) {
    const PlotFrame frame = layoutPlotFrame(spectrumAxes(-54, 8, 11), 400, 300, false);
    ASSERT_EQ(frame.lines.size(), 2U + 12U + 9U);
    EXPECT_EQ(frame.lines[0], (PlotLine{{40, 270}, {40, 25}}));   // y axis
    EXPECT_EQ(frame.lines[1], (PlotLine{{40, 270}, {365, 270}})); // x axis
    EXPECT_EQ(frame.lines[3], (PlotLine{{40, 248}, {35, 248}}));  // second y tick
    EXPECT_EQ(frame.lines[2 + 12 + 8], (PlotLine{{360, 270}, {360, 275}}));
    ASSERT_EQ(frame.texts.size(), 2U + 12U + 5U);
    EXPECT_EQ(frame.texts[0], (PlotText{{5, 8}, "dB"}));
    EXPECT_EQ(frame.texts[1], (PlotText{{375, 250}, "Hz"}));
    EXPECT_EQ(frame.texts[2], (PlotText{{5, 262}, "  -54"}));
    EXPECT_EQ(frame.texts[2 + 12], (PlotText{{30, 275}, "0    "}));
    EXPECT_EQ(frame.texts[2 + 12 + 4], (PlotText{{350, 275}, "250  "}));
}

// With room below, the axis label and the x tick labels move up along with the smaller area.
TEST(PlotFrame, RoomBelowMovesTheBottomTextsUpWithThePlot) {
    const PlotFrame frame = layoutPlotFrame(spectrumAxes(-66, 10, 13), 400, 300, true);
    EXPECT_EQ(frame.area.bottom, 216);
    EXPECT_EQ(frame.texts[1].topLeft, (DevicePoint{375, 190}));
    EXPECT_EQ(frame.texts.back().topLeft.y, 215);
}

// The x label is cut at 31 bytes. In the y label, the two-byte character would straddle the cut,
// so it is dropped whole and 30 bytes remain.
TEST(PlotFrame, LabelsAreCutToThirtyOneCharacters) {
    PlotAxes axes = spectrumAxes(-42, 6, 9);
    axes.xLabel = std::string(40, 'x');
    axes.yLabel = std::string(30, 'y') + "\xC3\xA9"; // a two-byte character across the cut
    const PlotFrame frame = layoutPlotFrame(axes, 400, 300, false);
    EXPECT_EQ(frame.texts[1].text, std::string(31, 'x'));
    EXPECT_EQ(frame.texts[0].text, std::string(30, 'y'));
}

// stripChartAxes(span, label) keeps dB from -42 to 12 and uses span as the x maximum, so the last
// of 10 x divisions is labelled 30.
TEST(PlotFrame, StripChartAxes) {
    const PlotAxes axes = stripChartAxes(30, "Minutes");
    EXPECT_EQ(axes, (PlotAxes{"Minutes", "dB", 30, 0, 12, -42, 10, 9}));
    const PlotFrame frame = layoutPlotFrame(axes, 466, 241, false);
    EXPECT_EQ(frame.texts[1].text, "Minutes");
    EXPECT_EQ(frame.texts[2].text, "  -42");
    EXPECT_EQ(frame.texts.back().text, "30   ");
}
