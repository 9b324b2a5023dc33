/*
 * Builds the serial-number window: a field of up to six characters, a hidden note line and
 * OK/Cancel from okCancelButtons. OK is rewired to emit serialEntered with the field's text
 * instead of accepting. The procedure decides when the window closes and can show why not yet
 * through showNote.
 */
#include "gui/network/SetReplaceScannerSerialNumberDlg.h"

#include "gui/widgets/DialogButtons.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace gui::network {

namespace {

constexpr int SERIAL_LENGTH = 6;

} // namespace

SetReplaceScannerSerialNumberDlg::SetReplaceScannerSerialNumberDlg()
    : m_serial(new QLineEdit), m_note(new QLabel) {
    setObjectName("SetReplaceScannerSerialNumberDlg");
    setWindowTitle("Enter Serial Number");
    m_serial->setObjectName("serialEdit");
    // Only the length is limited; no validator restricts which characters are typed.
    m_serial->setMaxLength(SERIAL_LENGTH);
    m_note->setObjectName("serialNote");
    m_note->setWordWrap(true);
    m_note->hide();
    QDialogButtonBox* buttons = widgets::okCancelButtons(*this);
    // OK sends the assignment; the procedure closes the window.
    disconnect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        // Cleared at each OK, so the modified flag then tells only whether the field was edited
        // since the last OK.
        m_serial->setModified(false);
        emit serialEntered(m_serial->text());
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Enter the new scanner's serial number."));
    layout->addWidget(m_serial);
    layout->addWidget(m_note);
    layout->addWidget(buttons);
}

void SetReplaceScannerSerialNumberDlg::showNote(const QString& note) {
    m_note->setText(note);
    // An empty note hides the line; any other text shows it.
    m_note->setVisible(!note.isEmpty());
}

QString SetReplaceScannerSerialNumberDlg::note() const {
    return m_note->text();
}

} // namespace gui::network
