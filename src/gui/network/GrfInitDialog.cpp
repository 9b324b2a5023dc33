#include "gui/network/GrfInitDialog.h"

#include <QLabel>
#include <QVBoxLayout>

namespace gui::network {

GrfInitDialog::GrfInitDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("GrfInitDialog");
    setWindowTitle("Initializing");
    setModal(false);
    // Nothing to answer: it goes away by itself once the icons have answered.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* text = new QLabel("Initializing Communications...", this);
    text->setObjectName("initializingText");
    text->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(30, 20, 30, 20);
    layout->addWidget(text);
    setCursor(Qt::WaitCursor);
    // Shown by the tick: the operator's work keeps the focus.
    setAttribute(Qt::WA_ShowWithoutActivating);
}

void GrfInitDialog::showCentredOn(const QWidget& over) {
    adjustSize();
    const QPoint centre = over.mapToGlobal(over.rect().center());
    move(centre - QPoint(width() / 2, height() / 2));
    show();
}

} // namespace gui::network
