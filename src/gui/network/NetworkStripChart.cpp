/*
 * Manages a network window's strip chart. The chart widget is created lazily and only once, by a
 * queued call after the first strip icon is made, and is then redrawn by a repeating lines timer.
 * The document record holds the chart's span, unit and unit name. When the span is zero, create
 * asks for these through a dialog, and windowDrawn applies a newly chosen span on the next paint.
 * The chart is a child of the view held through a QPointer, so each use checks that it still
 * exists.
 */
#include "gui/network/NetworkStripChart.h"

#include "core/network/StripChartLine.h"
#include "gui/analysis/ConfigStripChartDia.h"
#include "gui/network/GrfCommDoc.h"
#include "gui/network/GrfCommView.h"
#include "gui/services/Intervals.h"
#include "gui/services/Prompts.h"
#include "gui/widgets/StripChart.h"

#include <QTimer>

namespace gui::network {

NetworkStripChart::NetworkStripChart(GrfCommView& view)
    : QObject(&view), m_view(view), m_linesTimer(new QTimer(this)) {
    setObjectName("networkStripChart");
    m_linesTimer->setObjectName("stripChartLines");
    connect(m_linesTimer, &QTimer::timeout, this, &NetworkStripChart::drawLines);
}

widgets::StripChart* NetworkStripChart::chart() const {
    return m_chart.data();
}

// m_made turns every later call into a no-op, so only one create is ever queued, even before the
// first one has run.
void NetworkStripChart::stripIconMade() {
    if (!m_made) {
        m_made = true;
        QMetaObject::invokeMethod(this, &NetworkStripChart::create, Qt::QueuedConnection);
    }
}

void NetworkStripChart::setBackgroundColour(const QColor& colour) {
    if (m_chart) {
        m_chart->setBackgroundColour(colour);
    }
}

void NetworkStripChart::windowDrawn() {
    if (m_spanChanged && m_chart) {
        const core::network::NetworkRecord& record = m_view.document().record();
        m_chart->setSpan(record.chartSpan(), networkText(record.chartUnitName()));
        m_spanChanged = false;
    }
}

void NetworkStripChart::windowResized() {
    if (m_chart) {
        m_chart->setGeometry(m_view.rect());
    }
}

void NetworkStripChart::create() {
    GrfCommDoc& document = m_view.document();
    core::network::NetworkRecord& record = document.record();
    record.setChartPresent(true);
    // A zero span means none has been chosen. A cancelled dialog leaves it at zero, and the chart
    // is still made with that span.
    if (record.chartSpan() == 0) {
        analysis::ConfigStripChartDia dialog(&m_view);
        if (services::Prompts::current().exec(dialog) == QDialog::Accepted) {
            record.setChartSpan(dialog.span());
            record.setChartUnit(dialog.unitSeconds());
            record.setChartUnitName(dialog.unitName().toStdString());
            m_spanChanged = true;
            emit spanChosen();
            document.recordEdited();
        }
    }
    m_chart = new widgets::StripChart(record.chartSpan(), networkText(record.chartUnitName()),
                                      m_view.backgroundColour(), &m_view);
    m_chart->setGeometry(m_view.rect());
    // Lowered beneath the view's other children, so that it lies behind the icons.
    m_chart->lower();
    m_chart->show();
    // Drawn once straight away, then again at each stripChartLines interval.
    drawLines();
    m_linesTimer->start(services::intervals().stripChartLines);
}

void NetworkStripChart::drawLines() {
    if (!m_chart) {
        return;
    }
    const core::network::NetworkRecord& record = m_view.document().record();
    // The bottom of the lines' range is the chart's current y-axis minimum.
    const core::network::StripChartSpan span{record.chartSpan(), record.chartUnit(), m_chart->axes().yMin};
    const auto now = core::network::IconClock::now();
    // The first ten shown strip icons, in the order of the icons, have a line each.
    int series = 0;
    for (const FlameIcon* icon : m_view.icons()) {
        if (series == core::analysis::PLOT_SERIES_COUNT) {
            break;
        }
        if (icon->poll().style() == core::network::ICON_STRIP && icon->iconEnabled()) {
            m_chart->drawLine(series++, core::network::stripChartLine(icon->poll().view().strip(), now, span),
                              record.iconColour(icon->address()));
        }
    }
    // Erases every series from the first unused one upward, so the lines of icons that were
    // disabled or removed since the last pass disappear.
    m_chart->eraseLinesFrom(series);
}

} // namespace gui::network
