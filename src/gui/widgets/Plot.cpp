/*
 * A chart widget. paintEvent fills the background, draws the frame lines and labels that
 * layoutPlotFrame computes from the axes and widget size, then draws each series as a polyline
 * mapped through a PlotScale, then runs an optional overlay. Changing the axes, the y range, the
 * room below or the background repaints the whole widget. drawSeries and eraseSeries repaint only
 * the pixels a series covered before and after the change. The points themselves live in m_series;
 * this widget only maps and paints them.
 */
#include "gui/widgets/Plot.h"

#include "core/analysis/PlotFrame.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPalette>

namespace gui::widgets {

namespace {

constexpr int PLOT_FONT_POINTS = 10;

Qt::PenStyle penStyleOf(core::analysis::PlotPen pen) {
    switch (pen) {
    case core::analysis::PlotPen::Dash:
        return Qt::DashLine;
    case core::analysis::PlotPen::Dot:
        return Qt::DotLine;
    case core::analysis::PlotPen::Solid:
        break;
    }
    return Qt::SolidLine;
}

QPoint pointOf(core::analysis::DevicePoint point) {
    return {point.x, point.y};
}

} // namespace

Plot::Plot(const core::analysis::PlotAxes& axes, QWidget* parent)
    : QWidget(parent), m_axes(axes), m_background(palette().color(QPalette::Button)) {
    QFont font = this->font();
    font.setPointSize(PLOT_FONT_POINTS);
    setFont(font);
}

void Plot::setAxes(const core::analysis::PlotAxes& axes) {
    m_axes = axes;
    update();
}

void Plot::setYRange(int yMax, int yMin, int yDivisions) {
    m_axes.yMax = yMax;
    m_axes.yMin = yMin;
    m_axes.yDivisions = yDivisions;
    update();
}

void Plot::setRoomBelow(bool roomBelow) {
    m_roomBelow = roomBelow;
    update();
}

void Plot::setBackgroundColour(const QColor& colour) {
    m_background = colour;
    update();
}

void Plot::drawSeries(std::span<const core::analysis::PlotPoint> points, std::uint32_t colourRef, int series,
                      core::analysis::PlotPen pen) {
    const QRect before = seriesBounds(series);
    // The old bounds are taken before the change, because the old points are gone afterwards.
    // Repainting the union of old and new bounds clears the old line and draws the new one.
    // Nothing is repainted when draw returns false.
    if (m_series.draw(series, points, colourRef, pen)) {
        update(before.united(seriesBounds(series)));
    }
}

void Plot::eraseSeries(int count, int series) {
    const QRect before = seriesBounds(series);
    if (m_series.erase(series, count)) {
        // The area the series covered before erasing is repainted.
        update(before);
    }
}

QRect Plot::seriesBounds(int series) const {
    // An out-of-range series gives an empty rect, so updating it repaints nothing.
    if (series < 0 || series >= core::analysis::PLOT_SERIES_COUNT) {
        return {};
    }
    const core::analysis::PlotScale scale(area(), m_axes);
    QRect bounds;
    for (const core::analysis::PlotPoint& point : m_series.series(series).points) {
        // Each point adds its one-pixel square; a series without points leaves the rect null, and
        // it is returned unchanged.
        bounds |= QRect(pointOf(scale.toDevice(point)), QSize(1, 1));
    }
    // The pen's width, and the ends of dashes, reach a pixel beyond the points.
    return bounds.isNull() ? bounds : bounds.adjusted(-2, -2, 2, 2);
}

QColor Plot::inkColour() const {
    constexpr int DARK_BELOW = 128;
    // A lightness below 128 of 255 counts as dark, so a background of lightness 60 gets white ink
    // and one of 200 gets black.
    return m_background.lightness() < DARK_BELOW ? Qt::white : Qt::black;
}

core::analysis::PlotArea Plot::area() const {
    return core::analysis::plotArea(width(), height(), m_roomBelow);
}

void Plot::setOverlay(std::function<void(QPainter&)> paintOverlay) {
    m_overlay = std::move(paintOverlay);
    update();
}

void Plot::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), m_background);
    paintFrame(painter);
    paintSeries(painter);
    if (m_overlay) {
        painter.save();
        // save and restore keep the overlay's pen, brush and transform changes from outlasting
        // this call.
        m_overlay(painter);
        painter.restore();
    }
}

void Plot::paintFrame(QPainter& painter) const {
    const core::analysis::PlotFrame frame =
        core::analysis::layoutPlotFrame(m_axes, width(), height(), m_roomBelow);
    painter.setPen(QPen(inkColour(), 1));
    for (const core::analysis::PlotLine& line : frame.lines) {
        painter.drawLine(pointOf(line.from), pointOf(line.to));
    }
    // Labels get an opaque background in the plot colour, so they blank out any frame line they
    // cross.
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(m_background);
    const int ascent = QFontMetrics(font()).ascent();
    for (const core::analysis::PlotText& text : frame.texts) {
        // Texts are placed by their top left corner; adding the ascent gives the baseline that
        // drawText expects.
        painter.drawText(QPoint(text.topLeft.x, text.topLeft.y + ascent), QString::fromStdString(text.text));
    }
    painter.setBackgroundMode(Qt::TransparentMode);
}

void Plot::paintSeries(QPainter& painter) const {
    const core::analysis::PlotScale scale(area(), m_axes);
    // Series are painted in the order inDrawingOrder gives, so later ones overlap earlier ones.
    for (const core::analysis::PlotSeries* series : m_series.inDrawingOrder()) {
        QPolygon line;
        line.reserve(static_cast<int>(series->points.size()));
        for (const core::analysis::PlotPoint& point : series->points) {
            line << pointOf(scale.toDevice(point));
        }
        painter.setPen(QPen(colourFromRef(series->colour), 1, penStyleOf(series->pen)));
        painter.drawPolyline(line);
    }
}

} // namespace gui::widgets
