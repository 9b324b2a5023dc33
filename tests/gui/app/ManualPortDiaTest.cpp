// Manually Set USB Adapter COM Port: the devices offered, a typed path, and
// the settings written and the link restarted whether the operator presses OK
// or Cancel.
#include "gui/app/ManualPortDia.h"
#include "gui/services/AppSettings.h"
#include "support/AppTestSupport.h"
#include "support/TestClasses.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QTest>

#include <optional>

using namespace gui::app;
using namespace gui::services;

namespace {

// Passed to the dialog as the port currently set.
const QString CURRENT = "/dev/ttyUSB7";

QComboBox* portBox(QDialog& dialog) {
    return dialog.findChild<QComboBox*>("portCombo");
}

QPushButton* okButton(QDialog& dialog) {
    // Returns the dialog's OK button from the first button box found in it.
    return dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
}

} // namespace

class ManualPortDiaTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        session.emplace();
        // Cleared so that each test's close/start sequence starts empty.
        events.clear();
    }
    void cleanup() { session.reset(); }

    void offersTheDetectedDevicesAndStartsAtTheCurrentOne() {
        // The item text is each entry's first field. The tooltip joins the third, fourth and fifth
        // fields with the second, separated by spaces.
        const std::vector<core::link::SerialPortInfo> ports{
            {"/dev/serial/by-id/usb-FTDI_USB-RS485_Cable_FT1ABC-if00-port0", "/dev/ttyUSB0", "FTDI",
             "USB-RS485 Cable", "FT1ABC"},
            {"/dev/ttyS0", "/dev/ttyS0", "", "", ""},
        };
        ManualPortDia dialog(CURRENT, ports);
        QCOMPARE(dialog.objectName(), QString("ManualPortDia"));
        QCOMPARE(dialog.windowTitle(), QString("Manually Set USB Adapter COM Port"));
        QComboBox* box = portBox(dialog);
        QVERIFY(box);
        QVERIFY(box->isEditable());
        QCOMPARE(box->count(), 2);
        QCOMPARE(box->itemText(0), QString::fromStdString(ports[0].path));
        QCOMPARE(box->itemData(0, Qt::ToolTipRole).toString(),
                 QString("FTDI USB-RS485 Cable FT1ABC /dev/ttyUSB0"));
        QCOMPARE(box->itemText(1), QString("/dev/ttyS0"));
        // Before any choice, the chosen port is the current one, even though it is not among the
        // offered devices.
        QCOMPARE(dialog.chosenPort(), CURRENT);
        QCOMPARE(dialog.findChild<QGroupBox*>()->title(), QString("PC Serial Port"));

        box->setCurrentIndex(0);
        QCOMPARE(dialog.chosenPort(), QString::fromStdString(ports[0].path));
        QVERIFY(okButton(dialog)->isEnabled());
        // A blank path cannot be confirmed.
        box->setEditText("   ");
        QVERIFY(!okButton(dialog)->isEnabled());
    }

    void cancelStillWritesTheSettingsAndRestartsTheLink() {
        // The handler types a different port and then rejects the dialog. run still returns
        // CURRENT and writes it back with the baud rate.
        session->prompts.dialogs.push_back([this](QDialog& dialog) {
            events << "dialog";
            portBox(dialog)->setEditText("/dev/ttyACM3");
            return int(QDialog::Rejected);
        });
        QCOMPARE(run(), CURRENT);
        // The link is closed before the dialog appears and restarted after it with the port that
        // run returns.
        QCOMPARE(events, (QStringList{"close", "dialog", "start " + CURRENT}));
        QCOMPARE(session->prompts.dialogNames, QStringList{"ManualPortDia"});
        QCOMPARE(AppSettings::text(setting::PORT), CURRENT);
        QCOMPARE(AppSettings::text(setting::BAUD), QString("CBR_19200"));
    }

    void okTakesATypedPath() {
        const QString typed = "/dev/serial/by-id/usb-Talvo_RS-485_Isolated_Port-if00";
        session->prompts.dialogs.push_back([typed](QDialog& dialog) {
            // Surrounding spaces are trimmed from the typed path before it is used.
            portBox(dialog)->setEditText("  " + typed + " ");
            okButton(dialog)->click();
            // Clicking OK has already accepted the dialog, so its result is passed on.
            return dialog.result();
        });
        QCOMPARE(run(), typed);
        QCOMPARE(events, (QStringList{"close", "start " + typed}));
        QCOMPARE(AppSettings::text(setting::PORT), typed);
        QCOMPARE(AppSettings::text(setting::BAUD), QString("CBR_19200"));
    }

    void blankEntryKeepsTheCurrentPort() {
        bool okEnabled = true;
        session->prompts.dialogs.push_back([&okEnabled](QDialog& dialog) {
            // An empty entry disables OK, so the Accepted that is returned anyway still leaves the
            // current port in place.
            portBox(dialog)->setEditText("");
            okEnabled = okButton(dialog)->isEnabled();
            return int(QDialog::Accepted);
        });
        QCOMPARE(run(), CURRENT);
        QVERIFY(!okEnabled);
        QCOMPARE(events, (QStringList{"close", "start " + CURRENT}));
        QCOMPARE(AppSettings::text(setting::PORT), CURRENT);
    }

private:
    // Runs the dialog with callbacks that record the link being closed and restarted, in order, in
    // events.
    QString run() {
        return ManualPortDia::run(
            CURRENT, [this] { events << "close"; },
            [this](const QString& path) { events << "start " + path; });
    }

    QStringList events;
    std::optional<guitest::ScriptedSession> session;
};

GUITEST_MAIN(ManualPortDiaTest)
#include "ManualPortDiaTest.moc"
