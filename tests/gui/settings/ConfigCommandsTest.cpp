// The File Editor's configuration commands against simulated scanners on a
// real pseudo-terminal: what each dialog shows, what reaches the scanner's
// settings, and where a command stops with its notice.
#include "core/settings/ConfigNotices.h"
#include "gui/services/Notices.h"
#include "gui/settings/CalibrateCurrentDia.h"
#include "gui/settings/CurrentGainDia.h"
#include "gui/settings/EnableChoiceDia.h"
#include "gui/settings/FactoryPasswordDia.h"
#include "gui/settings/MapOutput2Dia.h"
#include "gui/settings/RelaysDia.h"
#include "gui/settings/RemoteInputsDia.h"
#include "gui/settings/ResponseTimesDia.h"
#include "gui/settings/SignalLogicDia.h"
#include "gui/settings/SmoothingDia.h"
#include "support/AppTestSupport.h"
#include "support/EditorLine.h"
#include "support/TestClasses.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

using gui::settings::ConfigCommand;
using namespace core::settings;

namespace {

// Model 1 (no output #2, no relays) and model 3 (both) on firmware 6.0, a
// model 1 on 5.5 (no smoothing), and a model 4.
const sim::ScannerSetup MODEL_1{1, 123456, {6, 0}};
// Same model and serial as MODEL_1 but on firmware 5.5. The smoothing tests use it to reach the
// firmware refusal and the quiet dropping of a nonzero value.
const sim::ScannerSetup MODEL_1_FW55{1, 123456, {5, 5}};
// The serial is the only difference from MODEL_1. The tests use this setup wherever output #2 and
// the relays must be present, such as calibrating output #2 and the relay dialog.
const sim::ScannerSetup MODEL_3{1, 612345, {6, 0}};

// Each string is matched against line->framesReceived, which counts how many frames with exactly
// that content reached the scanner. The calibration tests expect one test-current frame per run,
// on the chosen output only.
const QString TEST_CURRENT_1 = "01 48 00 01";
const QString TEST_CURRENT_2 = "01 49 00 01";
// Read and write counts for a file block. Smoothing on 5.5 must leave the read count where it was,
// and Response Times must add one write even when cancelled.
const QString READ_FILE = "01 41 01";
const QString WRITE_FILE = "01 43 01";
// Counts configuration writes: none when a calibration is refused, and exactly one more when Map
// Output #2 is closed without a choice.
const QString WRITE_CONFIG = "01 47 00";

// Returns false both when the button is missing and when it is unchecked. An answerer that rejects
// on !checked therefore also rejects a dialog whose button names changed, so the test fails
// instead of crashing.
bool checked(const QWidget& dialog, const char* button) {
    const auto* radio = dialog.findChild<QRadioButton*>(button);
    return radio && radio->isChecked();
}

// Does nothing when no button has that name, so a misspelt name shows up only as a wrong final
// setting. QAbstractButton covers radio buttons, check boxes and push buttons such as helpButton.
void click(const QWidget& dialog, const char* button) {
    if (auto* found = dialog.findChild<QAbstractButton*>(button)) {
        found->click();
    }
}

} // namespace

// Registers the setup type with Qt's metatype system so it can travel in a QVariant, for example
// as a data-driven column.
Q_DECLARE_METATYPE(sim::ScannerSetup)

class ConfigCommandsTest : public QObject, guitest::EditorFixture {
    Q_OBJECT
private slots:
    // Runs after every test function, so each test starts its own editor and scanner through
    // open() and never sees the previous test's state.
    void cleanup() { stopEditorFixture(); }

    void commandsFollowTheScannersHardwareAndModel();
    void calibrationStoresSlopeAndOffset_data();
    void calibrationStoresSlopeAndOffset();
    void calibrationStopsWithoutTheTestCurrent();
    void current1GainIsCheckedAndStoredInTenths();
    void smoothingNeedsFirmware56();
    void smoothingValueFromTheReplacement();
    void relayClicksSetTheirBits_data();
    void relayClicksSetTheirBits();
    void relaysOnAModel4AreTheFaultRelayOnly();
    void relaysAreRefusedWhileTheFlameIsOn();
    void mapOutput2WithoutAChoiceKeepsTheByte();
    void mapOutput2ChoicesSetTheSourceBits();
    void responseTimesAreWrittenBackEvenOnCancel();
    void heldResponseTimesKeepTheDisplayLiveAndWaitForTheMessage();
    void multipleFuelsAndTheNoiseFilterEditTheFlags();
    void signalLogicNeedsTheFactoryPassword();
    void remoteFileSelectOnAnOlderScanner();
    void remoteFileSelectWithInputModes();

private:
    // A failing QVERIFY here returns only from this helper. The calling test keeps running, and
    // QTest reports the failure.
    void open(const sim::ScannerSetup& setup) { QVERIFY(startEditorFixture(setup)); }
};

void ConfigCommandsTest::commandsFollowTheScannersHardwareAndModel() {
    // Reads the command's enabled state from the editor's menus after the fixture has started, so
    // it reflects the connected scanner.
    const auto enabled = [this](ConfigCommand command) {
        return editor().menus().command(command)->isEnabled();
    };
    open(MODEL_1);
    // On a model 1, output #2, the relays, and both device commands stay disabled.
    for (ConfigCommand command :
         {ConfigCommand::MapCurrent2, ConfigCommand::CalibrateCurrent2, ConfigCommand::Relays,
          ConfigCommand::UpdateName, ConfigCommand::UpdatePasscode}) {
        QVERIFY(!enabled(command));
    }
    for (ConfigCommand command : {ConfigCommand::RemoteFileSelect, ConfigCommand::ResponseTimes,
                                  ConfigCommand::CalibrateCurrent1, ConfigCommand::SignalLogic}) {
        QVERIFY(enabled(command));
    }
    // From the first settings refresh on, the noise filter follows the model
    // only.
    QVERIFY(enabled(ConfigCommand::NoiseFilter));
    // Stopped explicitly so the second open() in the same test starts a fresh editor and scanner;
    // cleanup() then stops the second one.
    stopEditorFixture();

    // On the model 4, the relay, output #2 and device commands become available, while the noise
    // filter becomes unavailable.
    open(MODEL_4);
    QVERIFY(enabled(ConfigCommand::Relays));
    QVERIFY(enabled(ConfigCommand::MapCurrent2));
    QVERIFY(!enabled(ConfigCommand::NoiseFilter));
    QVERIFY(enabled(ConfigCommand::UpdateName));
    QVERIFY(enabled(ConfigCommand::UpdatePasscode));
    QVERIFY(enabled(ConfigCommand::RestorePasscode));
}

// Each row gives: which output, the two meter readings typed, whether the calibration is taken,
// and the slope and offset then expected in the scanner's settings.
void ConfigCommandsTest::calibrationStoresSlopeAndOffset_data() {
    QTest::addColumn<bool>("second");
    QTest::addColumn<QString>("high");
    QTest::addColumn<QString>("low");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<int>("slope");
    QTest::addColumn<int>("offset");
    QTest::newRow("20 and 4 mA on #1") << false << "20.0"
                                       << "4.0" << true << -5625 << 23250;
    // Whole numbers give the same slope and offset as 20.0 and 4.0, so the readings are parsed as
    // numbers rather than compared as text.
    QTest::newRow("20 and 4 mA on #2") << true << "20"
                                       << "4" << true << -5625 << 23250;
    // Readings just below 30 and 12 are still taken, while the refused rows show that 30 as the
    // high reading and 12 as the low reading are not.
    QTest::newRow("29.9 and 11.9 mA") << false << "29.9"
                                      << "11.9" << true << -5000 << 26950;
    QTest::newRow("high 30 refused") << false << "30"
                                     << "4" << false << 0 << 0;
    QTest::newRow("low 12 refused") << true << "20"
                                    << "12" << false << 0 << 0;
    // Non-numeric text reads as 0, which is out of limits, so it gets the same refusal notice as
    // an out-of-range reading.
    QTest::newRow("text reads as 0") << false << "twenty"
                                     << "4" << false << 0 << 0;
}

void ConfigCommandsTest::calibrationStoresSlopeAndOffset() {
    QFETCH(bool, second);
    QFETCH(QString, high);
    QFETCH(QString, low);
    QFETCH(bool, taken);
    // MODEL_3 is used for every row, since only it has the output #2 that the "second" rows need.
    open(MODEL_3);
    const CurrentOutput output = second ? CurrentOutput::Second : CurrentOutput::First;
    // Taken before the dialog so refused rows can show the slope unchanged and accepted rows can
    // show the other output untouched.
    const SettingsImage before = scannerSettings();
    answerDialog<gui::settings::CalibrateCurrentDia>([&](gui::settings::CalibrateCurrentDia& dia) {
        dia.findChild<QLineEdit*>("highReading")->setText(high);
        dia.findChild<QLineEdit*>("lowReading")->setText(low);
        guitest::savePicture(dia, "calibrate-current.png");
        return guitest::pressOk(dia);
    });
    QVERIFY(runCommand(second ? ConfigCommand::CalibrateCurrent2 : ConfigCommand::CalibrateCurrent1));
    QCOMPARE(prompts->dialogNames, QStringList{"CalibrateCurrentDia"});
    // The test current is requested exactly once, whatever the readings, before the dialog's
    // entries are judged.
    QCOMPARE(line->framesReceived(second ? TEST_CURRENT_2 : TEST_CURRENT_1), 1);

    const SettingsImage after = scannerSettings();
    if (!taken) {
        QCOMPARE(notices->texts(), QStringList{"Input out of limits"});
        QCOMPARE(notices->captions(), QStringList{"4-20 mA Calibration Failure \n"});
        // A refusal sends no configuration write at all.
        QCOMPARE(line->framesReceived(WRITE_CONFIG), 0);
        QCOMPARE(after.calibrationSlope(output), before.calibrationSlope(output));
        return;
    }
    // Fetched only after the refusal branch, because refused rows carry 0 for both values.
    QFETCH(int, slope);
    QFETCH(int, offset);
    QVERIFY(notices->shown.empty());
    QCOMPARE(int(after.calibrationSlope(output)), slope);
    // Single precision may leave the last hundredth a step lower.
    QVERIFY2(std::abs(int(after.calibrationOffset(output)) - offset) <= 1,
             qPrintable(QString::number(after.calibrationOffset(output))));
    // The other output keeps its calibration.
    const CurrentOutput other = second ? CurrentOutput::First : CurrentOutput::Second;
    QCOMPARE(after.calibrationSlope(other), before.calibrationSlope(other));
    QCOMPARE(after.calibrationOffset(other), before.calibrationOffset(other));
}

void ConfigCommandsTest::calibrationStopsWithoutTheTestCurrent() {
    open(MODEL_3);
    // With the scanner set silent, the request gets no answer, and the command ends in the
    // test-current failure notice without opening the dialog.
    QVERIFY(line->bus.setSilent(address, true));
    editor().menus().command(ConfigCommand::CalibrateCurrent1)->trigger();
    // The command is triggered directly, so the test waits up to 10 s for the notice instead of
    // relying on runCommand.
    QVERIFY(guitest::waitFor([this] { return !notices->shown.empty(); }, 10000));
    QCOMPARE(notices->shown.front(), core::settings::currentTestFailureNotice());
    QVERIFY(prompts->dialogNames.isEmpty());
    // One attempt only.
    QCOMPARE(line->framesReceived(TEST_CURRENT_1), 1);
}

void ConfigCommandsTest::current1GainIsCheckedAndStoredInTenths() {
    open(MODEL_1);
    // Read before the dialog to check that the field shows the stored tenths as a decimal; for
    // example, a stored 23 would show as "2.3".
    const uint8_t stored = activeRecord().current1Gain();
    QString shown;
    answerDialog<gui::settings::CurrentGainDia>([&](gui::settings::CurrentGainDia& dia) {
        auto* field = dia.findChild<QLineEdit*>("currentGain");
        shown = field->text();
        // 12 lies outside the 0 to 10 range the refusal notice asks for.
        field->setText("12");
        guitest::pressOk(dia);
        // Refused: the dialog stays, the field keeps the focus.
        if (dia.result() != QDialog::Rejected || !dia.isVisible()) {
            // If the dialog closed on "12", rejecting here makes the final checks fail, so the
            // refusal must keep the dialog open.
            return int(QDialog::Rejected);
        }
        // 2.35 is stored as 23 tenths; the half tenth is dropped.
        field->setText("2.35");
        return guitest::pressOk(dia);
    });
    QVERIFY(runCommand(ConfigCommand::Current1Gain));
    QCOMPARE(shown, QString::number(stored / 10.0));
    QCOMPARE(notices->texts(), QStringList{"Enter a number between 0 and 10."});
    QCOMPARE(activeRecord().current1Gain(), uint8_t(23));
}

void ConfigCommandsTest::smoothingNeedsFirmware56() {
    open(MODEL_1_FW55);
    // Counted before the command so the check afterwards shows that the refusal comes before any
    // file block is read.
    const int blocksRead = line->framesReceived(READ_FILE);
    QVERIFY(runCommand(ConfigCommand::Current1Smoothing));
    QCOMPARE(notices->shown.size(), std::size_t(1));
    QCOMPARE(notices->shown.front(), core::settings::smoothingFirmwareNotice());
    QCOMPARE(line->framesReceived(READ_FILE), blocksRead);
    QVERIFY(prompts->dialogNames.isEmpty());
    stopEditorFixture();

    open(MODEL_1);
    // -1 distinguishes a dialog that never ran from one that showed 0.
    int shown = -1;
    answerDialog<gui::settings::SmoothingDia>([&](gui::settings::SmoothingDia& dia) {
        auto* spin = dia.findChild<QSpinBox*>("smoothingSpin");
        shown = spin->value();
        spin->setValue(4);
        return guitest::pressOk(dia);
    });
    QVERIFY(runCommand(ConfigCommand::Current1Smoothing));
    // On 6.0 the dialog starts at 0, and the chosen 4 is then read back as an optional holding 4,
    // not as nullopt.
    QCOMPARE(shown, 0);
    QCOMPARE(scannerSettings().smoothing(), std::optional<uint8_t>(4));
    QVERIFY(notices->shown.empty());
}

void ConfigCommandsTest::smoothingValueFromTheReplacement() {
    open(MODEL_1_FW55);
    // 6 gets the invalid-value notice even on firmware 5.5, so the value check comes before the
    // firmware check.
    editor().setSmoothingValue(6);
    QCOMPARE(notices->shown, std::vector<core::Notice>{core::settings::invalidSmoothingValueNotice()});
    notices->shown.clear();
    // Firmware 5.5 has no smoothing: a nonzero value is let go quietly.
    editor().setSmoothingValue(2);
    // settled() waits for the editor's exchange to finish, so the write count below is final.
    QVERIFY(settled());
    // No file write confirms that the value was dropped rather than sent.
    QCOMPARE(line->framesReceived(WRITE_FILE), 0);
    stopEditorFixture();

    open(MODEL_1);
    editor().setSmoothingValue(5);
    QVERIFY(settled());
    // On 6.0 the same call writes straight through, with no dialog or notice.
    QCOMPARE(scannerSettings().smoothing(), std::optional<uint8_t>(5));
    QVERIFY(notices->shown.empty());
}

void ConfigCommandsTest::relayClicksSetTheirBits_data() {
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<int>("relayBits");
    // Clicking closedNoFault after openNoFault gives 0x00, so the last radio button clicked wins.
    QTest::newRow("closed means no fault") << QStringList{"openNoFault", "closedNoFault"} << 0x00;
    QTest::newRow("open means no fault") << QStringList{"openNoFault"} << 0x80;
    QTest::newRow("mimic") << QStringList{"mimicFlame"} << 0x20;
    QTest::newRow("reverse") << QStringList{"reverseFlame"} << 0x40;
    // Mimic and open-no-fault are separate bits: 0x80 | 0x20 gives 0xA0.
    QTest::newRow("mimic keeps open-no-fault") << QStringList{"openNoFault", "mimicFlame"} << 0xA0;
    // Reverse replaces mimic, giving 0x40 alone, so the two flame choices exclude each other.
    QTest::newRow("reverse after mimic") << QStringList{"mimicFlame", "reverseFlame"} << 0x40;
}

void ConfigCommandsTest::relayClicksSetTheirBits() {
    QFETCH(QStringList, clicks);
    QFETCH(int, relayBits);
    open(MODEL_3);
    // The flame is turned off first, because the relay command refuses while the flame is on.
    QVERIFY(setFlame(false));
    // Output #2 carries the temperature; the relay choice leaves that alone.
    SettingsImage image = scannerSettings();
    // 0x02 is set before the dialog, and the expected value ORs it back in, so a relay choice that
    // cleared it would fail the compare.
    image.setOutputConfiguration(0x02);
    QVERIFY(writeScanner(image));
    answerDialog<gui::settings::RelaysDia>([&](gui::settings::RelaysDia& dia) {
        // The dialog must start on closed-no-fault; otherwise the answer cancels and the final
        // compare fails.
        if (!checked(dia, "closedNoFault")) {
            return int(QDialog::Rejected);
        }
        for (const QString& button : clicks) {
            // toLatin1 because click() takes the object name as a C string.
            click(dia, button.toLatin1().constData());
        }
        guitest::savePicture(dia, "relays.png");
        return guitest::pressOk(dia);
    });
    QVERIFY(runCommand(ConfigCommand::Relays));
    QCOMPARE(int(scannerSettings().outputConfiguration()), relayBits | 0x02);
}

void ConfigCommandsTest::relaysOnAModel4AreTheFaultRelayOnly() {
    open(MODEL_4);
    QVERIFY(setFlame(false));
    answerDialog<gui::settings::RelaysDia>([](gui::settings::RelaysDia& dia) {
        auto* fault = dia.findChild<QGroupBox*>("faultGroup");
        auto* flame = dia.findChild<QGroupBox*>("flameGroup");
        // Any mismatch rejects the dialog, which leaves the byte unchanged and fails the 0x80
        // check below.
        if (fault->title() != "Fault Relay" || flame->isVisible() || flame->isEnabled() ||
            !dia.findChild<QRadioButton*>("openNoFault")->isEnabled()) {
            return int(QDialog::Rejected);
        }
        click(dia, "openNoFault");
        guitest::savePicture(dia, "relays-model4.png");
        return guitest::pressOk(dia);
    });
    QVERIFY(runCommand(ConfigCommand::Relays));
    // The model 4 gets the same open-no-fault bit, 0x80, as model 3.
    QCOMPARE(int(scannerSettings().outputConfiguration()), 0x80);

    // Models 1 and 2 cannot open for no fault nor reverse; seen on the dialog
    // itself, as their menus never offer it.
    gui::settings::RelaysDia older({}, 2);
    QVERIFY(!older.findChild<QRadioButton*>("openNoFault")->isEnabled());
    QVERIFY(!older.findChild<QRadioButton*>("reverseFlame")->isEnabled());
    QVERIFY(older.findChild<QRadioButton*>("mimicFlame")->isEnabled());
}

void ConfigCommandsTest::relaysAreRefusedWhileTheFlameIsOn() {
    open(MODEL_3);
    QVERIFY(setFlame(true));
    QVERIFY(runCommand(ConfigCommand::Relays));
    // Exactly one notice and no dialog: the refusal comes before the dialog is built.
    QCOMPARE(notices->shown, std::vector<core::Notice>{core::settings::relayFlameOnNotice()});
    QVERIFY(prompts->dialogNames.isEmpty());
}

void ConfigCommandsTest::mapOutput2WithoutAChoiceKeepsTheByte() {
    open(MODEL_3);
    SettingsImage image = scannerSettings();
    // With 0x0A, none of the three source buttons starts checked.
    image.setOutputConfiguration(0x0A);
    QVERIFY(writeScanner(image));
    const int writes = line->framesReceived(WRITE_CONFIG);
    answerDialog<gui::settings::MapOutput2Dia>([](gui::settings::MapOutput2Dia& dia) {
        if (checked(dia, "gainSource") || checked(dia, "temperatureSource") ||
            checked(dia, "replicateSource")) {
            return int(QDialog::Rejected);
        }
        return guitest::pressOk(dia);
    });
    QVERIFY(runCommand(ConfigCommand::MapCurrent2));
    // OK without a choice still sends one configuration write, and it writes the byte back exactly
    // as it was read.
    QCOMPARE(line->framesReceived(WRITE_CONFIG), writes + 1);
    QCOMPARE(int(scannerSettings().outputConfiguration()), 0x0A);
}

void ConfigCommandsTest::mapOutput2ChoicesSetTheSourceBits() {
    open(MODEL_3);
    SettingsImage image = scannerSettings();
    // Replicate, with the relay mimicking the flame relay.
    image.setOutputConfiguration(0x28);
    QVERIFY(writeScanner(image));
    answerDialog<gui::settings::MapOutput2Dia>([](gui::settings::MapOutput2Dia& dia) {
        if (!checked(dia, "replicateSource")) {
            return int(QDialog::Rejected);
        }
        click(dia, "temperatureSource");
        return guitest::pressOk(dia);
    });
    QVERIFY(runCommand(ConfigCommand::MapCurrent2));
    // 0x28 becomes 0x22: the replicate bit 0x08 is cleared, the relay's 0x20 is kept, and the
    // temperature source 0x02 is set, the same value the relay test uses for temperature.
    QCOMPARE(int(scannerSettings().outputConfiguration()), 0x22);
}

void ConfigCommandsTest::responseTimesAreWrittenBackEvenOnCancel() {
    open(MODEL_1);
    const FileRecord before = activeRecord();
    QList<int> shown;
    answerDialog<gui::settings::ResponseTimesDia>([&](gui::settings::ResponseTimesDia& dia) {
        // The three spins are read first to show that the dialog starts from the active record.
        for (const char* spin : {"fortSpin", "mffrtSpin", "tffrtSpin"}) {
            shown << dia.findChild<QSpinBox*>(spin)->value();
        }
        // Help adds a notice with the Response Time caption and the help text, and the dialog
        // stays open.
        click(dia, "helpButton");
        dia.findChild<QSpinBox*>("fortSpin")->setValue(4);
        dia.findChild<QSpinBox*>("mffrtSpin")->setValue(9);
        dia.findChild<QSpinBox*>("tffrtSpin")->setValue(1);
        return guitest::pressOk(dia);
    });
    QVERIFY(runCommand(ConfigCommand::ResponseTimes));
    QCOMPARE(shown, (QList<int>{before.fort(), before.mffrt(), before.tffrt()}));
    QCOMPARE(notices->captions(), QStringList{"Response Time"});
    QCOMPARE(notices->texts().front(), QString::fromStdString(core::settings::responseTimesHelpText()));
    // The spins keep to what the scanner takes: 9 s of MFFRT is 6.
    QCOMPARE(activeRecord().fort(), uint8_t(4));
    QCOMPARE(activeRecord().mffrt(), uint8_t(6));
    QCOMPARE(activeRecord().tffrt(), uint8_t(1));

    // Counted after the first run, so only the cancelled run's write is measured.
    const int writes = line->framesReceived(WRITE_FILE);
    const FileRecord chosen = activeRecord();
    answerDialog<gui::settings::ResponseTimesDia>([](gui::settings::ResponseTimesDia& dia) {
        dia.findChild<QSpinBox*>("fortSpin")->setValue(2);
        // Cancelled after changing fort to 2. The block is still written back once, but with the
        // values from before, so the record equals chosen.
        dia.reject();
        return dia.result();
    });
    QVERIFY(runCommand(ConfigCommand::ResponseTimes));
    QCOMPARE(line->framesReceived(WRITE_FILE), writes + 1);
    QCOMPARE(activeRecord(), chosen);
}

void ConfigCommandsTest::heldResponseTimesKeepTheDisplayLiveAndWaitForTheMessage() {
    open(MODEL_1);
    // Both are captured inside the answerer, while the dialog holds the block, and checked after
    // runCommand returns.
    bool displayMoved = false;
    bool reportRunning = false;
    answerDialog<gui::settings::ResponseTimesDia>([&](gui::settings::ResponseTimesDia& dia) {
        // The flame goes on and off while the block is held for the dialog.
        displayMoved = setFlame(true) && setFlame(false);
        // A report asked for meanwhile takes the command message just as
        // the operator presses OK.
        editor().menus().history(gui::settings::HistoryCommand::Identity)->trigger();
        // commandBusy is true when the identity report has started while the edit is still open.
        reportRunning = editor().commandBusy();
        dia.findChild<QSpinBox*>("fortSpin")->setValue(3);
        return guitest::pressOk(dia);
    });
    QVERIFY(runCommand(ConfigCommand::ResponseTimes));
    QVERIFY(displayMoved);
    QVERIFY(reportRunning);
    // editBusy is false after runCommand: the edit has finished even though the report took the
    // command message.
    QVERIFY(!editor().editBusy());
    // Only the report's notice appears; the edit adds none.
    QCOMPARE(notices->captions(), QStringList{"Scanner Identity"});
    QCOMPARE(activeRecord().fort(), uint8_t(3));
}

void ConfigCommandsTest::multipleFuelsAndTheNoiseFilterEditTheFlags() {
    open(MODEL_1);
    // Starts with multiple fuels off, which the dialog must show with disabledChoice checked.
    QVERIFY(!activeRecord().multipleFuels());
    answerDialog<gui::settings::EnableChoiceDia>([](gui::settings::EnableChoiceDia& dia) {
        if (!checked(dia, "disabledChoice")) {
            return int(QDialog::Rejected);
        }
        click(dia, "enabledChoice");
        return guitest::pressOk(dia);
    });
    QVERIFY(runCommand(ConfigCommand::MultipleFuels));
    // The EnableChoiceDia is recorded under the name MultipleFuelsDia, so the dialog name tells
    // which command opened it.
    QCOMPARE(prompts->dialogNames, QStringList{"MultipleFuelsDia"});
    QVERIFY(activeRecord().multipleFuels());

    // A wrong access code stops the noise filter command at its own denial.
    prompts->passwords = {QString("fern")};
    // runCommand still returns true for a denied command; the filter flag stays as it was.
    QVERIFY(runCommand(ConfigCommand::NoiseFilter));
    QVERIFY(!activeRecord().noiseFilterDisabled());
    QCOMPARE(notices->shown.size(), std::size_t(1));
    // The denial's notice stays first in the list, and later checks look past it with
    // mid(denials).
    const int denials = 1;

    // The filter is on; the question closed without an answer (Esc) leaves
    // it on and writes nothing.
    const int writes = line->framesReceived(WRITE_FILE);
    prompts->passwords = {QString("frond")};
    // The queued answer is given to the enable question; Cancel stands for closing it with Esc.
    notices->answers = {core::NoticeAnswer::Cancel};
    QVERIFY(runCommand(ConfigCommand::NoiseFilter));
    QCOMPARE(notices->texts().mid(denials), QStringList{"Enable Noise Filter? (currently enabled)"});
    QCOMPARE(line->framesReceived(WRITE_FILE), writes);
    QVERIFY(!activeRecord().noiseFilterDisabled());
    // Trims the list back to the denial so the next run's notices are compared on their own.
    notices->shown.resize(denials);

    // Answering No switches it off.
    prompts->passwords = {QString("frond")};
    notices->answers = {core::NoticeAnswer::No};
    // No disables the filter and adds the confirmation notice.
    QVERIFY(runCommand(ConfigCommand::NoiseFilter));
    QCOMPARE(notices->texts().mid(denials),
             (QStringList{"Enable Noise Filter? (currently enabled)", "Noise Filter is now disabled."}));
    QVERIFY(activeRecord().noiseFilterDisabled());
    // Multiple fuels, set earlier in the same record, survives the filter change.
    QVERIFY(activeRecord().multipleFuels());
}

void ConfigCommandsTest::signalLogicNeedsTheFactoryPassword() {
    open(MODEL_1);
    answerDialog<gui::settings::FactoryPasswordDia>([](gui::settings::FactoryPasswordDia& dia) {
        // The dialog accepts this entry as the factory password, after which the signal logic
        // dialog opens.
        dia.findChild<QLineEdit*>("passwordEntry")->setText("K&rop5831");
        return guitest::pressOk(dia);
    });
    answerDialog<gui::settings::SignalLogicDia>([](gui::settings::SignalLogicDia& dia) {
        // Mains logic must start enabled; the test then clears both mains and flame.
        if (!dia.findChild<QCheckBox*>("mainsEnabled")->isChecked()) {
            return int(QDialog::Rejected);
        }
        click(dia, "mainsEnabled");
        click(dia, "flameEnabled");
        return guitest::pressOk(dia);
    });
    QVERIFY(runCommand(ConfigCommand::SignalLogic));
    QCOMPARE(prompts->dialogNames, (QStringList{"FactoryPasswordDia", "SignalLogicDia"}));
    const core::Notice warning = core::settings::signalLogicWarningNotice();
    // The same warning appears twice over this run, in which two logic boxes were cleared.
    QCOMPARE(notices->shown, (std::vector<core::Notice>{warning, warning}));
    QVERIFY(activeRecord().mainsLogicDisabled());
    QVERIFY(activeRecord().flameLogicDisabled());
    // The untouched rail and solar checks stay enabled.
    QVERIFY(!activeRecord().railLogicDisabled());
    QVERIFY(!activeRecord().solarLogicDisabled());

    // Without programming mode the factory password is not even asked.
    notices->shown.clear();
    // With programming mode ended, triggering the command directly gives only the programming-mode
    // notice.
    editor().endProgrammingMode();
    editor().menus().command(ConfigCommand::SignalLogic)->trigger();
    QCOMPARE(notices->texts(), QStringList{"Programming mode needs to be enabled to change this setting"});
    // Still the same two dialogs as before: neither opens again.
    QCOMPARE(prompts->dialogNames.size(), 2);
}

void ConfigCommandsTest::remoteFileSelectOnAnOlderScanner() {
    open(MODEL_1);
    // On model 1, remote file select is a plain enable choice, recorded as RemoteFileSelectDia.
    answerDialog<gui::settings::EnableChoiceDia>([](gui::settings::EnableChoiceDia& dia) {
        if (!checked(dia, "disabledChoice")) {
            return int(QDialog::Rejected);
        }
        click(dia, "enabledChoice");
        return guitest::pressOk(dia);
    });
    QVERIFY(runCommand(ConfigCommand::RemoteFileSelect));
    QCOMPARE(prompts->dialogNames, QStringList{"RemoteFileSelectDia"});
    // Enabled is stored as 0x01.
    QCOMPARE(int(scannerSettings().remoteFileSelect()), 0x01);
}

void ConfigCommandsTest::remoteFileSelectWithInputModes() {
    open(MODEL_4);
    SettingsImage image = scannerSettings();
    // The dialog shows 0x21 as two inputs; otherwise the answerer rejects.
    image.setRemoteFileSelect(0x21);
    QVERIFY(writeScanner(image));
    answerDialog<gui::settings::RemoteInputsDia>([](gui::settings::RemoteInputsDia& dia) {
        if (!checked(dia, "twoInputsChoice")) {
            return int(QDialog::Rejected);
        }
        click(dia, "fourInputsChoice");
        return guitest::pressOk(dia);
    });
    QVERIFY(runCommand(ConfigCommand::RemoteFileSelect));
    QCOMPARE(prompts->dialogNames, QStringList{"RemoteInputsDia"});
    // Four inputs gives 0x23, keeping 0x20 set.
    QCOMPARE(int(scannerSettings().remoteFileSelect()), 0x23);

    answerDialog<gui::settings::RemoteInputsDia>([](gui::settings::RemoteInputsDia& dia) {
        if (!checked(dia, "fourInputsChoice")) {
            return int(QDialog::Rejected);
        }
        click(dia, "disabledChoice");
        return guitest::pressOk(dia);
    });
    QVERIFY(runCommand(ConfigCommand::RemoteFileSelect));
    // Disabled leaves only 0x20 set.
    QCOMPARE(int(scannerSettings().remoteFileSelect()), 0x20);
}

GUITEST_MAIN(ConfigCommandsTest)
#include "ConfigCommandsTest.moc"
