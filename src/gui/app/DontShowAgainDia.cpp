/*
 * Builds a notice from a window name, caption and text, with a check box and an OK button that
 * accepts. Callers read the box once the dialog has closed. The two factories fix the texts for
 * the start-up and new-file notices and return a dialog that the caller owns unless a parent
 * deletes it.
 */
#include "gui/app/DontShowAgainDia.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

namespace gui::app {

DontShowAgainDia::DontShowAgainDia(const QString& objectName, const QString& caption, const QString& text,
                                   QWidget* parent)
    : QDialog(parent), m_dontShow(new QCheckBox("Don't show this message again")) {
    setObjectName(objectName);
    setWindowTitle(caption);
    auto* label = new QLabel(text);
    label->setObjectName("noticeText");
    m_dontShow->setObjectName("dontShowAgain");
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    // Creating the layout on this installs it on the dialog, and each widget added to it is
    // reparented to the dialog.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addSpacing(8);
    layout->addWidget(m_dontShow);
    layout->addWidget(buttons);
}

bool DontShowAgainDia::dontShowAgain() const {
    return m_dontShow->isChecked();
}

DontShowAgainDia* DontShowAgainDia::gettingStarted(QWidget* parent) {
    return new DontShowAgainDia("GettingStartedDia", "Create or Open a Graphics File",
                                "A graphics file holds one network of flame scanners.\n\n"
                                "To begin, create a new graphics file with File > New and add your\n"
                                "scanners to it, or open an existing graphics file with File > Open.",
                                parent);
}

DontShowAgainDia* DontShowAgainDia::newFileNotice(QWidget* parent) {
    return new DontShowAgainDia(
        "OnNewFileDialog", "Adding Scanner Icons",
        "Add a scanner icon by choosing Add Scanner Icon in the Add/Remove Scanners menu above.", parent);
}

} // namespace gui::app
