// Find Connected Scanners over a full line of simulated scanners (one at every
// address), through a real CommPort and the application's own message: the
// scan runs to its end and the window is ready for the next one.
#include "gui/network/WhosDia.h"

#include "gui/app/SptCommApp.h"
#include "support/AppTestSupport.h"
#include "support/ScanLine.h"
#include "support/TestClasses.h"

#include <QProgressBar>
#include <QTest>
#include <QTimer>

using gui::network::WhosDia;
using guitest::fieldText;

// Fills the simulated line with a scanner at each of addresses 1 to 127 and runs a Thorough Scan
// through the real window; line, lines, readyToScan and operateSearchWindow come from the private
// SearchFixture base.
class WhosDiaFullLineTest : public QObject, private guitest::SearchFixture {
    Q_OBJECT

private slots:
    void init() { startSearchFixture(5); }
    // Each test slot gets a fresh fixture in init and stops it in cleanup, so no bus or port
    // carries over from one slot to the next.
    void cleanup() { stopScanFixture(); }

    void aFullLineIsScannedToItsEnd() {
        // Serial numbers are 100000 plus the address, so address 1 holds 100001 and address 127
        // holds 100127, the values the checks below read back from the window and from results.
        for (int address = 1; address <= 127; ++address) {
            QVERIFY(line->bus.add(
                {static_cast<uint8_t>(address), 100000u + static_cast<uint32_t>(address), {6, 0}}));
        }
        QStringList shownLines;
        QString testing, found;
        int progress = -1;
        bool idleAfterwards = false;
        // The callback runs while runFindConnectedScanners below has the window open, so what it
        // sees is copied into locals and checked only after that call returns.
        operateSearchWindow([&](WhosDia& dialog) {
            guitest::clickButton(dialog, "thoroughScan");
            // Sixty seconds are allowed because all 127 addresses are asked in turn before
            // scanning() turns false.
            guitest::waitFor([&] { return !dialog.scan().scanning(); }, 60000);
            shownLines = lines(dialog);
            testing = fieldText(dialog, "testingAddress");
            found = fieldText(dialog, "foundCount");
            progress = dialog.findChild<QProgressBar*>("progress")->value();
            // Idle means the scan buttons are usable again and the step timer has stopped, so no
            // further step can fire after the end.
            idleAfterwards = readyToScan(dialog) && !dialog.findChild<QTimer*>("scanStepTimer")->isActive();
            guitest::savePicture(dialog, "whosdia-completed.png");
        });
        core::network::ScanResults results;
        QCOMPARE(gui::network::runFindConnectedScanners(line->port(), {}, false, false, results), 127);
        // 129 lines are the start line, one line per address (127), and the closing "Scan
        // Completed" line; index 1 is therefore address 1 and index 127 is address 127.
        QCOMPARE(shownLines.size(), 129);
        QCOMPARE(shownLines[1], QString("Address 1       SN = 100001       MB   Talvo1"));
        QCOMPARE(shownLines[127], QString("Address 127     SN = 100127       MB   Talvo1"));
        QCOMPARE(shownLines.back(), QString("--- Scan Completed ---"));
        QCOMPARE(testing, QString("127"));
        QCOMPARE(found, QString("127"));
        QCOMPARE(progress, 10);
        QVERIFY(idleAfterwards);
        // results.serial is indexed by address, so entry 1 to entry 127 must hold each scanner's
        // serial.
        for (int address = 1; address <= 127; ++address) {
            QCOMPARE(results.serial[static_cast<std::size_t>(address)],
                     100000u + static_cast<uint32_t>(address));
        }
    }
};

GUITEST_MAIN(WhosDiaFullLineTest)
#include "WhosDiaFullLineTest.moc"
