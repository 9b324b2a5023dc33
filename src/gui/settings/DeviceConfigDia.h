#pragma once
// The scanner's name and Bluetooth passcode (dialog 260, "Re/Set Bluetooth
// Passcode"), in one of three modes: the name, a new active passcode, or the
// default passcode to restore. Its directions say what the change means; OK
// ("Update", or "Restore") checks the entries and keeps the dialog open with
// the reason when they do not pass.
//
// Controls: "directions", "passcodeLabel", "passcodeEntry", "verifyLabel",
// "passcodeVerify", "nameLabel", "nameEntry", "nameVerifyLabel",
// "nameVerify", "okButton", "cancelButton".
#include <QDialog>

class QLabel;
class QLineEdit;

namespace gui::settings {

class DeviceConfigDia : public QDialog {
    Q_OBJECT
public:
    enum class Mode { Name, ActivePasscode, RestoreDefault };

    // `current`: the name or the passcode as the scanner holds it.
    DeviceConfigDia(Mode mode, const QString& current, QWidget* parent = nullptr);

    // The name or the passcode entered (for the restore, the default shown).
    QString entry() const;

    void accept() override;

    static QString directions(Mode mode);

private:
    Mode m_mode;
    QLineEdit* m_passcode;
    QLineEdit* m_passcodeVerify;
    QLineEdit* m_name;
    QLineEdit* m_nameVerify;
};

} // namespace gui::settings
