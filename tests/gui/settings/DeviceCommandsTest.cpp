// The File Editor's name and Bluetooth passcode commands against a simulated
// model 4 scanner on a real pseudo-terminal: dialog 260 in its three modes,
// the entry checks, what the scanner keeps, and the hold of the line while
// the scanner restarts after a passcode change.
#include "core/settings/DeviceNotices.h"
#include "gui/services/AppSettings.h"
#include "gui/settings/DeviceConfigDia.h"
#include "support/AppTestSupport.h"
#include "support/EditorLine.h"
#include "support/TestClasses.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using core::NoticeAnswer;
using gui::settings::ConfigCommand;
using gui::settings::DeviceConfigDia;

namespace {

// With its two trailing flags false, this setup enables the name command but neither passcode
// command, as the last test checks.
const sim::ScannerSetup MODEL_4_WITHOUT_BLUETOOTH{1, 712345, {6, 0}, false, false};

// Returns an entry's text, used to check what the dialog shows before anything is typed.
QString field(const QWidget& dialog, const char* name) {
    return dialog.findChild<QLineEdit*>(name)->text();
}

// Presses OK; true when the dialog refused the entries and stays open.
bool refused(DeviceConfigDia& dialog) {
    // Both conditions are needed, so a dialog that actually closed with Rejected does not count as
    // a refusal.
    return guitest::pressOk(dialog) == QDialog::Rejected && dialog.isVisible();
}

} // namespace

class DeviceCommandsTest : public QObject, guitest::EditorFixture {
    Q_OBJECT
private slots:
    // Each test opens its own fixture, and cleanup stops it even when the test fails partway
    // through.
    void cleanup() { stopEditorFixture(); }

    void nameIsCheckedWrittenAndConfirmedByItsEcho();
    void anErasedNameReadsEmpty();
    void aLongNameIsCutBetweenCharacters();
    void passcodeChangeHoldsTheLineWhileTheScannerRestarts();
    void passcodesWaitForTheFlameOffUnlessNotEnforced();
    void restoreShowsTheDefaultAndPutsItBack();
    void commandsNeedTheBluetoothOption();

private:
    void open(const sim::ScannerSetup& setup) { QVERIFY(startEditorFixture(setup)); }
};

void DeviceCommandsTest::nameIsCheckedWrittenAndConfirmedByItsEcho() {
    open(MODEL_4);
    // A known name is put in the scanner first so the dialog's prefilled entry can be checked.
    QVERIFY(line->bus.setName(address, guitest::deviceName("Boiler 3")));
    QStringList complaints;
    answerDialog<DeviceConfigDia>([&](DeviceConfigDia& dia) {
        // Name mode hides the passcode entry and leaves the verify field empty.
        if (dia.windowTitle() != "Update Scanner Name on Device" || field(dia, "nameEntry") != "Boiler 3" ||
            !field(dia, "nameVerify").isEmpty() || dia.findChild<QLineEdit*>("passcodeEntry")->isVisible() ||
            dia.findChild<QLabel*>("nameLabel")->text() != "1) Scanner Name") {
            return int(QDialog::Rejected);
        }
        guitest::savePicture(dia, "device-name.png");
        fill(dia, "nameEntry", "Kiln 7");
        // Mismatched entries give the first notice, and the dialog stays open.
        fill(dia, "nameVerify", "Kiln 1");
        if (!refused(dia)) {
            return int(QDialog::Rejected);
        }
        // A one-character name gives the second notice.
        fill(dia, "nameEntry", "K");
        fill(dia, "nameVerify", "K");
        if (!refused(dia)) {
            return int(QDialog::Rejected);
        }
        fill(dia, "nameEntry", "Kiln 7");
        fill(dia, "nameVerify", "Kiln 7");
        return guitest::pressOk(dia);
    });
    QVERIFY(runCommand(ConfigCommand::UpdateName));
    QCOMPARE(notices->texts(),
             (QStringList{"The two name values do not match.", "The name must have at least two characters.",
                          "Update of Scanner Name on Device to 'Kiln 7' succeeded."}));
    // The two refusals share one caption, and the success notice has another.
    QCOMPARE(notices->captions(), (QStringList{"Config Name on Device", "Config Name on Device",
                                               "Config Scanner Name on Device"}));
    QCOMPARE(notices->shown.back().icon, core::NoticeIcon::Information);
    // Compares the name the simulated scanner now holds with deviceName built from the same text.
    QCOMPARE(*line->bus.name(address), guitest::deviceName("Kiln 7"));
}

void DeviceCommandsTest::anErasedNameReadsEmpty() {
    open(MODEL_4);
    sim::DeviceName erased;
    // Every byte set to 0xFF marks an erased name; the dialog must show it as an empty field.
    erased.fill(0xFF);
    QVERIFY(line->bus.setName(address, erased));
    // A sentinel, so a dialog that never opened fails the compare instead of passing.
    QString shown = "<not shown>";
    answerDialog<DeviceConfigDia>([&](DeviceConfigDia& dia) {
        shown = field(dia, "nameEntry");
        // Rejecting writes nothing and adds no notice; the stored name stays as it was.
        dia.reject();
        return dia.result();
    });
    QVERIFY(runCommand(ConfigCommand::UpdateName));
    QCOMPARE(shown, QString());
    QVERIFY(notices->shown.empty());
    QCOMPARE(*line->bus.name(address), erased);
}

void DeviceCommandsTest::aLongNameIsCutBetweenCharacters() {
    open(MODEL_4);
    // 128 characters in 255 bytes: the 128-byte field ends inside the 64th
    // umlaut, which goes whole.
    const QString typed = "a" + QString(127, QChar(0xE4));
    // "a" takes one byte and each umlaut two in UTF-8: 1 + 63 × 2 = 127 bytes fit, and the 64th
    // umlaut would need bytes 128 and 129, so it is left out entirely.
    const QString kept = "a" + QString(63, QChar(0xE4));
    answerDialog<DeviceConfigDia>([&](DeviceConfigDia& dia) {
        fill(dia, "nameEntry", typed);
        fill(dia, "nameVerify", typed);
        return guitest::pressOk(dia);
    });
    QVERIFY(runCommand(ConfigCommand::UpdateName));
    QCOMPARE(notices->texts(), QStringList{"Update of Scanner Name on Device to '" + kept + "' succeeded."});
    QCOMPARE(*line->bus.name(address), guitest::deviceName(kept.toStdString()));
}

void DeviceCommandsTest::passcodeChangeHoldsTheLineWhileTheScannerRestarts() {
    constexpr int HOLD_MS = 1500;
    open(MODEL_4);
    QVERIFY(setFlame(false));
    // The hold after a passcode change is read from this application setting.
    gui::services::AppSettings::setInteger(gui::services::setting::BT_RESET_DELAY, HOLD_MS);
    // The queued OK answers the restart question.
    notices->answers = {NoticeAnswer::Ok};
    answerDialog<DeviceConfigDia>([](DeviceConfigDia& dia) {
        // The scanner's factory passcode is its serial number.
        if (dia.windowTitle() != "Update Active Bluetooth Passcode" ||
            field(dia, "passcodeEntry") != "712345" || !field(dia, "passcodeVerify").isEmpty() ||
            dia.findChild<QLineEdit*>("nameEntry")->isVisible()) {
            return int(QDialog::Rejected);
        }
        guitest::savePicture(dia, "device-passcode.png");
        // A letter gives the digits-only notice, and five digits give the exactly-six notice.
        for (const char* wrong : {"12345a", "12345"}) {
            fill(dia, "passcodeEntry", wrong);
            fill(dia, "passcodeVerify", wrong);
            if (!refused(dia)) {
                return int(QDialog::Rejected);
            }
        }
        fill(dia, "passcodeEntry", "054321");
        fill(dia, "passcodeVerify", "054321");
        return guitest::pressOk(dia);
    });
    QVERIFY(runCommand(ConfigCommand::UpdatePasscode));
    QCOMPARE(notices->texts(),
             (QStringList{"Changing the Active Bluetooth Passcode will restart the Scanner.  "
                          "Proceed?",
                          "The password must consist of only 6 digits.",
                          "The password must have exactly 6 digits.",
                          "Update of Active Bluetooth Passcode to '054321' succeeded."}));
    // The six digits are stored as three two-digit values: 054321 becomes 5, 43, 21.
    QCOMPARE(*line->bus.activePasscode(address), (sim::Passcode{5, 43, 21}));

    // Nothing reaches the line for the hold time after the change, though the
    // editor's poll wants to go on.
    const QList<qint64> changes = line->frameTimes("01 58 00 05 2B 15");
    // The change frame goes out once.
    QCOMPARE(changes.size(), 1);
    // Waits until some frame follows the change, meaning polling has resumed.
    QVERIFY(guitest::waitFor([&] { return line->frameTimes().last() > changes.front(); }, 10000));
    const QList<qint64> frames = line->frameTimes();
    const qint64 next =
        *std::find_if(frames.begin(), frames.end(), [&](qint64 at) { return at > changes.front(); });
    // Frame times are in microseconds. With HOLD_MS at 1500, the next frame must come at least
    // 1,450,000 after the change, which allows 50 ms of timing slack.
    QVERIFY2(next - changes.front() >= (HOLD_MS - 50) * 1000LL,
             qPrintable(QString::number(next - changes.front())));
}

void DeviceCommandsTest::passcodesWaitForTheFlameOffUnlessNotEnforced() {
    open(MODEL_4);
    // With the flame on, Restore stops at a configuration error before any dialog opens.
    QVERIFY(setFlame(true));
    QVERIFY(runCommand(ConfigCommand::RestorePasscode));
    QCOMPARE(notices->texts(),
             QStringList{"Notice: The flame scanner must be in a Flame-off mode to Restore the "
                         "Default Bluetooth Passcode"});
    QCOMPARE(notices->captions(), QStringList{"Configuration Error Notice"});

    // Not enforced: the command goes on to its question; Cancel stops it
    // before anything is read.
    notices->shown.clear();
    // 0 turns off the flame-off check for the passcode commands.
    gui::services::AppSettings::setInteger(gui::services::setting::BT_FLAME_OFF_ENFORCED, 0);
    notices->answers = {NoticeAnswer::Cancel};
    QVERIFY(runCommand(ConfigCommand::UpdatePasscode));
    QCOMPARE(notices->texts(),
             QStringList{"Changing the Active Bluetooth Passcode will restart the Scanner.  Proceed?"});
    // Cancel stops the command before this frame is ever sent.
    QCOMPARE(line->framesReceived("01 41 15"), 0);
}

void DeviceCommandsTest::restoreShowsTheDefaultAndPutsItBack() {
    open(MODEL_4);
    QVERIFY(setFlame(false));
    // A 500 ms hold keeps the restart short.
    gui::services::AppSettings::setInteger(gui::services::setting::BT_RESET_DELAY, 500);
    notices->answers = {NoticeAnswer::Ok};
    answerDialog<DeviceConfigDia>([](DeviceConfigDia& dia) {
        fill(dia, "passcodeEntry", "111111");
        fill(dia, "passcodeVerify", "111111");
        return guitest::pressOk(dia);
    });
    QVERIFY(runCommand(ConfigCommand::UpdatePasscode));
    QCOMPARE(*line->bus.activePasscode(address), (sim::Passcode{11, 11, 11}));
    // The scanner answers again once it has restarted.
    QVERIFY(guitest::waitFor([this] { return editor().pollErrorCount() == 0 && editor().fileNumber() <= 3; },
                             15000));

    notices->shown.clear();
    notices->answers = {NoticeAnswer::Ok};
    answerDialog<DeviceConfigDia>([](DeviceConfigDia& dia) {
        auto* shown = dia.findChild<QLineEdit*>("passcodeEntry");
        // Restore mode shows the serial-number default in a disabled entry, with no verify field
        // and a Restore button.
        if (dia.windowTitle() != "Restore Default Bluetooth Passcode" || shown->text() != "712345" ||
            shown->isEnabled() || dia.findChild<QLineEdit*>("passcodeVerify")->isVisible() ||
            dia.findChild<QLabel*>("passcodeLabel")->text() != "Default Bluetooth Passcode" ||
            dia.findChild<QPushButton*>("okButton")->text() != "Restore") {
            return int(QDialog::Rejected);
        }
        guitest::savePicture(dia, "device-restore.png");
        return guitest::pressOk(dia);
    });
    QVERIFY(runCommand(ConfigCommand::RestorePasscode));
    QCOMPARE(notices->texts(),
             (QStringList{"Restoring the Default Bluetooth Passcode will restart the Scanner.  "
                          "Proceed?",
                          "Restore Default Bluetooth Passcode succeeded."}));
    // The restore frame is sent once.
    QCOMPARE(line->framesReceived("01 59 00 00"), 1);
    // Afterwards the active passcode equals the scanner's default.
    QCOMPARE(*line->bus.activePasscode(address), *line->bus.defaultPasscode(address));
}

void DeviceCommandsTest::commandsNeedTheBluetoothOption() {
    open(MODEL_4_WITHOUT_BLUETOOTH);
    // The name command stays available without the Bluetooth option.
    QVERIFY(editor().menus().command(ConfigCommand::UpdateName)->isEnabled());
    QVERIFY(!editor().menus().command(ConfigCommand::UpdatePasscode)->isEnabled());
    QVERIFY(!editor().menus().command(ConfigCommand::RestorePasscode)->isEnabled());
}

GUITEST_MAIN(DeviceCommandsTest)
#include "DeviceCommandsTest.moc"
