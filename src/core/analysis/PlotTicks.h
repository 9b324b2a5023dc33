#pragma once
// The tick marks along both axes: where each sits and the number written
// beside it.
#include "core/analysis/PlotAxes.h"
#include "core/analysis/PlotScale.h"

#include <optional>
#include <string>
#include <vector>

namespace core::analysis {

// The design's plots have at most 13 intervals; a count outside 1 .. this
// is taken as the nearest of the two, so that no count divides by zero or
// draws without end.
inline constexpr int PLOT_MAX_DIVISIONS = 100;

struct PlotTick {
    int position = 0; // pixel along the axis: y for the y axis, x for the x axis
    float value = 0.0F;
    std::optional<std::string> label; // absent where no number is written
    bool operator==(const PlotTick&) const = default;
};

// From y min at the bottom to y max at the top, every tick labelled; two
// decimals on the flame signal plot (x max 500), none elsewhere.
std::vector<PlotTick> yTicks(const PlotAxes& axes, const PlotArea& area);

// From x min at the left to x max at the right; only every other tick is
// labelled so that the numbers do not run into each other.
std::vector<PlotTick> xTicks(const PlotAxes& axes, const PlotArea& area);

} // namespace core::analysis
