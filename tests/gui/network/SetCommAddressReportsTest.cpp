// Set Scanner Address's failure reports over a real pseudo-terminal served by
// the simulator, through a real CommPort and the application's own message: a
// serial number nobody has, a reply with a bad CRC, and an assignment the link
// could not send in time.
#include "gui/network/SetCommAddress.h"

#include "core/link/CommMessage.h"
#include "core/protocol/CommandSet.h"
#include "support/AppTestSupport.h"
#include "support/ScanLine.h"
#include "support/TestClasses.h"

#include <QTest>

using core::NoticeAnswer;
using gui::network::SetCommAddress;
using guitest::clickButton;

class SetCommAddressReportsTest : public QObject, private guitest::AddressFixture {
    Q_OBJECT

private slots:
    void init() { startAddressFixture(); }
    void cleanup() { stopScanFixture(); }

    void aFailedAssignmentIsReported_data() {
        QTest::addColumn<int>("corruptEvery");
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QString>("report");
        QTest::newRow("a serial number nobody has times out")
            << 0 << "999999"
            << "TIMEOUT ERROR - Scanner 999999 is not responding. Please try again.";
        QTest::newRow("a bad reply is a CRC error") << 1 << "712345"
                                                    << "CRC ERROR - Scanner 712345 returned a CRC error";
    }
    void aFailedAssignmentIsReported() {
        QFETCH(int, corruptEvery);
        QFETCH(QString, serial);
        QFETCH(QString, report);
        sim::FaultSettings faults;
        faults.corruptEvery = corruptEvery;
        line->server.setFaults(faults);
        notices->answers = {NoticeAnswer::Ok};
        runAddressWindow([&](SetCommAddress& dialog) {
            typeSerial(dialog, serial);
            clickButton(dialog, "setAddress");
            waitForReport(dialog);
            notices->answers = {NoticeAnswer::No};
            // The serial number is still as typed after a failure: OK asks.
            clickButton(dialog, "okButton");
        });
        QCOMPARE(notices->shown.size(), std::size_t{2});
        checkNotice(notices->shown[0], report);
        QCOMPARE(notices->texts()[1], CONFIRM);
        QVERIFY(!assigned);
    }

    // While another owner holds the line for a restarting scanner the
    // assignment is not sent within its second: it is reported and withdrawn,
    // and does not go out once the line is free again.
    void anAssignmentNotSentInTimeIsACommErrorAndNeverSent() {
        core::link::CommMessage holder;
        line->port().Register(holder, false);
        core::protocol::fillMessage(holder, core::protocol::CommandSet().restoreBluetoothPasscode(4, 2000));
        line->port().submit(holder);
        QVERIFY(guitest::waitFor([&] { return holder.status.load() == core::link::COMM_DONE; }));
        const auto held = std::chrono::steady_clock::now();

        notices->answers = {NoticeAnswer::Ok, NoticeAnswer::No};
        runAddressWindow([&](SetCommAddress& dialog) {
            typeSerial(dialog, "123456");
            clickButton(dialog, "setAddress");
            waitForReport(dialog);
            // Well past the hold.
            QTest::qWait(static_cast<int>(
                std::chrono::duration_cast<std::chrono::milliseconds>(held + std::chrono::milliseconds(2500) -
                                                                      std::chrono::steady_clock::now())
                    .count()));
            clickButton(dialog, "okButton");
        });
        QCOMPARE(notices->texts(), (QStringList{"COMM ERROR", CONFIRM}));
        checkNotice(notices->shown.at(0), "COMM ERROR");
        QVERIFY(!assigned);
        QCOMPARE(line->framesReceived("00 42"), 0);
        QVERIFY(line->bus.settings(1).has_value());
        line->port().withdraw(holder);
        QVERIFY(guitest::waitFor([&] { return holder.queued.load() == 0; }));
    }
};

GUITEST_MAIN(SetCommAddressReportsTest)
#include "SetCommAddressReportsTest.moc"
