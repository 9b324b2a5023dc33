/*
 * Checks PlotSeriesStore, which keeps ten indexed series of points, each with a colour and a pen.
 * draw replaces a series wholesale and makes it the newest, and erase removes points from the
 * front. inDrawingOrder lists only the series that still form a line, oldest draw first, so later
 * draws lie on top. Indices outside 0 to 9 are refused with false.
 */
#include "core/analysis/PlotSeriesStore.h"

#include <gtest/gtest.h>

#include <vector>

using namespace core::analysis;

namespace {

constexpr std::uint32_t RED = 0x0000FF;
constexpr std::uint32_t BLUE = 0xFF0000;

// Points (i, -i), so every point is distinct and the survivors of an erase can be compared
// exactly.
std::vector<PlotPoint> line(int count) {
    std::vector<PlotPoint> points;
    for (int i = 0; i < count; ++i) {
        points.push_back({static_cast<float>(i), static_cast<float>(-i)});
    }
    return points;
}

// Each test gets a fresh, empty store.
class PlotSeriesStoreTest : public ::testing::Test {
protected:
    PlotSeriesStore store;
};

} // namespace

TEST_F(PlotSeriesStoreTest, DrawingReplacesTheSeriesLine) {
    ASSERT_TRUE(store.draw(0, line(128), RED, PlotPen::Solid));
    ASSERT_TRUE(store.draw(0, line(3), BLUE, PlotPen::Dot));
    EXPECT_EQ(store.series(0).points, line(3));
    EXPECT_EQ(store.series(0).colour, BLUE);
    EXPECT_EQ(store.series(0).pen, PlotPen::Dot);
}

TEST_F(PlotSeriesStoreTest, ErasingOverdrawsTheFirstPoints) {
    struct Case {
        int drawn;
        int erased;
        std::vector<PlotPoint> left;
    };
    // Erasing n points with n below the count removes the first n - 1, so the segment ending at
    // point n - 1 survives: 5 drawn and 3 erased leaves points 2 to 4. An n at or above the count
    // clears the series, and an n of 1 or less changes nothing.
    const std::vector<Case> cases = {
        {128, 128, {}},                               // the owners' way: all of it
        {128, 500, {}},                               // more than there is
        {128, 127, {line(128)[126], line(128)[127]}}, // the last segment stays
        {5, 3, {line(5)[2], line(5)[3], line(5)[4]}}, // from point count - 1 on
        {5, 1, line(5)},                              // one point covers no line
        {5, 0, line(5)},
        {5, -4, line(5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.drawn) + " drawn, " + std::to_string(c.erased) + " erased");
        // All cases share series 4; each draw replaces whatever the previous case left.
        ASSERT_TRUE(store.draw(4, line(c.drawn), RED, PlotPen::Solid));
        ASSERT_TRUE(store.erase(4, c.erased));
        EXPECT_EQ(store.series(4).points, c.left);
    }
}

TEST_F(PlotSeriesStoreTest, LaterDrawsLieOnTopAndErasedSeriesAreNotShown) {
    store.draw(7, line(2), BLUE, PlotPen::Dot);
    store.draw(2, line(2), BLUE, PlotPen::Solid);
    store.draw(0, line(128), RED, PlotPen::Solid);
    store.draw(9, line(1), RED, PlotPen::Solid); // a single point draws no line
    std::vector<const PlotSeries*> shown = store.inDrawingOrder();
    ASSERT_EQ(shown.size(), 3U);
    EXPECT_EQ(shown[0], &store.series(7));
    EXPECT_EQ(shown[1], &store.series(2));
    EXPECT_EQ(shown[2], &store.series(0));

    // Erasing 2 of 2 points empties series 2, so it drops out of the list.
    store.erase(2, 2);
    store.draw(7, line(2), BLUE, PlotPen::Dot); // redrawn: now the topmost
    shown = store.inDrawingOrder();
    ASSERT_EQ(shown.size(), 2U);
    EXPECT_EQ(shown[0], &store.series(0));
    EXPECT_EQ(shown[1], &store.series(7));
}

// Points beyond PLOT_SERIES_POINTS are dropped from the end: of 600 points, 0 to 511 stay.
TEST_F(PlotSeriesStoreTest, KeepsAtMostFiveHundredTwelvePoints) {
    store.draw(1, line(600), RED, PlotPen::Solid);
    EXPECT_EQ(store.series(1).points.size(), PLOT_SERIES_POINTS);
    EXPECT_EQ(store.series(1).points.back(), line(600)[511]);
}

TEST_F(PlotSeriesStoreTest, IndicesOutsideTheTenSeriesAreRefused) {
    for (int index : {-1, 10, 1000}) {
        EXPECT_FALSE(store.draw(index, line(2), RED, PlotPen::Solid)) << index;
        EXPECT_FALSE(store.erase(index, 2)) << index;
    }
    EXPECT_TRUE(store.inDrawingOrder().empty());
}
