/*
 * A modal window holding a masked QLineEdit under a group box titled with the prompt, with OK and
 * Cancel wired to accept and reject. entry() returns the text as typed; PasswordDia decides
 * whether it is accepted.
 */
#include "gui/services/PasswordEntryDialog.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

namespace gui::services {

namespace {
// setMaxLength stops typing after 16 characters.
constexpr int MAX_PASSWORD_LENGTH = 16;
}

PasswordEntryDialog::PasswordEntryDialog(const QString& prompt, QWidget* parent)
    : QDialog(parent), m_entry(new QLineEdit) {
    setWindowTitle("Password");
    setObjectName("PasswordDia");
    // The group box, its layout and the button box become children of the dialog through the
    // layouts, so the dialog deletes them.
    auto* group = new QGroupBox(prompt);
    auto* groupLayout = new QVBoxLayout(group);
    m_entry->setObjectName("passwordEntry");
    m_entry->setEchoMode(QLineEdit::Password);
    m_entry->setMaxLength(MAX_PASSWORD_LENGTH);
    groupLayout->addWidget(m_entry);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);
    // The focus goes to the entry, so typing starts there without a click.
    m_entry->setFocus();
}

QString PasswordEntryDialog::entry() const {
    return m_entry->text();
}

} // namespace gui::services
