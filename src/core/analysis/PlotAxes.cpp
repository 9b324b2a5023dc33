/*
 * Gives the strip chart a fixed scale from 12 down to -42 dB in nine 6 dB divisions. The x axis
 * runs from 0 to the span in ten divisions, labelled with the unit name.
 */
#include "core/analysis/PlotAxes.h"

namespace core::analysis {

namespace {
constexpr int STRIP_CHART_DB_TOP = 12;
constexpr int STRIP_CHART_DB_BOTTOM = -42;
constexpr int STRIP_CHART_X_DIVISIONS = 10;
constexpr int STRIP_CHART_Y_DIVISIONS = 9;
} // namespace

PlotAxes stripChartAxes(int span, std::string_view unitName) {
    return PlotAxes{.xLabel = std::string(unitName),
                    .yLabel = "dB",
                    .xMax = span,
                    .xMin = 0,
                    .yMax = STRIP_CHART_DB_TOP,
                    .yMin = STRIP_CHART_DB_BOTTOM,
                    .xDivisions = STRIP_CHART_X_DIVISIONS,
                    .yDivisions = STRIP_CHART_Y_DIVISIONS};
}

} // namespace core::analysis
