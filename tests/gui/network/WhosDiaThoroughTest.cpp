// Find Connected Scanners' Thorough Scan over a real pseudo-terminal served by
// the simulator, through a real CommPort and the application's own message:
// the retries of a silent address, and a CRC error asked once.
#include "gui/network/WhosDia.h"

#include "gui/app/SptCommApp.h"
#include "support/AppTestSupport.h"
#include "support/ScanLine.h"
#include "support/TestClasses.h"

#include <QTest>

using gui::network::WhosDia;
using guitest::clickButton;

class WhosDiaThoroughTest : public QObject, private guitest::SearchFixture {
    Q_OBJECT

private slots:
    void init() { startSearchFixture(5); }
    void cleanup() { stopScanFixture(); }

    void aSilentAddressIsAskedFiveTimesAndACrcErrorOnce() {
        sim::Bus& bus = line->bus;
        QVERIFY(bus.add({1, 123456, {6, 0}}));
        QVERIFY(bus.add({2, 345678, {6, 0}}));
        QVERIFY(bus.setSilent(2, true));
        QVERIFY(bus.add({3, 654321, {6, 0}}));
        // Replies in turn: address 1's status and identity, then address 3's
        // status, which arrives with a bad CRC.
        sim::FaultSettings faults;
        faults.corruptEvery = 3;
        line->server.setFaults(faults);

        QStringList shownLines;
        operateSearchWindow([&](WhosDia& dialog) {
            clickButton(dialog, "thoroughScan");
            guitest::waitFor(
                [&] { return lines(dialog).size() == 4 && line->framesReceived("04 41 00 00") == 1; }, 30000);
            clickButton(dialog, "stopScan");
            shownLines = lines(dialog);
        });
        core::network::ScanResults results;
        QCOMPARE(gui::network::runFindConnectedScanners(line->port(), {}, false, false, results), 1);
        QCOMPARE(shownLines, (QStringList{
                                 "--- Thorough Scan Started ---",
                                 "Address 1       SN = 123456       MB   Talvo1",
                                 "Address 2    - Timeout, Not Responding ",
                                 "Address 3    - CRC Error ",
                                 "--- Scan Stopped ---",
                             }));
        QCOMPARE(line->framesReceived("01 41 00 00"), 1);
        QCOMPARE(line->framesReceived("02 41 00 00"), 5);
        QCOMPARE(line->framesReceived("03 41 00 00"), 1);
        QCOMPARE(results.serial[3], 0u);
    }
};

GUITEST_MAIN(WhosDiaThoroughTest)
#include "WhosDiaThoroughTest.moc"
