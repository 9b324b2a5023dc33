// Find Connected Scanners over a real pseudo-terminal served by the simulator,
// through a real CommPort and the application's own message: the lines of a
// Quick Scan, Stop Scan and a new scan right after it, the unattended and
// short searches, and a port that cannot take the message.
#include "gui/network/WhosDia.h"

#include "core/network/NetworkRecord.h"
#include "gui/app/SptCommApp.h"
#include "gui/network/AppMessageSession.h"
#include "support/AppTestSupport.h"
#include "support/ScanLine.h"
#include "support/TestClasses.h"

#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>

#include <vector>

using gui::network::WhosDia;
using guitest::buttonEnabled;
using guitest::clickButton;
using guitest::fieldText;

namespace {

// Runs the window as an unattended search does: shown, then left alone.
int leftAlone(QDialog& dialog) {
    // The spy is attached before show() so an early finish is not missed, and the wait ends on the
    // finished signal rather than after a fixed time.
    QSignalSpy finished(&dialog, &QDialog::finished);
    dialog.show();
    guitest::waitFor([&] { return !finished.isEmpty(); }, 20000);
    // The dialog's result is handed back as the answer of the prompt handler that called this.
    return dialog.result();
}

} // namespace

// Covers Quick Scan, Stop Scan, an immediate rescan, the unattended and short searches, and a port
// that cannot be opened, all on the fixture's simulated line.
class WhosDiaTest : public QObject, private guitest::SearchFixture {
    Q_OBJECT

private slots:
    void init() { startSearchFixture(10); }
    void cleanup() { stopScanFixture(); }

    // Addresses 1 to 5 are filled with one silent scanner and one named scanner, so the window's
    // lines show a found scanner, a timeout and a device name side by side.
    void quickScanListsEachAddressAndStopEndsIt() {
        sim::Bus& bus = line->bus;
        QVERIFY(bus.add({1, 123456, {6, 0}}));
        QVERIFY(bus.add({2, 345678, {6, 0}}));
        // A silent address gives the "Timeout, Not Responding" line for address 2.
        QVERIFY(bus.setSilent(2, true));
        QVERIFY(bus.add({3, 712345, {6, 0}}));
        QVERIFY(bus.setName(3, guitest::deviceName("Boiler 3")));
        QVERIFY(bus.add({4, 700123, {6, 0}}));
        QVERIFY(bus.add({5, 654321, {6, 0}}));
        // Addresses 6 and 7 have no scanner.
        auto older = core::network::NetworkRecord::createNew();
        older.setName(1, "Old name");
        older.setName(4, "Spare");
        auto newer = core::network::NetworkRecord::createNew();
        newer.setName(1, "Burner A");
        const std::vector<const core::network::NetworkRecord*> networks{&older, &newer};

        QStringList firstScan, secondScan;
        QString testingAfterStop, foundAfterStop;
        bool buttonsWhileScanning = false, buttonsAfterStop = false, priorityWhileOpen = false;
        int progressAfterStop = -1;
        int silentAsked = -1;
        operateSearchWindow([&](WhosDia& dialog) {
            // While the window is open the application's message must be the only entry in the
            // port's queue and must carry the priority flag.
            priorityWhileOpen = line->port().queue().count() == 1 && line->port().queue().priorityFlag();
            clickButton(dialog, "quickScan");
            // During a scan only Stop is enabled and the wait cursor is shown.
            buttonsWhileScanning =
                !buttonEnabled(dialog, "quickScan") && !buttonEnabled(dialog, "thoroughScan") &&
                buttonEnabled(dialog, "stopScan") && dialog.cursor().shape() == Qt::WaitCursor;
            // Address 6's line is in and address 7's request on the line: the
            // worker waits a second for its reply.
            guitest::waitFor(
                [&] { return lines(dialog).size() == 7 && line->framesReceived("07 41 00 00") == 1; }, 20000);
            // Stopping while address 7's reply is pending ends the list after address 6 with "Scan
            // Stopped", and the pending address is not listed.
            clickButton(dialog, "stopScan");
            firstScan = lines(dialog);
            silentAsked = line->framesReceived("02 41 00 00");
            testingAfterStop = fieldText(dialog, "testingAddress");
            foundAfterStop = fieldText(dialog, "foundCount");
            progressAfterStop = dialog.findChild<QProgressBar*>("progress")->value();
            // After Stop the window must again be ready for a new scan, with the testing field
            // empty and progress back to 0.
            buttonsAfterStop = readyToScan(dialog);

            // At once a new scan: the stopped exchange of address 7 must not be
            // taken for address 1's answer.
            clickButton(dialog, "quickScan");
            // Ten lines are the first scan's eight plus the new start line and address 1's line.
            guitest::waitFor([&] { return lines(dialog).size() == 10; }, 20000);
            clickButton(dialog, "stopScan");
            // mid(8) skips the first scan's eight lines, leaving only the second scan's.
            secondScan = lines(dialog).mid(8);
            guitest::savePicture(dialog, "whosdia-quick.png");
        });

        core::network::ScanResults results;
        // An entry seeded at address 100 shows that the run clears what it did not find: it is
        // expected to read 0 at the end.
        results.serial[100] = 999999;
        const int found =
            gui::network::runFindConnectedScanners(line->port(), networks, false, false, results);

        QCOMPARE(prompts->dialogNames, QStringList{"WhosDia"});
        QVERIFY(priorityWhileOpen);
        QCOMPARE(firstScan,
                 (QStringList{
                     "--- Quick Scan Started ---",
                     "Address 1   (Burner A)     SN = 123456       MB   Talvo1",
                     "Address 2    - Timeout, Not Responding ",
                     "Address 3       SN = 712345       Talvo3+ 73912600-A1-MB (2A10) - Boiler 3",
                     "Address 4   (Spare)     SN = 700123       Talvo3+ 73912600-A1-MB (2A10) - (Unnamed)",
                     "Address 5       SN = 654321       MB   Talvo3",
                     "Address 6    - Timeout, Not Responding ",
                     "--- Scan Stopped ---",
                 }));
        QCOMPARE(secondScan, (QStringList{
                                 "--- Quick Scan Started ---",
                                 "Address 1   (Burner A)     SN = 123456       MB   Talvo1",
                                 "--- Scan Stopped ---",
                             }));
        QVERIFY(buttonsWhileScanning);
        QVERIFY(buttonsAfterStop);
        QCOMPARE(testingAfterStop, QString());
        // Four scanners answered before the stop: addresses 1, 3, 4 and 5, while address 2 was
        // silent.
        QCOMPARE(foundAfterStop, QString("4"));
        QCOMPARE(progressAfterStop, 0);
        // A Quick Scan asks a silent address once; names only of model 3+
        // scanners.
        QCOMPARE(silentAsked, 1);
        // Address 1 was reached in both scans, so this frame is counted twice.
        QCOMPARE(line->framesReceived("01 41 EE 00"), 2);
        QCOMPARE(line->framesReceived("03 41 11 00"), 1);
        QCOMPARE(line->framesReceived("05 41 11 00"), 0);

        // The window's count is the last scan's; the table has every address.
        QCOMPARE(found, 1);
        QCOMPARE(results.serial[1], 123456u);
        QCOMPARE(results.serial[2], 0u);
        QCOMPARE(results.serial[3], 712345u);
        QCOMPARE(results.name[3], std::string("Boiler 3"));
        QCOMPARE(results.serial[4], 700123u);
        QCOMPARE(results.name[4], std::string());
        QCOMPARE(results.serial[5], 654321u);
        // The seeded address 100 has been reset to 0.
        QCOMPARE(results.serial[100], 0u);

        // The application's message is freed, and gone from the queue.
        QVERIFY(line->keepsNothingRetired());
        // Once the window closes, the message is out of the queue and no application message
        // session remains active.
        QCOMPARE(line->port().queue().count(), 0);
        QVERIFY(!gui::network::AppMessageSession::active());
    }

    // Address 1 is empty, so an unattended search lists its timeout, finds address 2 and closes
    // there, never asking address 3.
    void unattendedSearchClosesAtTheFirstScanner() {
        QVERIFY(line->bus.add({2, 345678, {6, 0}}));
        QVERIFY(line->bus.add({3, 123456, {6, 0}}));
        QStringList shownLines;
        // This handler stands in for the operator: it leaves the window alone until it closes,
        // then copies its lines.
        prompts->dialogs.push_back([&](QDialog& shown) {
            const int result = leftAlone(shown);
            shownLines = lines(dynamic_cast<WhosDia&>(shown));
            return result;
        });
        core::network::ScanResults results;
        // With the first flag set the window closes at the first scanner found, so the count is 1.
        QCOMPARE(gui::network::runFindConnectedScanners(line->port(), {}, true, false, results), 1);
        QCOMPARE(shownLines, (QStringList{
                                 "--- Quick Scan Started ---",
                                 "Address 1    - Timeout, Not Responding ",
                                 "Address 2       SN = 345678       MB   Talvo2",
                             }));
        QCOMPARE(results.serial[2], 345678u);
        QCOMPARE(results.serial[3], 0u);
        QCOMPARE(line->framesReceived("03 41 00 00"), 0);
    }

    void shortSearchClosesAfterAddressNine() {
        for (uint8_t address = 1; address <= 10; ++address) {
            QVERIFY(line->bus.add({address, 100000u + address, {6, 0}}));
        }
        prompts->dialogs.push_back(leftAlone);
        core::network::ScanResults results;
        // With both flags set the search stops after address 9, so nine are found and address 10
        // is never asked.
        QCOMPARE(gui::network::runFindConnectedScanners(line->port(), {}, true, true, results), 9);
        QCOMPARE(results.serial[9], 100009u);
        QCOMPARE(results.serial[10], 0u);
        QCOMPARE(line->framesReceived("0A 41 00 00"), 0);
    }

    void aPortWithoutItsWorkerGetsNoWindow() {
        core::link::CommSettings nowhere;
        // The port name points at a path in the line's folder that does not exist, so the port
        // cannot open.
        nowhere.portName = (line->folder() + "/absent").toStdString();
        core::link::CommPort closed(nowhere);
        core::network::ScanResults results;
        // Seeded values must be cleared even though no window is ever shown.
        results.serial[5] = 654321;
        results.name[5] = "Old";
        QCOMPARE(gui::network::runFindConnectedScanners(closed, {}, false, false, results), 0);
        QVERIFY(prompts->dialogNames.isEmpty());
        QCOMPARE(results.serial[5], 0u);
        QCOMPARE(results.name[5], std::string());
        // A failed port must leave no application message session active.
        QVERIFY(!gui::network::AppMessageSession::active());
    }
};

GUITEST_MAIN(WhosDiaTest)
#include "WhosDiaTest.moc"
