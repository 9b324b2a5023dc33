#pragma once
// A small XY plot: two axes with ticks, numbers and labels, and up to ten
// lines ("series") that their owner erases and draws anew several times a
// second. The owner keeps its own data and hands each new line over; the plot
// keeps the lines on screen and repaints them with the axes whenever the
// widget paints, scaled to its current size.
#include "core/analysis/PlotAxes.h"
#include "core/analysis/PlotScale.h"
#include "core/analysis/PlotSeriesStore.h"
#include "gui/widgets/ColourRef.h"

#include <QColor>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <iterator>
#include <span>
#include <vector>

namespace gui::widgets {

class Plot : public QWidget {
    Q_OBJECT
public:
    explicit Plot(const core::analysis::PlotAxes& axes, QWidget* parent = nullptr);

    const core::analysis::PlotAxes& axes() const { return m_axes; }
    // New labels and ranges, shown at once.
    void setAxes(const core::analysis::PlotAxes& axes);
    // The spectrum and playback windows follow the scanner's lower axis.
    void setYRange(int yMax, int yMin, int yDivisions);

    // Owners with controls under the plot give it the bottom 60 pixels.
    void setRoomBelow(bool roomBelow);
    bool roomBelow() const { return m_roomBelow; }

    // Behind the texts and the whole widget; the button face at first.
    void setBackgroundColour(const QColor& colour);
    QColor backgroundColour() const { return m_background; }
    // The axes, ticks and texts: black, or white on a dark background (a
    // network's background is black unless the operator chose otherwise).
    QColor inkColour() const;

    // A line of one pixel through the points in data units, each limited to
    // the clip box; it replaces the series' line and lies on top of the others.
    // Only the first 512 points are drawn. Series outside 0 .. 9 are ignored.
    void drawSeries(std::span<const core::analysis::PlotPoint> points, std::uint32_t colourRef, int series,
                    core::analysis::PlotPen pen);
    // Any container of points with float x and y (the recordings' points too).
    template <typename Points>
    void drawSeries(const Points& points, std::uint32_t colourRef, int series, core::analysis::PlotPen pen) {
        std::vector<core::analysis::PlotPoint> converted;
        converted.reserve(std::size(points));
        for (const auto& point : points) {
            converted.push_back({point.x, point.y});
        }
        drawSeries(std::span<const core::analysis::PlotPoint>(converted), colourRef, series, pen);
    }
    // Takes the first `count` points of the series' line off the screen.
    void eraseSeries(int count, int series);

    const core::analysis::PlotSeriesStore& series() const { return m_series; }
    // The plot area for the widget's current size.
    core::analysis::PlotArea area() const;

    // The owner's texts (live readings, titles) painted over the plot after
    // each repaint, so that they are never lost under it.
    void setOverlay(std::function<void(QPainter&)> paintOverlay);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintFrame(QPainter& painter) const;
    void paintSeries(QPainter& painter) const;
    // Where a series' line lies on the widget: only that much is repainted
    // when the line changes, so that a plot under other windows (the strip
    // chart under the icons) does not make them all repaint.
    QRect seriesBounds(int series) const;

    core::analysis::PlotAxes m_axes;
    core::analysis::PlotSeriesStore m_series;
    QColor m_background;
    bool m_roomBelow = false;
    std::function<void(QPainter&)> m_overlay;
};

} // namespace gui::widgets
