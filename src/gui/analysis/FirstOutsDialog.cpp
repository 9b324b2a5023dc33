/*
 * Shows first-out text read-only and passes the operator's clear request out as a signal instead
 * of clearing anything itself. The owner listens to clearRequested, does the clearing elsewhere,
 * then calls clearingEnded, which empties the box whatever the outcome.
 */
#include "gui/analysis/FirstOutsDialog.h"

#include "core/analysis/HistoryNotices.h"
#include "gui/services/QtText.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace gui::analysis {

FirstOutsDialog::FirstOutsDialog(const QString& firstOuts, QWidget* parent)
    : QDialog(parent), m_text(new QPlainTextEdit(this)),
      m_clear(new QPushButton("Clear First Out Messages", this)) {
    setObjectName("FirstOutsDialog");
    setWindowTitle(services::qtText(core::analysis::FIRST_OUTS_DIALOG_CAPTION));
    m_text->setObjectName("firstOutText");
    m_text->setReadOnly(true);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The records end their lines in "\r\n"; the box shows plain line ends.
    m_text->setPlainText(QString(firstOuts).remove('\r'));
    m_clear->setObjectName("clearFirstOuts");
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(m_clear, QDialogButtonBox::ActionRole);
    // Close rejects the dialog; the clear button, in the action role, never closes it.
    QPushButton* close = buttons->addButton(QDialogButtonBox::Close);
    close->setObjectName("close");
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_clear, &QPushButton::clicked, this, &FirstOutsDialog::clearRequested);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(services::qtText(core::analysis::FIRST_OUTS_HEADING), this));
    // Stretch 1 gives the text box all the spare height.
    layout->addWidget(m_text, 1);
    layout->addWidget(buttons);
    resize(520, 380);
}

// Returns the shown text, which no longer holds any carriage returns.
QString FirstOutsDialog::text() const {
    return m_text->toPlainText();
}

void FirstOutsDialog::clearingEnded() {
    m_text->clear();
}

} // namespace gui::analysis
