/*
 * Draws one scanner's flame signal reply as a single series, on a plot whose scale is set by the
 * scanner's hardware byte, with the reply's readings text centred along the top. The window is
 * modeless and keeps the last drawn reply until a reply carrying signal data arrives.
 */
#include "gui/analysis/FsDialog.h"

#include "core/analysis/FlameSignal.h"
#include "gui/widgets/Plot.h"

#include <QFontMetrics>
#include <QPainter>
#include <QVBoxLayout>

namespace gui::analysis {

namespace {

// Red (0x000000FF as the plot takes its colours).
constexpr std::uint32_t SIGNAL_COLOUR = 0x000000FF;
// Every reply is drawn with the same series number.
constexpr int SIGNAL_SERIES = 0;
constexpr int TEXT_TOP = 10;

} // namespace

FsDialog::FsDialog(const QString& scannerName, uint8_t hardware, QWidget* parent)
    : QDialog(parent), m_plot(new widgets::Plot(core::analysis::flameSignalAxes(hardware), this)) {
    setObjectName("FsDialog");
    setModal(false);
    setWindowTitle("Flame Signal  -  " + scannerName);
    m_plot->setObjectName("flameSignalPlot");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_plot);
    resize(560, 400);

    m_plot->setOverlay([this](QPainter& painter) {
        QFont font("Times New Roman");
        font.setPointSize(10);
        painter.setFont(font);
        painter.setPen(m_plot->inkColour());
        const int width = QFontMetrics(font).horizontalAdvance(m_readings);
        // Centred horizontally: with a 560 px plot and 200 px of text, x = 280 - 100 = 180. The
        // baseline sits one ascent below TEXT_TOP, so the top of the text is 10 px down.
        painter.drawText(m_plot->width() / 2 - width / 2, TEXT_TOP + QFontMetrics(font).ascent(), m_readings);
    });
}

void FsDialog::showData(const core::protocol::StatusWithData& data) {
    if (!data.hasSignalData()) {
        return;
    }
    m_readings = QString::fromStdString(core::analysis::flameSignalText(data));
    m_plot->drawSeries(core::analysis::flameSignalPoints(data), SIGNAL_COLOUR, SIGNAL_SERIES,
                       core::analysis::PlotPen::Solid);
    m_plot->update();
}

} // namespace gui::analysis
