/*
 * Builds one dialog for three jobs: the passcode and name fields are all created up front in one
 * grid, and the mode decides which rows show, which field starts with the scanner's current value,
 * the button text and which check OK runs. entry() and accept() look at the mode again, so the
 * field that is visible is the one reported and checked. The directions text comes from a static
 * function and has its CR-LF line ends turned into LF before it is shown.
 */
#include "gui/settings/DeviceConfigDia.h"

#include "core/settings/DeviceNotices.h"
#include "gui/services/Notices.h"
#include "gui/widgets/DialogButtons.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace gui::settings {

namespace {

constexpr int DIRECTIONS_WIDTH = 380;
constexpr int DIRECTIONS_HEIGHT = 220;

// setMaxLength caps what can be typed at `limit` characters; the size is narrowed to int for Qt.
QLineEdit* entryField(const char* name, std::size_t limit) {
    auto* field = new QLineEdit;
    field->setObjectName(name);
    field->setMaxLength(static_cast<int>(limit));
    return field;
}

QLabel* label(const char* text, const char* name) {
    auto* made = new QLabel(text);
    made->setObjectName(name);
    return made;
}

// RestoreDefault breaks out to the return after the switch, which also answers any mode not
// listed.
QString caption(DeviceConfigDia::Mode mode) {
    switch (mode) {
    case DeviceConfigDia::Mode::Name:
        return "Update Scanner Name on Device";
    case DeviceConfigDia::Mode::ActivePasscode:
        return "Update Active Bluetooth Passcode";
    case DeviceConfigDia::Mode::RestoreDefault:
        break;
    }
    return "Restore Default Bluetooth Passcode";
}

} // namespace

DeviceConfigDia::DeviceConfigDia(Mode mode, const QString& current, QWidget* parent)
    : QDialog(parent), m_mode(mode),
      m_passcode(entryField("passcodeEntry", core::settings::PASSCODE_ENTRY_LIMIT)),
      m_passcodeVerify(entryField("passcodeVerify", core::settings::PASSCODE_ENTRY_LIMIT)),
      m_name(entryField("nameEntry", core::settings::NAME_ENTRY_LIMIT)),
      m_nameVerify(entryField("nameVerify", core::settings::NAME_ENTRY_LIMIT)) {
    setObjectName("DeviceConfigDia");
    setWindowTitle(caption(mode));

    // The text keeps the scanner family's line ends; the edit wants plain ones.
    auto* directionsText = new QPlainTextEdit(directions(mode).replace("\r\n", "\n"));
    directionsText->setObjectName("directions");
    directionsText->setReadOnly(true);
    // Wide and tall enough that every mode's directions read without a
    // sideways scroll.
    directionsText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    directionsText->setMinimumSize(DIRECTIONS_WIDTH, DIRECTIONS_HEIGHT);
    auto* directionsGroup = new QGroupBox("Directions");
    (new QVBoxLayout(directionsGroup))->addWidget(directionsText);

    QLabel* passcodeLabel = label("1) Enter new Bluetooth Passcode", "passcodeLabel");
    QLabel* verifyLabel = label("2) Verify new Bluetooth Passcode", "verifyLabel");
    QLabel* nameLabel = label("1) Name", "nameLabel");
    QLabel* nameVerifyLabel = label("2) Verify", "nameVerifyLabel");
    auto* entries = new QGridLayout;
    entries->addWidget(passcodeLabel, 0, 0);
    entries->addWidget(m_passcode, 0, 1);
    entries->addWidget(verifyLabel, 1, 0);
    entries->addWidget(m_passcodeVerify, 1, 1);
    entries->addWidget(nameLabel, 2, 0);
    entries->addWidget(m_name, 2, 1);
    entries->addWidget(nameVerifyLabel, 3, 0);
    entries->addWidget(m_nameVerify, 3, 1);

    // All eight controls exist in every mode and only their visibility changes, so each row keeps
    // its place in the grid.
    const bool nameMode = mode == Mode::Name;
    for (QWidget* passcodeControl :
         std::initializer_list<QWidget*>{passcodeLabel, m_passcode, verifyLabel, m_passcodeVerify}) {
        passcodeControl->setVisible(!nameMode);
    }
    for (QWidget* nameControl :
         std::initializer_list<QWidget*>{nameLabel, m_name, nameVerifyLabel, m_nameVerify}) {
        nameControl->setVisible(nameMode);
    }
    // `current` goes only into the first visible field; the verify field starts empty, so the
    // operator must type the value a second time.
    QLineEdit* first = nameMode ? m_name : m_passcode;
    first->setText(current);
    if (nameMode) {
        nameLabel->setText("1) Scanner Name");
    } else if (mode == Mode::RestoreDefault) {
        passcodeLabel->setText("Default Bluetooth Passcode");
        m_passcode->setEnabled(false);
        verifyLabel->setVisible(false);
        m_passcodeVerify->setVisible(false);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(directionsGroup);
    layout->addLayout(entries);
    // The OK button reads "Restore" for a restore and "Update" in the other two modes.
    layout->addWidget(widgets::okCancelButtons(*this, mode == Mode::RestoreDefault ? "Restore" : "Update"));
    first->setFocus();
}

QString DeviceConfigDia::entry() const {
    // The passcode field answers in both passcode modes; in RestoreDefault it still holds the
    // value passed in.
    return m_mode == Mode::Name ? m_name->text() : m_passcode->text();
}

void DeviceConfigDia::accept() {
    std::optional<core::Notice> problem;
    // Name and ActivePasscode compare the entry with its verify copy through the core checks;
    // RestoreDefault has no check and accepts at once.
    if (m_mode == Mode::Name) {
        problem = core::settings::nameEntryProblem(m_name->text().toStdString(),
                                                   m_nameVerify->text().toStdString());
    } else if (m_mode == Mode::ActivePasscode) {
        problem = core::settings::passcodeEntryProblem(m_passcode->text().toStdString(),
                                                       m_passcodeVerify->text().toStdString());
    }
    // On a problem the notice is shown and the dialog stays open with the entries as typed.
    if (problem) {
        services::Notices::current().show(*problem);
        return;
    }
    QDialog::accept();
}

QString DeviceConfigDia::directions(Mode mode) {
    // Preface shared by both passcode modes, built once as a function-local static and joined with
    // each mode's closing sentence.
    static const QString bluetooth =
        "This scanner supports Bluetooth connectivity.\r\n\r\nA Bluetooth Passcode is required when "
        "initially "
        "pairing to the Scanner.\r\n\r\nIf the Bluetooth Passcode is changed, any existing connections to "
        "this "
        "Scanner from the Talvo mobile app must be re-paired using the new Bluetooth Passcode.\r\n\r\n";
    switch (mode) {
    case Mode::Name:
        return "This scanner stores the scanner name as shown in this app and in the mobile app on the "
               "device.\r\n\r\nIf the scanner name is changed, the next time a workspace (*.GRF) is opened "
               "in "
               "this app or the mobile app is used to access this scanner, it will use the new scanner name.";
    case Mode::ActivePasscode:
        return bluetooth +
               "If the Active Bluetooth Passcode is set, pairing with the Default Bluetooth Passcode "
               "will no longer work.";
    case Mode::RestoreDefault:
        break;
    }
    return bluetooth + "If the Bluetooth Passcode is reset to the Default setting, pairing with the Active "
                       "Bluetooth Passcode will no longer work.";
}

} // namespace gui::settings
