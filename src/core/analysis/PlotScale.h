#pragma once
// Where a plot sits in its window and how data values become pixels. The plot
// area is the middle 80 % of the client area; values are scaled in 32-bit
// floats and every point lands inside the clip box, so a value beyond the
// axis range is drawn on the edge instead of over the axes and texts.
#include "core/analysis/PlotAxes.h"

namespace core::analysis {

// Height given up below the plot when the owner keeps controls there.
inline constexpr int PLOT_ROOM_BELOW = 60;

struct PlotPoint {
    float x = 0.0F;
    float y = 0.0F;
    bool operator==(const PlotPoint&) const = default;
};

struct DevicePoint {
    int x = 0;
    int y = 0;
    bool operator==(const DevicePoint&) const = default;
};

struct PlotArea {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    // The client height the area was taken from, after any room below.
    int clientHeight = 0;
    bool operator==(const PlotArea&) const = default;
};

PlotArea plotArea(int clientWidth, int clientHeight, bool roomBelow);

// Rounding of tick positions: halves go down, and a negative value is only
// ever truncated.
int tickRound(double value);

class PlotScale {
public:
    PlotScale(const PlotArea& area, const PlotAxes& axes);

    // The pixel of a value, limited to the clip box: x to left + 1 .. right + 2,
    // y to top - 2 .. bottom - 2.
    DevicePoint toDevice(PlotPoint value) const;

private:
    PlotArea area_;
    float sx_;
    float ox_;
    float sy_;
    float oy_;
};

} // namespace core::analysis
