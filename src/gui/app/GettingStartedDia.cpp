/*
 * Builds the start-up notice about graphics files: a fixed caption and text, a check box whose
 * state callers read through dontShowAgain, and an OK button that accepts.
 */
#include "gui/app/GettingStartedDia.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

namespace gui::app {

GettingStartedDia::GettingStartedDia(QWidget* parent)
    : QDialog(parent), m_dontShow(new QCheckBox("Don't show this message again")) {
    setObjectName("GettingStartedDia");
    setWindowTitle("Create or Open a Graphics File");
    auto* text = new QLabel("A graphics file holds one network of flame scanners.\n\n"
                            "To begin, create a new graphics file with File > New and add your\n"
                            "scanners to it, or open an existing graphics file with File > Open.");
    text->setObjectName("gettingStartedText");
    m_dontShow->setObjectName("dontShowAgain");
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    // Only OK is offered, so exec() returns Accepted through OK and Rejected through Esc or the
    // window's close button.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addSpacing(8);
    layout->addWidget(m_dontShow);
    layout->addWidget(buttons);
}

bool GettingStartedDia::dontShowAgain() const {
    return m_dontShow->isChecked();
}

} // namespace gui::app
