#pragma once
// Replace Scanner's serial-number window (dialog 252): the operator types the
// new scanner's serial number, and OK hands it to the procedure, which gives
// that scanner the old address. The window stays open until the procedure
// has an outcome: the note line says why not yet; the procedure closes it.
//
// Controls: "serialEdit", "serialNote", "okButton", "cancelButton".
#include <QDialog>

class QLabel;
class QLineEdit;

namespace gui::network {

class SetReplaceScannerSerialNumberDlg : public QDialog {
    Q_OBJECT
public:
    SetReplaceScannerSerialNumberDlg();

    // The note line; hidden while empty.
    void showNote(const QString& note);
    QString note() const;

signals:
    // OK with the field's text.
    void serialEntered(const QString& serial);

private:
    QLineEdit* m_serial;
    QLabel* m_note;
};

} // namespace gui::network
