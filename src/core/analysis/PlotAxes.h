#pragma once
// What a plot shows along its two axes: the label texts, the whole-number
// ranges and how many tick intervals divide each range.
#include <cstddef>
#include <string>
#include <string_view>

namespace core::analysis {

// Axis labels are short unit texts ("Hz", "dB", "Minutes"); longer ones are cut.
inline constexpr std::size_t PLOT_LABEL_MAX = 31;

struct PlotAxes {
    std::string xLabel;
    std::string yLabel;
    int xMax = 1;
    int xMin = 0;
    int yMax = 1;
    int yMin = 0;
    int xDivisions = 1;
    int yDivisions = 1;
    bool operator==(const PlotAxes&) const = default;
};

// The network window's strip chart: the span in its unit along x, the flame
// signal from -42 to 12 dB up the side.
PlotAxes stripChartAxes(int span, std::string_view unitName);

} // namespace core::analysis
