#pragma once
// Factory Password (`FactoryPasswordDia`, dialog 239): why factory access is
// needed, in one of two standing texts the caller chooses, and a masked entry
// of at most 16 characters. Whether the entry opens anything is decided by
// askFactoryAccess (FactoryAccess.h), not here.
//
// Controls: "standingText", "promptText", "passwordEntry", "okButton",
// "cancelButton".
#include <QDialog>

class QLineEdit;

namespace gui::settings {

class FactoryPasswordDia : public QDialog {
    Q_OBJECT
public:
    enum class Text {
        // An SB scanner cannot be programmed; factory access is what is left.
        NonProgrammableSb,
        // The Maintenance screen is for factory-trained hands only.
        Maintenance,
    };

    explicit FactoryPasswordDia(Text which, QWidget* parent = nullptr);

    QString entry() const;
    static QString standingText(Text which);

private:
    QLineEdit* m_entry;
};

} // namespace gui::settings
