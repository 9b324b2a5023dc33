#include "gui/widgets/StripChart.h"

namespace gui::widgets {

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

} // namespace gui::widgets
