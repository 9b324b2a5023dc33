// The File Editor's history reports against simulated scanners on a real
// pseudo-terminal: the texts of each report window, the Clear Faults bit
// rules and the first-out clearing rounds as the scanner keeps them, the
// service-information file with the log on and off, the live counters
// window, and the quiet identity refresh.
#include "core/protocol/FirstOutList.h"
#include "gui/analysis/DisplayFaults.h"
#include "gui/analysis/FirstOutsDialog.h"
#include "gui/analysis/RuleCntDia.h"
#include "gui/analysis/TemperatureDialog.h"
#include "gui/settings/HistoryCommands.h"
#include "support/AppTestSupport.h"
#include "support/EditorLine.h"
#include "support/TestClasses.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using core::NoticeAnswer;
using gui::settings::HistoryCommand;

namespace {

// Each scanner is on address 1 with its own serial and firmware. The data rows below treat them as
// models 1, 2 and 3.
const sim::ScannerSetup MODEL_1_FW57{1, 123456, {5, 7}};
const sim::ScannerSetup MODEL_2_FW55{1, 512345, {5, 5}};
const sim::ScannerSetup MODEL_3{1, 612345, {6, 0}};

// Frame prefixes counted on the line, one for config writes and one for identity reads.
const QString WRITE_CONFIG = "01 47 00";
const QString READ_IDENTITY = "01 41 EE";

// Gives an empty string for a missing label, so a later comparison fails instead of dereferencing
// null.
QString label(const QWidget& dialog, const char* name) {
    const auto* found = dialog.findChild<QLabel*>(name);
    return found ? found->text() : QString();
}

} // namespace

// Lets ScannerSetup be a QTest data column.
Q_DECLARE_METATYPE(sim::ScannerSetup)

class HistoryReportsTest : public QObject, guitest::EditorFixture {
    Q_OBJECT
private slots:
    // The log stays empty unless a row sets it, which only the "log on" row of
    // `serviceInformationFile` does.
    void init() { scannerLog.reset(); }
    void cleanup() { stopEditorFixture(); }

    void identityIsLearnedQuietlyAndReportedOnRequest();
    void aSecondReportWaitsForTheFirst();
    void temperatureByModel_data();
    void temperatureByModel();
    void clearFaultsKeepsTheLockOut_data();
    void clearFaultsKeepsTheLockOut();
    void noFaultsIsSaidWithoutTheDialog();
    void firstOutsAreClearedInRounds();
    void firstOutsOfOlderFirmwareComeFromTheStatus();
    void unconfirmedClearingIsReportedAsFailed();
    void serviceInformationFile_data();
    void serviceInformationFile();
    void countsWindowIsLiveAndSingle();

private:
    void open(const sim::ScannerSetup& setup) { QVERIFY(startEditorFixture(setup)); }
    // Triggers the menu command and waits up to 15 s until every scripted dialog handler has been
    // used. It then waits for the fixture to settle. A command that shows no dialog passes the
    // first wait at once.
    [[nodiscard]] bool run(HistoryCommand command) {
        editor().menus().history(command)->trigger();
        return guitest::waitFor([this] { return prompts->dialogs.empty(); }, 15000) && settled();
    }
    // The quiet identity refresh has run.
    [[nodiscard]] bool identityKnown() {
        return guitest::waitFor([this] { return editor().history()->scannerIdentity().has_value(); });
    }
};

void HistoryReportsTest::identityIsLearnedQuietlyAndReportedOnRequest() {
    open(MODEL_1_FW57);
    QVERIFY(identityKnown());
    QVERIFY(settled());
    QVERIFY(notices->shown.empty());
    // The serial 123456 appears as the hex digits 0x123456.
    QCOMPARE(editor().history()->scannerIdentity()->packedSerial, 0x123456u);

    // On request the same identity is shown as a notice whose text starts with the address, serial
    // and model lines.
    QVERIFY(run(HistoryCommand::Identity));
    QCOMPARE(notices->captions(), QStringList{"Scanner Identity"});
    QVERIFY2(notices->texts()[0].startsWith("Talvo1 \nAddress = 1 \nSerial Number = 123456 \n"
                                            "Scanner Model = MB\nBoard Revision = "),
             qPrintable(notices->texts()[0]));
    QVERIFY(notices->texts()[0].endsWith("\nFirmware Revision = 5.7"));
}

void HistoryReportsTest::aSecondReportWaitsForTheFirst() {
    open(MODEL_2_FW55);
    QVERIFY(identityKnown());
    QVERIFY(settled());
    // The second is asked for while the first still reads.
    editor().menus().history(HistoryCommand::Identity)->trigger();
    editor().menus().history(HistoryCommand::Temperature)->trigger();
    QVERIFY(settled());
    QCOMPARE(notices->captions(), (QStringList{"Scanner Identity", "Scanner Temperature Info"}));
}

void HistoryReportsTest::temperatureByModel_data() {
    QTest::addColumn<sim::ScannerSetup>("setup");
    QTest::addColumn<bool>("dialog");
    QTest::newRow("model 2: message box") << MODEL_2_FW55 << false;
    QTest::newRow("model 3: dialog") << MODEL_3 << true;
}

void HistoryReportsTest::temperatureByModel() {
    QFETCH(sim::ScannerSetup, setup);
    QFETCH(bool, dialog);
    open(setup);
    // Set before waiting, so the live status and the report both show 25 C.
    QVERIFY(line->bus.setTemperature(address, 25));
    QVERIFY(identityKnown());
    QVERIFY(settled());
    // The current temperature is the editor's live status.
    QVERIFY(guitest::waitFor([this] {
        return editor().findChild<QLabel*>("temperature")->text().startsWith("Temperature: 25 C");
    }));
    QStringList texts;
    if (dialog) {
        // Registered before `run`, so the dialog is answered as soon as it is shown.
        answerDialog<gui::analysis::TemperatureDialog>([&texts](gui::analysis::TemperatureDialog& shown) {
            texts << shown.windowTitle() << label(shown, "scannerName") << label(shown, "currentTemperature")
                  << label(shown, "minimumTemperature");
            guitest::savePicture(shown, "temperature-dialog.png");
            return int(QDialog::Accepted);
        });
    }
    QVERIFY(run(HistoryCommand::Temperature));
    QCOMPARE(prompts->dialogNames.size(), dialog ? 1 : 0);
    if (dialog) {
        QCOMPARE(texts.value(0), QStringLiteral("Scanner Temperature Info"));
        QCOMPARE(texts.value(1), QStringLiteral("Scanner Name: Burner 1"));
        // 25 C gives 77 F, shown with one decimal in the dialog and as "(77 F)" in the message
        // box.
        QCOMPARE(texts.value(2), QStringLiteral("Current Temperature: 25 C (77.0 F)"));
        QVERIFY(texts.value(3).startsWith("Min Recorded Temperature: "));
        QVERIFY(notices->shown.empty());
    } else {
        QCOMPARE(notices->captions(), QStringList{"Scanner Temperature Info"});
        const QString text = notices->texts()[0];
        QVERIFY2(
            text.startsWith("Scanner Name:  Burner 1 \nCurrent Scanner Temperature =  25 C     (77 F)    \n"
                            "Maximum Recorded Temperature = "),
            qPrintable(text));
        // Firmware 5.5 records no minimum.
        QVERIFY(!text.contains("Minimum"));
        QVERIFY(text.endsWith("\nMaximum Temperature Limit = 80 C     (176 F)    \n"));
    }
}

void HistoryReportsTest::clearFaultsKeepsTheLockOut_data() {
    QTest::addColumn<uint32_t>("faults");
    QTest::addColumn<uint32_t>("kept");
    QTest::newRow("bits 0, 7, 31: the lock-out and its critical bit stay")
        << uint32_t(0x80000081) << uint32_t(0x80000080);
    QTest::newRow("bits 1, 7, 19: all go") << uint32_t(0x00080082) << uint32_t(0);
}

void HistoryReportsTest::clearFaultsKeepsTheLockOut() {
    QFETCH(uint32_t, faults);
    QFETCH(uint32_t, kept);
    open(MODEL_1_FW57);
    QVERIFY(settled());
    QVERIFY(line->bus.setFaultWord(address, faults));
    QStringList list;
    // Captures the fault list, then presses Clear Faults. The dialog's own result is returned.
    answerDialog<gui::analysis::DisplayFaults>([&list](gui::analysis::DisplayFaults& shown) {
        list = guitest::listLines(shown, "faultList");
        shown.findChild<QPushButton*>("clearFaults")->click();
        return shown.result();
    });
    const int writesBefore = line->framesReceived(WRITE_CONFIG);
    QVERIFY(run(HistoryCommand::Faults));
    QCOMPARE(list.value(0), QStringLiteral("Critical Error Detected"));
    // Clearing always takes exactly one config write, whether or not some bits stay.
    QCOMPARE(line->framesReceived(WRITE_CONFIG), writesBefore + 1);
    QCOMPARE(scannerSettings().faultCode(), kept);
    QVERIFY(!editor().history()->busy());
}

void HistoryReportsTest::noFaultsIsSaidWithoutTheDialog() {
    open(MODEL_1_FW57);
    QVERIFY(settled());
    // With a zero fault word there is only the "Faults" notice, and the dialog is never shown.
    QVERIFY(run(HistoryCommand::Faults));
    QCOMPARE(notices->captions(), QStringList{"Faults"});
    QCOMPARE(notices->texts(), QStringList{"No Faults Detected"});
    QVERIFY(prompts->dialogNames.isEmpty());
}

void HistoryReportsTest::firstOutsAreClearedInRounds() {
    open(MODEL_1_FW57);
    // Two flame-outs for the scanner to remember.
    for (int i = 0; i < 2; ++i) {
        QVERIFY(line->bus.setFlame(address, false));
        QVERIFY(line->bus.setFlame(address, true));
    }
    QCOMPARE(scannerSettings().bytes[core::protocol::FIRST_OUT_POINTER_OFFSET], uint8_t(2));
    QVERIFY(identityKnown());
    QVERIFY(settled());
    const int writesBefore = line->framesReceived(WRITE_CONFIG);
    QString before;
    QString after;
    answerDialog<gui::analysis::FirstOutsDialog>([&](gui::analysis::FirstOutsDialog& shown) {
        before = shown.text();
        notices->answers = {NoticeAnswer::Yes};
        shown.findChild<QPushButton*>("clearFirstOuts")->click();
        // Waits for the dialog's text to empty, which happens once the clear is confirmed.
        guitest::waitFor([&shown] { return shown.text().isEmpty(); }, 10000);
        after = shown.text();
        // Asked again with nothing left: nothing is written.
        notices->answers = {NoticeAnswer::Yes};
        shown.findChild<QPushButton*>("clearFirstOuts")->click();
        return int(QDialog::Rejected);
    });
    QVERIFY(run(HistoryCommand::FirstOuts));
    QVERIFY2(before.startsWith("1"), qPrintable(before));
    QCOMPARE(after, QString());
    QCOMPARE(notices->captions(), (QStringList{"Clear First Outs", "Clear First Outs"}));
    // Only the first clear wrote: the second question was answered Yes, but with nothing left
    // there was nothing to write.
    QCOMPARE(line->framesReceived(WRITE_CONFIG), writesBefore + 1);
    QCOMPARE(scannerSettings().bytes[core::protocol::FIRST_OUT_POINTER_OFFSET], uint8_t(0));
    // Read back no sooner than the scanner was given to store them.
    const QList<qint64> writes = line->frameTimes(WRITE_CONFIG);
    const QList<qint64> reads = line->frameTimes(READ_IDENTITY);
    qint64 readBack = 0;
    // Finds the first identity read after the last config write.
    for (qint64 read : reads) {
        if (read > writes.last()) {
            readBack = read;
            break;
        }
    }
    // At least 290000 of frameTimes' units between that write and its read-back.
    QVERIFY(readBack - writes.last() >= 290000);
}

void HistoryReportsTest::firstOutsOfOlderFirmwareComeFromTheStatus() {
    open(MODEL_2_FW55);
    QVERIFY(identityKnown());
    QVERIFY(settled());
    // On firmware 5.5 the first out is a single notice taken from the status, and no dialog is
    // shown.
    QVERIFY(run(HistoryCommand::FirstOuts));
    QCOMPARE(notices->captions(), QStringList{"First Out"});
    QVERIFY(notices->texts()[0].startsWith("First Out Message:  Reason for last Flame-out\n\n"));
    QVERIFY(prompts->dialogNames.isEmpty());
}

void HistoryReportsTest::unconfirmedClearingIsReportedAsFailed() {
    open(MODEL_1_FW57);
    QVERIFY(line->bus.setFlame(address, false));
    QVERIFY(identityKnown());
    QVERIFY(settled());
    const int writesBefore = line->framesReceived(WRITE_CONFIG);
    answerDialog<gui::analysis::FirstOutsDialog>([&](gui::analysis::FirstOutsDialog& shown) {
        notices->answers = {NoticeAnswer::Yes};
        shown.findChild<QPushButton*>("clearFirstOuts")->click();
        // The scanner takes the write, then stops answering before it is
        // asked what it kept.
        guitest::waitFor([&] { return line->framesReceived(WRITE_CONFIG) > writesBefore; });
        line->bus.setSilent(address, true);
        guitest::waitFor([&shown] { return shown.text().isEmpty(); }, 15000);
        return int(QDialog::Rejected);
    });
    QVERIFY(run(HistoryCommand::FirstOuts));
    // The failure notice is the second notice shown, with an empty caption.
    QCOMPARE(notices->texts().value(1), QStringLiteral("Error wile trying to reset First Out Messages"));
    QCOMPARE(notices->captions().value(1), QString());
    // Answers are restored before teardown.
    line->bus.setSilent(address, false);
}

void HistoryReportsTest::serviceInformationFile_data() {
    QTest::addColumn<bool>("logging");
    QTest::newRow("log on") << true;
    QTest::newRow("log off") << false;
}

void HistoryReportsTest::serviceInformationFile() {
    QFETCH(bool, logging);
    open(MODEL_1_FW57);
    if (logging) {
        // Set before the command, so the service file ends with this log text.
        scannerLog = std::string("Burner 1 Flame On\nScanner Log file created: now\n");
    }
    QVERIFY(identityKnown());
    QVERIFY(settled());
    const QString path = line->folder() + "/history";
    // Chosen as the save path; the file is written with ".txt" added.
    prompts->files = {path};
    QVERIFY(run(HistoryCommand::SaveHistory));
    QVERIFY(prompts->proposedPaths.value(0).startsWith("Burner 1_ServiceInfo "));
    QFile file(path + ".txt");
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    QVERIFY2(text.startsWith(
                 "Scanner Service Information. Created by Talvo Software version 7.1 \n\n"
                 "Scanner Name: Burner 1 \nSerial Number: 123456 \nProduct Code: MB  \nFirmware: 5.7 \n\n"),
             text.constData());
    QVERIFY(text.contains("No current scanner faults\n\n"));
    QVERIFY(text.contains("No First Out Messages\n\n"));
    // With the log on, the file ends with the log itself; with it off, it ends with "Logging
    // disabled.".
    QVERIFY(text.endsWith(logging ? QByteArray("Burner 1 Flame On\nScanner Log file created: now\n")
                                  : QByteArray("\n\nLogging disabled.")));
    QVERIFY(notices->shown.empty());
}

void HistoryReportsTest::countsWindowIsLiveAndSingle() {
    open(MODEL_1_FW57);
    QVERIFY(settled());
    editor().menus().history(HistoryCommand::SignalLogicCounts)->trigger();
    gui::analysis::RuleCntDia* window = editor().history()->countsWindow();
    QVERIFY(window != nullptr);
    QVERIFY(window->isVisible());
    QCOMPARE(window->windowTitle(), QStringLiteral("Process Signal Logic Counts"));
    QVERIFY(guitest::waitFor(
        [window] { return !window->findChild<QLineEdit*>("averageFreq")->text().isEmpty(); }));
    // Asking again brings back the same window: the editor never holds more than one.
    editor().menus().history(HistoryCommand::SignalLogicCounts)->trigger();
    QCOMPARE(editor().history()->countsWindow(), window);
    QCOMPARE(editor().findChildren<gui::analysis::RuleCntDia*>().size(), qsizetype(1));
    // A flame-out counts: the window follows the editor's status.
    const QString before = window->findChild<QLineEdit*>("totalFfCount")->text();
    // A flame-out changes the total count, which shows the window follows the editor's live
    // status.
    QVERIFY(line->bus.setFlame(address, false));
    QVERIFY(
        guitest::waitFor([&] { return window->findChild<QLineEdit*>("totalFfCount")->text() != before; }));
    guitest::savePicture(*window, "signal-logic-counts.png");
    window->findChild<QPushButton*>("ok")->click();
    // Pressing OK clears the editor's pointer to the window.
    QVERIFY(guitest::waitFor([this] { return editor().history()->countsWindow() == nullptr; }));
}

GUITEST_MAIN(HistoryReportsTest)
#include "HistoryReportsTest.moc"
