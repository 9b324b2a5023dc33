#pragma once
// The password window itself: a masked entry of at most 16 characters under a
// group box that carries the prompt. Whether the entry is accepted is decided
// by PasswordDia, not here.
#include <QDialog>

class QLineEdit;

namespace gui::services {

class PasswordEntryDialog : public QDialog {
    Q_OBJECT
public:
    PasswordEntryDialog(const QString& prompt, QWidget* parent = nullptr);
    QString entry() const;

private:
    QLineEdit* m_entry;
};

} // namespace gui::services
