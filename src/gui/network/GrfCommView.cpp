#include "gui/network/GrfCommView.h"

#include "gui/network/GrfCommDoc.h"

#include <QPainter>

namespace gui::network {

GrfCommView::GrfCommView(GrfCommDoc& document, QWidget* parent) : QWidget(parent), m_document(document) {
    setObjectName("GrfCommView");
    connect(&document, &GrfCommDoc::recordChanged, this, qOverload<>(&QWidget::update));
}

QColor GrfCommView::backgroundColour() const {
    const uint32_t colour = m_document.record().backgroundColour();
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                  static_cast<int>((colour >> 16) & 0xFF));
}

void GrfCommView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor background = backgroundColour();
    painter.fillRect(rect(), background);
    painter.setPen(background.lightness() < 128 ? Qt::white : Qt::black);

    const core::network::NetworkRecord& record = m_document.record();
    const int lineHeight = fontMetrics().height();
    for (int address = core::network::FIRST_SCANNER_ADDRESS; address <= core::network::LAST_SCANNER_ADDRESS;
         ++address) {
        if (!record.inUse(address)) {
            continue;
        }
        const QPoint corner(record.iconX(address), record.iconY(address) + fontMetrics().ascent());
        painter.drawText(corner, networkText(record.name(address)));
        painter.drawText(corner + QPoint(0, lineHeight), tr("Address %1").arg(address));
    }
}

} // namespace gui::network
