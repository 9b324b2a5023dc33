// Set Scanner Address over a real pseudo-terminal served by the simulator,
// through a real CommPort and the application's own message: the serial-number
// check, an assignment the scanner takes (it then answers at its new address),
// the OK question and the address control.
#include "gui/network/SetCommAddress.h"

#include "support/AppTestSupport.h"
#include "support/ScanLine.h"
#include "support/TestClasses.h"

#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

using core::NoticeAnswer;
using core::NoticeButtons;
using core::NoticeIcon;
using gui::network::SetCommAddress;
using guitest::buttonEnabled;
using guitest::clickButton;

namespace {

// Precondition: the dialog must own a QSpinBox named "address", because the findChild result is
// dereferenced with no check.
QSpinBox& addressControl(SetCommAddress& dialog) {
    return *dialog.findChild<QSpinBox*>("address");
}

} // namespace

// Qt Test calls init before and cleanup after every test function, so each case opens the dialog
// on its own freshly started address fixture.
class SetCommAddressTest : public QObject, private guitest::AddressFixture {
    Q_OBJECT

private slots:
    void init() { startAddressFixture(); }
    void cleanup() { stopScanFixture(); }

    // Five digits are one short of the six the dialog demands, and the refusal comes before
    // anything reaches the port, so the simulator never receives a frame starting 00 42.
    void fiveDigitsAreRefusedAndNothingIsSent() {
        // The scripted notices take their answers in order: Ok dismisses the warning, then No
        // answers the close question so the dialog shuts.
        notices->answers = {NoticeAnswer::Ok, NoticeAnswer::No};
        bool opening = false;
        runAddressWindow([&](SetCommAddress& dialog) {
            // Sampled before any typing: the title, address 1, an empty serial field without its
            // modified mark, and the port queue's priority flag raised while the window is open.
            opening = dialog.windowTitle() == "Set Scanner Address" && addressControl(dialog).value() == 1 &&
                      serialField(dialog).text().isEmpty() && !serialField(dialog).isModified() &&
                      line->port().queue().priorityFlag();
            typeSerial(dialog, "12345");
            clickButton(dialog, "setAddress");
            // The serial number is still as typed, so OK asks; No closes.
            clickButton(dialog, "okButton");
        });
        QVERIFY(opening);
        QCOMPARE(notices->shown.size(), std::size_t{2});
        // The first notice is the length warning with the warning icon, not a failure report from
        // the link.
        checkNotice(notices->shown[0], "Please enter all 6 serial numbers", NoticeIcon::Warning);
        QCOMPARE(notices->captions()[1], CAPTION);
        QCOMPARE(notices->texts()[1], CONFIRM);
        // The second notice is the close question, shown with Yes and No buttons.
        QCOMPARE(notices->shown[1].buttons, NoticeButtons::YesNo);
        QVERIFY(!assigned);
        QCOMPARE(line->framesReceived("00 42"), 0);
    }

    // Serial 123456 is the scanner the simulator holds at address 1, as the checks below show when
    // it leaves 1 for 5.
    void theScannerWithTheSerialNumberTakesTheAddress() {
        notices->answers = {NoticeAnswer::Ok};
        bool sendingShown = false, markCleared = false;
        runAddressWindow([&](SetCommAddress& dialog) {
            addressControl(dialog).setValue(5);
            typeSerial(dialog, "123456");
            clickButton(dialog, "setAddress");
            // Read at once after the click, while the assignment is still in flight: the report
            // timer runs and both buttons are disabled.
            sendingShown = dialog.findChild<QTimer*>("addressReportTimer")->isActive() &&
                           !buttonEnabled(dialog, "setAddress") && !buttonEnabled(dialog, "okButton");
            waitForReport(dialog);
            // Once the report is in, the serial field's modified mark is cleared and Set is
            // enabled again, which is why the final OK closes without asking.
            markCleared = !serialField(dialog).isModified() && buttonEnabled(dialog, "setAddress");
            guitest::savePicture(dialog, "setcommaddress.png");
            // Nothing typed since: OK closes without asking.
            clickButton(dialog, "okButton");
        });
        QVERIFY(sendingShown);
        QVERIFY(markCleared);
        QCOMPARE(notices->shown.size(), std::size_t{1});
        checkNotice(notices->shown[0], "Scanner 123456 is now programmed for address 5");
        QVERIFY(assigned);
        // Exactly one assignment frame arrives, carrying the serial digits as 12 34 56 and the new
        // address as its last byte 05.
        QCOMPARE(line->framesReceived("00 42 09 12 34 56 05"), 1);
        // The move is checked on the simulated bus: nothing is left at 1, settings at 5 carry
        // serial 123456, and a status record answers there.
        QVERIFY(!line->bus.settings(1).has_value());
        const auto moved = line->bus.settings(5);
        QVERIFY(moved.has_value());
        QCOMPARE(moved->serialNumber(), 123456u);
        QVERIFY(line->bus.statusRecord(5).has_value());
        // After the dialog has closed, no message is left in the port's queue.
        QCOMPARE(line->port().queue().count(), 0);
    }

    // Pressing OK while a typed serial is pending asks first, and Yes makes it run the assignment
    // instead of closing, so the dialog is still visible right after the click.
    void okWithATypedSerialNumberAsksAndSetsTheAddress() {
        // Yes answers the close question and Ok dismisses the success report, in that order.
        notices->answers = {NoticeAnswer::Yes, NoticeAnswer::Ok};
        bool stillOpen = false;
        runAddressWindow([&](SetCommAddress& dialog) {
            addressControl(dialog).setValue(9);
            typeSerial(dialog, "712345");
            clickButton(dialog, "okButton");
            stillOpen = dialog.isVisible();
            waitForReport(dialog);
            clickButton(dialog, "okButton");
        });
        QVERIFY(stillOpen);
        QCOMPARE(notices->texts(), (QStringList{CONFIRM, "Scanner 712345 is now programmed for address 9"}));
        QVERIFY(assigned);
        QVERIFY(line->bus.settings(9).has_value());
        // The scanner with serial 712345 is gone from address 4 once it takes address 9.
        QVERIFY(!line->bus.settings(4).has_value());
    }

    // Stepping the address from 1 to 2 empties a half-typed serial and clears its mark, so OK then
    // closes with no question and no notice.
    void movingTheAddressEmptiesTheSerialNumber() {
        bool emptied = false;
        runAddressWindow([&](SetCommAddress& dialog) {
            typeSerial(dialog, "7123");
            addressControl(dialog).stepUp();
            emptied = serialField(dialog).text().isEmpty() && !serialField(dialog).isModified() &&
                      addressControl(dialog).value() == 2;
            clickButton(dialog, "okButton");
        });
        QVERIFY(emptied);
        QVERIFY(notices->shown.empty());
    }
};

GUITEST_MAIN(SetCommAddressTest)
#include "SetCommAddressTest.moc"
