// Set Scanner Address's failure reports over a real pseudo-terminal served by
// the simulator, through a real CommPort and the application's own message: a
// serial number nobody has, a reply with a bad CRC, and an assignment the link
// could not send in time.
#include "gui/network/SetCommAddress.h"

#include "core/link/CommMessage.h"
#include "core/protocol/CommandSet.h"
#include "gui/app/Intervals.h"
#include "gui/network/AppMessageSession.h"
#include "support/AppTestSupport.h"
#include "support/GuiTestEnvironment.h"
#include "support/ScanLine.h"
#include "support/ScriptedNotices.h"
#include "support/ScriptedPrompts.h"

#include <QLineEdit>
#include <QTest>

#include <functional>
#include <memory>

using gui::app::Notice;
using gui::app::NoticeAnswer;
using gui::app::NoticeButtons;
using gui::app::NoticeIcon;
using gui::network::SetCommAddress;
using guitest::clickButton;

namespace {

const QString CAPTION = "Address Notice";
const QString CONFIRM = "Do you want to set the address of the scanner serial number you selected?";

void typeSerial(SetCommAddress& dialog, const QString& digits) {
    QTest::keyClicks(dialog.findChild<QLineEdit*>("serialNumber"), digits);
}

} // namespace

class SetCommAddressReportsTest : public QObject, private guitest::ScanFixture {
    Q_OBJECT

private slots:
    void init() {
        startScanFixture();
        QVERIFY(line->ready());
        QVERIFY(line->bus.add({1, 123456, {5, 7}}));
        QVERIFY(line->bus.add({4, 712345, {6, 0}}));
    }
    void cleanup() { stopScanFixture(); }

    void aSerialNumberNobodyHasTimesOut() {
        report("999999", "TIMEOUT ERROR - Scanner 999999 is not responding. Please try again.");
        QVERIFY(!assigned);
    }

    void aBadReplyIsACrcError() {
        sim::FaultSettings faults;
        faults.corruptEvery = 1;
        line->server.setFaults(faults);
        report("712345", "CRC ERROR - Scanner 712345 returned a CRC error");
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
        run([&](SetCommAddress& dialog) {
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

private:
    // Opens the window through the application's set-up, lets `operate` use
    // it, and keeps the assigned flag.
    void run(const std::function<void(SetCommAddress&)>& operate) {
        prompts->dialogs.push_back([&](QDialog& shown) {
            auto& dialog = dynamic_cast<SetCommAddress&>(shown);
            dialog.show();
            operate(dialog);
            guitest::waitFor([&] { return !dialog.isVisible(); });
            return dialog.result();
        });
        assigned = gui::network::runSetScannerAddress(line->port());
        QCOMPARE(prompts->dialogNames, QStringList{"SetCommAddress"});
        QVERIFY(!gui::network::AppMessageSession::active());
        QCOMPARE(notices->unanswered, 0);
    }

    void report(const QString& serial, const QString& text) {
        notices->answers = {NoticeAnswer::Ok};
        run([&](SetCommAddress& dialog) {
            typeSerial(dialog, serial);
            clickButton(dialog, "setAddress");
            waitForReport(dialog);
            notices->answers = {NoticeAnswer::No};
            // The serial number is still as typed after a failure: OK asks.
            clickButton(dialog, "okButton");
        });
        QCOMPARE(notices->shown.size(), std::size_t{2});
        checkNotice(notices->shown[0], text);
        QCOMPARE(notices->shown[1].text, CONFIRM);
    }

    void waitForReport(SetCommAddress& dialog) {
        guitest::waitFor([&] { return !dialog.sending(); });
    }

    static void checkNotice(const Notice& notice, const QString& text, NoticeIcon icon = NoticeIcon::None) {
        QCOMPARE(notice.caption, CAPTION);
        QCOMPARE(notice.text, text);
        QCOMPARE(notice.icon, icon);
        QCOMPARE(notice.buttons, NoticeButtons::Ok);
    }

    bool assigned = false;
};

QTEST_MAIN(SetCommAddressReportsTest)
#include "SetCommAddressReportsTest.moc"
