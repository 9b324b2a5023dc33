/*
 * Builds the notice shown after File > New: a fixed caption and text, a check box read through
 * dontShowAgain, and an OK button that accepts.
 */
#include "gui/app/NewFileNoticeDia.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

namespace gui::app {

NewFileNoticeDia::NewFileNoticeDia(QWidget* parent)
    : QDialog(parent), m_dontShow(new QCheckBox("Don't show this message again")) {
    setObjectName("OnNewFileDialog");
    setWindowTitle("Adding Scanner Icons");
    auto* text =
        new QLabel("Add a scanner icon by choosing Add Scanner Icon in the Add/Remove Scanners menu above.");
    text->setObjectName("newFileText");
    m_dontShow->setObjectName("dontShowAgain");
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addSpacing(8);
    layout->addWidget(m_dontShow);
    layout->addWidget(buttons);
}

bool NewFileNoticeDia::dontShowAgain() const {
    return m_dontShow->isChecked();
}

} // namespace gui::app
