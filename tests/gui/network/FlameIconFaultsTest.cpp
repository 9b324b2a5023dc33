// The scanner icon when the line goes wrong, against the simulator on a real
// pseudo-terminal: short replies up to COMM ERROR and the silent scanner's
// later retry, a CRC error followed by a read failure, two icons on one
// address, an address assignment nobody answers, and an adapter pulled out.
#include "core/protocol/SerialNumber.h"
#include "gui/network/FlameIcon.h"
#include "gui/services/Intervals.h"
#include "support/FlameIconLine.h"
#include "support/TestClasses.h"

#include <QTest>
#include <QThread>

#include <optional>

using namespace gui::network;
using core::NoticeAnswer;
using core::network::FlameState;
using guitest::iconSetup;
using guitest::stepAndWait;
using guitest::stepUntil;

namespace {

// Up and running: the serial has been read, the status is known and no errors are counted.
bool upAndRunning(const FlameIcon& icon) {
    return icon.poll().serialNumber() != 0 && icon.poll().statusKnown() && icon.poll().errorCount() == 0;
}

} // namespace

class FlameIconFaultsTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        fixture.emplace();
        // Notice delays are shortened so that the conflict and no-response notices come within the
        // tests' waits.
        gui::services::intervals().iconConflictNotice = 20;
        gui::services::intervals().iconNoResponseNotice = 50;
        QVERIFY(fixture->line.ready());
    }
    void cleanup() { fixture.reset(); }

    void fiveShortRepliesEndInCommErrorAndTheSilentScannerIsTriedAgain() {
        // The silent-retry timer is shortened, so the extra try below comes within the 3000 ms
        // wait.
        gui::services::intervals().iconSilentRetry = 300;
        FlameIcon icon(iconSetup(1), fixture->line.link());
        QVERIFY(stepUntil(icon, [&] { return upAndRunning(icon); }));
        // From here on every reply comes back short.
        fixture->line.server.setFaults({.shortEvery = 1});
        // The reply to the request already in flight may still be whole.
        QVERIFY(stepUntil(
            icon, [&] { return icon.poll().errorCount() == 1; }, 3));
        // Failures 2 to 4 show TOUT but not yet COMM ERROR; only the fifth shows COMM ERROR.
        for (int failure = 2; failure <= 4; ++failure) {
            stepAndWait(icon);
            QCOMPARE(icon.poll().errorCount(), failure);
            QCOMPARE(icon.poll().view().valueText(), std::string("TOUT"));
            QVERIFY(!icon.poll().view().commErrorShown());
        }
        stepAndWait(icon);
        QCOMPARE(icon.poll().errorCount(), 5);
        QCOMPARE(icon.poll().flameState(), FlameState::CommError);
        QVERIFY(icon.poll().view().commErrorShown());

        // The network window polls it no more; the icon's own timer makes it
        // worth one more try, and a failure puts it back.
        QVERIFY(guitest::waitFor([&] { return icon.poll().errorCount() == 4; }, 3000));
        stepAndWait(icon);
        QCOMPARE(icon.poll().errorCount(), 5);

        // With the faults cleared, the loop steps only after the retry timer has lowered the count
        // below 5, and it waits for a good reply to bring the count to 0.
        fixture->line.server.setFaults({});
        QVERIFY(guitest::waitFor(
            [&] {
                if (icon.poll().errorCount() < 5) {
                    stepAndWait(icon);
                }
                return icon.poll().errorCount() == 0;
            },
            8000));
        QCOMPARE(icon.poll().flameState(), FlameState::On);
        QVERIFY(!icon.poll().view().commErrorShown());
        QCOMPARE(icon.flameStateText(), QStringLiteral("Flame On"));
        QVERIFY(fixture->notices.shown.empty());
    }

    void crcErrorThenReadFailureGiveCrcThenErr() {
        FlameIcon icon(iconSetup(1), fixture->line.link());
        QVERIFY(stepUntil(icon, [&] { return upAndRunning(icon); }));
        // Every reply is corrupted, and within three steps the worker reports a CRC error.
        fixture->line.server.setFaults({.corruptEvery = 1});
        QVERIFY(stepUntil(
            icon, [&] { return icon.message().status.load() == core::link::COMM_CRC_ERROR; }, 3));

        // The next reply never comes, and the adapter goes while the worker
        // waits for it: the read itself fails.
        fixture->line.server.setFaults({.dropEvery = 1});
        // This step shows the CRC status left by the previous exchange.
        icon.pollStep();
        QCOMPARE(icon.poll().errorText(), std::string("CRC"));
        QCOMPARE(icon.flameStateText(), QStringLiteral("CRC"));
        // Waits until the request has gone out, then a little longer, so that the worker is
        // waiting on the read when the adapter goes.
        QVERIFY(guitest::waitFor([&] { return icon.message().pending.load() == 0; }, 3000));
        QThread::msleep(100);
        fixture->line.server.unplug();
        QVERIFY(guitest::waitFor([&] { return icon.message().status.load() != 0; }, 3000));
        QCOMPARE(icon.message().status.load(), core::link::COMM_FAILED);
        // A read failure right after a CRC error shows as CRCERR and counts as the second error.
        icon.pollStep();
        QCOMPARE(icon.poll().errorText(), std::string("CRCERR"));
        QCOMPARE(icon.poll().view().valueText(), std::string("CRCERR"));
        QCOMPARE(icon.poll().errorCount(), 2);
    }

    void twoIconsOnOneAddressGiveTheConflictNoticeOnce() {
        FlameIcon first(iconSetup(1), fixture->line.link());
        FlameIcon second(iconSetup(1, core::network::ICON_BAR, "Boiler 1 again"), fixture->line.link());
        // The second icon on the same address is flagged as a duplicate.
        QVERIFY(guitest::waitFor([&] { return second.message().duplicate.load() == 1; }, 3000));
        // Six rounds 60 ms apart run well past the shortened conflict interval, yet the notice
        // must appear only once.
        for (int i = 0; i < 6; ++i) {
            first.pollStep();
            second.pollStep();
            guitest::waitFor([] { return false; }, 60);
        }
        QCOMPARE(fixture->notices.shown.size(), std::size_t(1));
        const auto& notice = fixture->notices.shown.front();
        QCOMPARE(QString::fromStdString(notice.caption), QStringLiteral("Network Notification"));
        QCOMPARE(QString::fromStdString(notice.text),
                 QStringLiteral("Boiler 1 again at scanner address 1 is trying to use another\n"
                                "flame scanner's address. Each scanner on\nthe network must have "
                                "its own address.\nDelete this icon and then add it with its own "
                                "address\n"));
        QCOMPARE(notice.icon, core::NoticeIcon::Warning);
        QCOMPARE(notice.buttons, core::NoticeButtons::Ok);
        // The duplicate sends nothing: the port's queue holds only the first icon's request.
        QCOMPARE(second.message().queued.load(), 0);
        QCOMPARE(fixture->line.port().queue().count(), 1);
        QVERIFY(stepUntil(first, [&] { return upAndRunning(first); }));
        QVERIFY(!second.poll().statusKnown());
    }

    void anAssignmentNobodyAnswersAsksToRetry() {
        // The no-response notice will be answered with Retry.
        fixture->notices.answers = {NoticeAnswer::Retry};
        FlameIcon icon(iconSetup(9, core::network::ICON_BAR, "New one"), fixture->line.link());
        std::array<uint8_t, 3> packed{};
        // 999999 is packed into the three bytes that the assignment frame carries.
        core::protocol::packSerial(999999, packed);
        icon.startAddressAssignment(packed, QStringLiteral("999999"), false);
        QVERIFY(stepUntil(
            icon, [&] { return !fixture->notices.shown.empty(); }, 8));
        const auto& notice = fixture->notices.shown.front();
        QCOMPARE(QString::fromStdString(notice.caption), QStringLiteral("Network Notification"));
        QCOMPARE(QString::fromStdString(notice.text),
                 QStringLiteral("New one at scanner address 9, serial number 999999\nhas failed to "
                                "respond. Check the serial number and\nnetwork connections then "
                                "retry or cancel this icon.\n"));
        QCOMPARE(notice.buttons, core::NoticeButtons::RetryCancel);
        QCOMPARE(notice.icon, core::NoticeIcon::Warning);
        QVERIFY(!icon.poll().noticeOpen());
        // After Retry the notice is closed and the countdown stands at 3.
        QCOMPARE(icon.poll().assignCountdown(), 3);
        // Retry: the assignment goes out again at the next step.
        QVERIFY(guitest::waitFor([&] { return icon.message().status.load() != 0; }, 3000));
        icon.pollStep();
        // Index 1 holds 0x42, index 2 sub-code 09, index 3 the first packed serial byte and index
        // 6 the address 9, as in the add tests' frames.
        QCOMPARE(icon.message().txBuffer[1], uint8_t(0x42));
        QCOMPARE(icon.message().txBuffer[2], uint8_t(0x09));
        QCOMPARE(icon.message().txBuffer[3], uint8_t(0x99));
        QCOMPARE(icon.message().txBuffer[6], uint8_t(9));
    }

    void unpluggedAdapterShowsTimeOutThenAsksToExit() {
        // Watchdog times are shortened: TOUT after 150 and the question after 400.
        gui::services::intervals().iconWatchdogTimeOut = 150;
        gui::services::intervals().iconWatchdogQuestion = 400;
        int closes = 0;
        gui::network::IconLink link = fixture->line.link();
        // Counts the requests to close the main window instead of closing anything.
        link.closeMainWindow = [&closes] { ++closes; };
        FlameIcon icon(iconSetup(1), link);
        QVERIFY(stepUntil(icon, [&] { return upAndRunning(icon); }));

        fixture->line.server.unplug();
        // Writes to a vanished device fail: the exchange never ends.
        fixture->notices.answers = {NoticeAnswer::No, NoticeAnswer::Yes};
        QVERIFY(guitest::waitFor(
            [&] {
                icon.pollStep();
                return icon.flameStateText() == QStringLiteral("TOUT ");
            },
            3000));
        QCOMPARE(icon.poll().view().flameText(), std::string("TOUT"));
        QCOMPARE(icon.poll().view().colour(), core::network::BarColour::Grey);
        QVERIFY(guitest::waitFor(
            [&] {
                icon.pollStep();
                return fixture->notices.shown.size() == 2;
            },
            5000));
        for (const auto& notice : fixture->notices.shown) {
            QCOMPARE(QString::fromStdString(notice.caption), QStringLiteral("Communications Error"));
            QCOMPARE(notice.buttons, core::NoticeButtons::YesNo);
            QVERIFY(QString::fromStdString(notice.text)
                        .startsWith(QStringLiteral("SPTComm has detected a communication delay.")));
        }
        QVERIFY(guitest::waitFor([&] { return closes == 1; }, 1000));
        // Asked once more after No, and not again after Yes.
        guitest::waitFor(
            [&] {
                icon.pollStep();
                return false;
            },
            600);
        QCOMPARE(fixture->notices.shown.size(), std::size_t(2));
        QCOMPARE(closes, 1);
    }

private:
    std::optional<guitest::FlameIconFixture> fixture;
};

GUITEST_MAIN(FlameIconFaultsTest)
#include "FlameIconFaultsTest.moc"
