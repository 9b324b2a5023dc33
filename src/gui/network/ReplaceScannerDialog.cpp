/*
 * Builds the replace progress window: a fixed wait line above a status line, which starts with the
 * saving text and is then changed by the caller as the run goes on. Closing it from its frame is
 * refused.
 */
#include "gui/network/ReplaceScannerDialog.h"

#include "core/network/ReplaceNotices.h"

#include <QCloseEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace gui::network {

ReplaceScannerDialog::ReplaceScannerDialog() : m_status(new QLabel) {
    setObjectName("ReplaceScannerDialog");
    setWindowTitle("Replacing Scanner");
    setModal(false);
    m_status->setObjectName("replaceStatus");
    m_status->setText(QString::fromUtf8(core::network::REPLACE_SAVING_TEXT.data(),
                                        static_cast<int>(core::network::REPLACE_SAVING_TEXT.size())));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Please wait while the replace scanner operation completes"));
    layout->addWidget(m_status);
    setMinimumWidth(360);
}

QString ReplaceScannerDialog::status() const {
    return m_status->text();
}

void ReplaceScannerDialog::setStatus(const QString& status) {
    // The label is set only when the text differs, so repeated polling with the same status leaves
    // it untouched.
    if (m_status->text() != status) {
        m_status->setText(status);
    }
}

void ReplaceScannerDialog::closeEvent(QCloseEvent* event) {
    // Ignoring the event keeps the window up when the operator tries to close it from its frame;
    // the code that owns it can still hide or destroy it.
    event->ignore();
}

} // namespace gui::network
