#pragma once
// Everything of a plot except its series, laid out for one client size: the
// two axes, the tick marks, the axis labels and the tick numbers. The window
// draws the lines in black, one pixel wide, and then the texts, each with its
// top-left corner at the given pixel, in a 10-point font on the plot's
// background colour.
#include "core/analysis/PlotAxes.h"
#include "core/analysis/PlotScale.h"

#include <string>
#include <vector>

namespace core::analysis {

struct PlotLine {
    DevicePoint from;
    DevicePoint to;
    bool operator==(const PlotLine&) const = default;
};

struct PlotText {
    DevicePoint topLeft;
    std::string text;
    bool operator==(const PlotText&) const = default;
};

struct PlotFrame {
    PlotArea area;
    std::vector<PlotLine> lines; // the y axis, the x axis, then the ticks
    std::vector<PlotText> texts; // the y label, the x label, then the tick numbers
};

PlotFrame layoutPlotFrame(const PlotAxes& axes, int clientWidth, int clientHeight, bool roomBelow);

} // namespace core::analysis
