#pragma once
// The spectrum windows, live and replayed, draw each series in its one style.
#include "core/analysis/SpectrumSeries.h"
#include "gui/widgets/Plot.h"

namespace gui::analysis {

template <typename Points> void drawSpectrumSeries(widgets::Plot& plot, const Points& points, int series) {
    const core::analysis::SeriesStyle style = core::analysis::spectrumSeriesStyle(series);
    plot.drawSeries(points, style.colour, series, style.pen);
}

} // namespace gui::analysis
