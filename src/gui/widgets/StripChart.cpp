/*
 * Builds the strip chart on Plot: axes from stripChartAxes for the span and unit, the given
 * background, no mouse input, lowered beneath its siblings. Lines become solid series, and erasing
 * clears whole series.
 */
#include "gui/widgets/StripChart.h"

namespace gui::widgets {

static_assert(core::network::STRIP_LINE_POINTS <= core::analysis::PLOT_SERIES_POINTS,
              "a strip line must fit in what the plot draws");

StripChart::StripChart(int span, const QString& unitName, const QColor& background, QWidget* parent)
    : Plot(core::analysis::stripChartAxes(span, unitName.toStdString()), parent) {
    setObjectName("stripChart");
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setBackgroundColour(background);
    // Icons made before the chart must still be seen over it.
    lower();
}

void StripChart::setSpan(int span, const QString& unitName) {
    setAxes(core::analysis::stripChartAxes(span, unitName.toStdString()));
}

void StripChart::drawLine(int series, const std::vector<core::network::StripLinePoint>& line,
                          std::uint32_t colourRef) {
    // A caption colour equal to the background is swapped for the ink, so a black caption on a
    // black background is drawn in white.
    const bool hidden = colourFromRef(colourRef) == backgroundColour();
    drawSeries(line, hidden ? colourRefOf(inkColour()) : colourRef, series, core::analysis::PlotPen::Solid);
}

void StripChart::eraseLinesFrom(int first) {
    for (int series = first; series < core::analysis::PLOT_SERIES_COUNT; ++series) {
        // Empty series are skipped so they cause no repaint; the others are erased with the full
        // point count, whatever their length.
        if (!this->series().series(series).points.empty()) {
            eraseSeries(static_cast<int>(core::analysis::PLOT_SERIES_POINTS), series);
        }
    }
}

} // namespace gui::widgets
