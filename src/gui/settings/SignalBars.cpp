/*
 * Paints the File Editor's signal widget. The widget has a column of labels, then a white framed
 * area with a tick for each of labels(), three bars that each fill a third of the width, and a red
 * threshold mark across the last third. setValues stores the values and the flicker colour, then
 * schedules a repaint. paintEvent turns every dB value into a pixel row through rowOf, which asks
 * the SignalScale for a percentage up from the bottom and clamps it into the area.
 */
#include "gui/settings/SignalBars.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace gui::settings {

namespace {

constexpr int LABEL_WIDTH = 30;
constexpr int MARGIN = 8;

} // namespace

SignalBars::SignalBars(int lowerAxisDb, QWidget* parent) : QWidget(parent), m_scale(lowerAxisDb) {
    setObjectName("signalBars");
    setMinimumSize(160, 200);
}

void SignalBars::setValues(const Values& values, const QColor& flickerColour) {
    m_values = values;
    m_flickerColour = flickerColour;
    update();
}

QStringList SignalBars::labels() const {
    QStringList list;
    // With a lower axis of -40 this loop gives 12, 6, 0 and so on down to -36. Because -40 is not
    // a multiple of 6, the lines below add -40 as the last label.
    for (int db = 12; db >= m_scale.lowerAxisDb(); db -= 6) {
        list << QString::asprintf("%3d", db);
    }
    if (m_scale.lowerAxisDb() % 6 != 0) {
        list << QString::asprintf("%3d", m_scale.lowerAxisDb());
    }
    return list;
}

int SignalBars::rowOf(double db, const QRect& area) const {
    double position = m_scale.positionFromBottom(db);
    // A non-finite position is put at the bottom, since lround has no usable result for NaN or
    // infinity.
    if (!std::isfinite(position)) {
        position = 0;
    }
    position = std::clamp(position, 0.0, 100.0);
    // The percentage becomes pixels up from the bottom: in an area 200 high, 25 lands 50 rows
    // above area.bottom().
    return area.bottom() - static_cast<int>(std::lround(position * area.height() / 100.0));
}

void SignalBars::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect area(LABEL_WIDTH + MARGIN, MARGIN, width() - LABEL_WIDTH - 2 * MARGIN, height() - 2 * MARGIN);
    painter.fillRect(area, Qt::white);
    painter.setPen(Qt::black);
    painter.drawRect(area.adjusted(0, 0, -1, -1));

    // The scale, with its labels left of the bars.
    const QStringList texts = labels();
    for (const QString& text : texts) {
        // Each label's text is read back as its number, so its tick sits at that label's own dB
        // value.
        const int row = rowOf(text.trimmed().toInt(), area);
        painter.drawLine(area.left() - 4, row, area.left(), row);
        painter.drawText(QRect(0, row - 8, LABEL_WIDTH, 16), Qt::AlignRight | Qt::AlignVCenter, text);
    }

    // Integer division: any remainder of the width stays empty on the right, and each bar is inset
    // 6 pixels on both sides of its third.
    const int barWidth = area.width() / 3;
    const double bars[3] = {m_values.dcDb, m_values.acDb, m_values.flickerDb};
    const QColor colours[3] = {BAR_ORANGE, BAR_ORANGE, m_flickerColour};
    for (int bar = 0; bar < 3; ++bar) {
        const int left = area.left() + bar * barWidth + 6;
        const int top = rowOf(bars[bar], area);
        painter.fillRect(QRect(QPoint(left, top), QPoint(left + barWidth - 12, area.bottom())), colours[bar]);
    }

    // The threshold: a red line two pixels high across the flicker bar.
    const int row = rowOf(m_values.thresholdDb, area);
    // Two pixels high around the threshold row, spanning the third column, where the flicker bar
    // is.
    painter.fillRect(QRect(area.left() + 2 * barWidth, row - 1, barWidth, 2), FLICKER_FLAME_OFF);
}

} // namespace gui::settings
