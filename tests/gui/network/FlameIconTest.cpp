// The scanner icon widget against the simulator on a real pseudo-terminal:
// flame on and off and a critical fault as the scanner reports them, the
// three styles as drawn, the notifications to the network window, the data
// windows it feeds, the address assignment by serial number, and the
// retirement of its message when it goes.
#include "gui/network/FlameIcon.h"
#include "core/protocol/SerialNumber.h"
#include "support/FlameIconLine.h"
#include "support/TestClasses.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <optional>

using namespace gui::network;
using core::network::BarColour;
using core::network::DataWindow;
using core::network::FlameState;
using core::network::IconPicture;
using guitest::iconSetup;
using guitest::stepUntil;

namespace {

// Reads one pixel of a grabbed image as a QColor, so each colour check below compares against an
// exact RGB value at a point given in the icon's own coordinates.
QColor pixelAt(const QImage& image, QPoint point) {
    return image.pixelColor(point);
}

} // namespace

// Each test builds a fresh fixture in init and drops it in cleanup, so simulator changes such as
// silence, flame, fault words and added scanners never carry over. Icons are locals of each test,
// so they are gone before cleanup resets the fixture they talk through.
class FlameIconTest : public QObject {
    Q_OBJECT

private slots:
    // A line that is not ready fails the test here, before any icon is built on it.
    void init() {
        fixture.emplace();
        QVERIFY(fixture->line.ready());
    }
    void cleanup() { fixture.reset(); }

    void flameOnAndOffFollowTheScanner() {
        FlameIcon icon(iconSetup(1, core::network::ICON_BAR), fixture->line.link());
        // stepUntil keeps calling the icon's poll step until the predicate holds; a non-zero
        // serial together with a known status means the identity read and the first status poll
        // have both been answered.
        QVERIFY(
            stepUntil(icon, [&] { return icon.poll().serialNumber() != 0 && icon.poll().statusKnown(); }));
        QCOMPARE(icon.poll().flameState(), FlameState::On);
        QCOMPARE(icon.flameStateText(), QStringLiteral("Flame On"));
        QCOMPARE(icon.poll().view().colour(), BarColour::Green);
        QCOMPARE(icon.serialText(), QStringLiteral("123456"));
        // The title joins the model name and the serial read from the scanner, with " - " between
        // them.
        QCOMPARE(icon.poll().identity()->iconTitle(), std::string("Talvo1 - 123456"));
        // The first file shown is a change for the log; the window clears it.
        QVERIFY(icon.poll().view().fileChanged());
        QCOMPARE(icon.poll().view().shownFileLetter(), 'A');
        icon.clearFileChange();
        QVERIFY(!icon.poll().view().fileChanged());

        // Only the simulated scanner changes here; the icon learns of it through its own poll
        // steps, which is why the check runs under stepUntil.
        fixture->line.bus.setFlame(1, false);
        QVERIFY(stepUntil(icon, [&] { return icon.poll().flameState() == FlameState::Off; }));
        QCOMPARE(icon.flameStateText(), QStringLiteral("Flame Off"));
        QCOMPARE(icon.poll().view().colour(), BarColour::Red);
        // Flame off is a state the scanner reports, not a failed exchange, so the error count
        // stays at zero.
        QCOMPARE(icon.poll().errorCount(), 0);

        // Switching the flame back on checks that the transition works in both directions.
        fixture->line.bus.setFlame(1, true);
        QVERIFY(stepUntil(icon, [&] { return icon.poll().flameState() == FlameState::On; }));
    }

    void iconCarriesOnWhenThePortIsOpenedAnew() {
        FlameIcon icon(iconSetup(1, core::network::ICON_BAR), fixture->line.currentLink());
        QVERIFY(stepUntil(icon, [&] { return icon.poll().statusKnown(); }));
        // After the first exchanges the icon's message sits in the port's queue, so its queued
        // counter is non-zero.
        QVERIFY(icon.message().queued.load() != 0);

        // The old port let go of the message as it closed; the new one knows
        // nothing of it until the icon's next step.
        QVERIFY(fixture->line.reopen());
        // Reopening the port dropped the message, and its queued counter reads 0 until the icon
        // steps again.
        QCOMPARE(icon.message().queued.load(), 0);
        fixture->line.bus.setFlame(1, false);
        QVERIFY(stepUntil(icon, [&] { return icon.poll().flameState() == FlameState::Off; }));
        QVERIFY(icon.message().queued.load() != 0);
        // The next step queues the message on the new port exactly once, with no duplicate left
        // over from the old port.
        QCOMPARE(fixture->line.port().queue().count(), 1);
        // Reopening the port is not counted as a communication error.
        QCOMPARE(icon.poll().errorCount(), 0);
    }

    void criticalFaultShowsFaultAndItsPicture() {
        FlameIcon icon(iconSetup(1, core::network::ICON_PICTURE), fixture->line.link());
        QVERIFY(stepUntil(icon, [&] { return icon.poll().flameState() == FlameState::On; }));
        // Any frame in the Flame1 to Flame4 range passes; the test does not pin which one is
        // showing at that moment.
        QCOMPARE(icon.poll().view().picture() >= IconPicture::Flame1 &&
                     icon.poll().view().picture() <= IconPicture::Flame4,
                 true);
        // The simulator reports this fault word for address 1, and the icon must turn it into the
        // CriticalFault state, its picture, the "Fault" text and the reason text.
        fixture->line.bus.setFaultWord(1, 0x80);
        QVERIFY(stepUntil(icon, [&] { return icon.poll().flameState() == FlameState::CriticalFault; }));
        QCOMPARE(icon.poll().view().picture(), IconPicture::CriticalFault);
        QCOMPARE(icon.flameStateText(), QStringLiteral("Fault"));
        QVERIFY(icon.poll().status().criticalFault());
        QCOMPARE(icon.reasonText(), QStringLiteral("Critical Scanner Fault"));
    }

    void threeStylesAreDrawnInTheirColours() {
        // A second scanner is added at address 2 so that the strip icon, set up for address 2, has
        // a scanner to answer it.
        fixture->line.bus.add({2, 234567, {5, 7}});
        QWidget window;
        window.resize(390, 260);
        window.setStyleSheet(QStringLiteral("background: #1e2a38"));
        // All three icons are children of one window, which is what the optional screenshot at the
        // end grabs.
        FlameIcon bar(iconSetup(1, core::network::ICON_BAR), fixture->line.link(), &window);
        FlameIcon picture(iconSetup(4, core::network::ICON_PICTURE, "Burner 4"), fixture->line.link(),
                          &window);
        FlameIcon strip(iconSetup(2, core::network::ICON_STRIP, "Strip 2"), fixture->line.link(), &window);
        // The icons are placed side by side across the 390-pixel-wide window, so none of them
        // overlaps another.
        bar.move(10, 10);
        picture.move(134, 10);
        strip.move(264, 10);
        strip.setIconColour(0x00C08040);
        window.show();
        // Each icon is stepped until it has its identity and its status, then stepped once more
        // and waited on before anything is grabbed.
        for (FlameIcon* icon : {&bar, &picture, &strip}) {
            QVERIFY(stepUntil(
                *icon, [icon] { return icon->poll().serialNumber() != 0 && icon->poll().statusKnown(); }));
            guitest::stepAndWait(*icon);
        }

        const QImage image = bar.grab().toImage();
        // Pixel positions below are measured from this caption offset, which comes from the icon's
        // height minus 222.
        const int caption = bar.height() - 222;
        // The flame field in green, and the bar green from its foot.
        QCOMPARE(pixelAt(image, {3, caption + 18}), QColor(0, 170, 48));
        QCOMPARE(pixelAt(image, {34, caption + 55 + 158}), QColor(0, 170, 48));
        QCOMPARE(bar.poll().view().temperature().text, std::string("25 C  (77 F)"));
        QCOMPARE(picture.windowTitle(), QStringLiteral("Burner 4"));
        QCOMPARE(strip.poll().view().stripCaption().text, std::string(" Flame On "));
        // After these steps the strip holds at least two entries.
        QVERIFY(strip.poll().view().strip().count() >= 2);
        const QImage stripImage = strip.grab().toImage();
        // The caption in the record's colour (0x00BBGGRR), the flame text on red.
        QCOMPARE(pixelAt(stripImage, {strip.width() - 3, 3}), QColor(0x40, 0x80, 0xC0));
        QCOMPARE(pixelAt(stripImage, {9, stripImage.height() - 15}), QColor(255, 0, 0));

        // The screenshot is saved only when the environment variable is set; a save that fails
        // then fails the test.
        if (const QByteArray path = qgetenv("SPT_ICON_SCREENSHOT"); !path.isEmpty()) {
            QVERIFY(window.grab().save(QString::fromLocal8Bit(path)));
        }
    }

    void clicksAndMovesNotifyTheNetworkWindow() {
        QWidget window;
        window.resize(300, 300);
        // A default-constructed IconLink is used and the icon is never stepped, so only its mouse
        // handling is under test.
        FlameIcon icon(iconSetup(7, core::network::ICON_BAR), gui::network::IconLink{}, &window);
        window.show();
        QSignalSpy scannerMenu(&icon, &FlameIcon::scannerMenuRequested);
        QSignalSpy messagesMenu(&icon, &FlameIcon::scannerMessagesMenuRequested);
        QSignalSpy temperatureMenu(&icon, &FlameIcon::temperatureMenuRequested);
        QSignalSpy moved(&icon, &FlameIcon::iconMoved);
        const int caption = icon.height() - 222;

        struct Click {
            int clientY;
            QSignalSpy* expected;
        };
        // Offsets are measured from the caption offset: 4 raises the temperature menu, 15 the
        // messages menu and 60 the scanner menu, while 9, 10 and 26 sit between those bands and
        // must raise nothing.
        const Click clicks[] = {{4, &temperatureMenu}, {9, nullptr},  {10, nullptr},
                                {15, &messagesMenu},   {26, nullptr}, {60, &scannerMenu}};
        for (const Click& click : clicks) {
            // Spies are cleared on every row, so each count covers only the clicks made for that
            // row.
            for (QSignalSpy* spy : {&scannerMenu, &messagesMenu, &temperatureMenu}) {
                spy->clear();
            }
            QTest::mouseClick(&icon, Qt::RightButton, {}, QPoint(30, caption + click.clientY));
            // A right click and a left double click at the same point must both emit the same menu
            // signal, which is why 2 is expected.
            QTest::mouseDClick(&icon, Qt::LeftButton, {}, QPoint(30, caption + click.clientY));
            for (QSignalSpy* spy : {&scannerMenu, &messagesMenu, &temperatureMenu}) {
                QCOMPARE(spy->count(), spy == click.expected ? 2 : 0);
                if (spy == click.expected) {
                    // Each menu signal carries the icon's address, here 7, as its first argument.
                    QCOMPARE(spy->at(0).at(0).toInt(), 7);
                }
            }
        }

        moved.clear();
        const QPoint before = icon.pos();
        // Press, move by (40, 30), release: the icon must end up offset by exactly the mouse's
        // travel.
        QTest::mousePress(&icon, Qt::LeftButton, {}, QPoint(20, caption / 2));
        QTest::mouseMove(&icon, QPoint(60, caption / 2 + 30));
        QTest::mouseRelease(&icon, Qt::LeftButton, {}, QPoint(60, caption / 2 + 30));
        QCOMPARE(icon.pos(), before + QPoint(40, 30));
        // At least one iconMoved is required, and more than one emission during the drag is
        // allowed; the last one carries address 7.
        QVERIFY(moved.count() >= 1);
        QCOMPARE(moved.last().at(0).toInt(), 7);
    }

    void dataWindowsAreCreatedFedAndClosed() {
        std::vector<std::pair<DataWindow, QWidget*>> created;
        FlameIcon::setDataWindowFactory([&created](FlameIcon&, DataWindow kind) {
            auto* window = new QWidget;
            created.emplace_back(kind, window);
            return window;
        });
        {
            FlameIcon icon(iconSetup(4, core::network::ICON_BAR, "Burner 4"), fixture->line.link());
            QSignalSpy updates(&icon, &FlameIcon::dataUpdated);
            QVERIFY(stepUntil(icon,
                              [&] { return icon.poll().serialNumber() != 0 && icon.poll().statusKnown(); }));
            icon.openWindow(DataWindow::Spectrum);
            // Opening the spectrum window starts the data poll, which ends once file data has
            // arrived.
            QVERIFY(stepUntil(icon, [&] { return icon.poll().fileData().has_value(); }));
            QWidget* spectrum = icon.dataWindow(DataWindow::Spectrum);
            QVERIFY(spectrum != nullptr);
            // The title holds the icon's name plus the model, serial and firmware that the scanner
            // at address 4 reported.
            QCOMPARE(spectrum->windowTitle(),
                     QStringLiteral("Flame Frequency - Burner 4   S/N: Talvo3+ - 712345  FW: 6.0"));
            QVERIFY(updates.count() >= 1);
            // A model 3+ scanner's scale starts at -66 dB.
            QCOMPARE(icon.poll().view().lowerEndDb(), -66);

            // Showing file E is what brings up the detailed status window.
            icon.showFile('E');
            QVERIFY(stepUntil(icon, [&] { return icon.dataWindow(DataWindow::DetailedStatus) != nullptr; }));
            QCOMPARE(icon.dataWindow(DataWindow::DetailedStatus)->windowTitle(),
                     QStringLiteral("Detailed Status - Burner 4"));

            const QPointer<QWidget> closing(spectrum);
            icon.dataWindowClosed(DataWindow::Spectrum);
            icon.dataWindowClosed(DataWindow::DetailedStatus);
            guitest::stepAndWait(icon);
            QVERIFY(icon.dataWindow(DataWindow::Spectrum) == nullptr);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(closing.isNull());
            // With both windows closed, no file letter is being viewed any more.
            QCOMPARE(icon.poll().viewedLetter(), '\0');
            QVERIFY(
                stepUntil(icon, [&] { return icon.poll().pollKind() == core::network::PollKind::Status; }));
        }
        FlameIcon::setDataWindowFactory({});
        // Exactly two windows were made: one for Spectrum and one for DetailedStatus.
        QCOMPARE(created.size(), std::size_t(2));
    }

    // However a data window goes (the operator closes it, or the command made
    // none), the icon goes back to the short status poll.
    void iconsLeaveTheDataPollWithTheirWindows() {
        // Only Spectrum gets a widget; for every other kind the factory returns nullptr, which is
        // the "command made none" case.
        FlameIcon::setDataWindowFactory([](FlameIcon&, DataWindow kind) -> QWidget* {
            return kind == DataWindow::Spectrum ? new QWidget : nullptr;
        });
        {
            FlameIcon icon(iconSetup(4, core::network::ICON_BAR, "Burner 4"), fixture->line.link());
            const auto statusPoll = [&] { return icon.poll().pollKind() == core::network::PollKind::Status; };
            QVERIFY(stepUntil(icon,
                              [&] { return icon.poll().serialNumber() != 0 && icon.poll().statusKnown(); }));
            icon.openWindow(DataWindow::Spectrum);
            QVERIFY(stepUntil(icon, [&] { return icon.dataWindow(DataWindow::Spectrum) != nullptr; }));
            // While the spectrum window is open, the icon is on the data poll, not the status
            // poll.
            QVERIFY(!statusPoll());
            // The widget is closed directly, not through dataWindowClosed, and the icon must still
            // notice and leave the data poll.
            icon.dataWindow(DataWindow::Spectrum)->close();
            QVERIFY(stepUntil(icon, statusPoll));
            QVERIFY(!icon.poll().windowWanted(DataWindow::Spectrum));

            icon.openWindow(DataWindow::FlameSignal);
            icon.showFile('E');
            // The factory gives these kinds no window, so the icon must drop its wish for both of
            // them.
            QVERIFY(stepUntil(icon, [&] {
                return !icon.poll().windowWanted(DataWindow::FlameSignal) &&
                       !icon.poll().windowWanted(DataWindow::DetailedStatus);
            }));
            QVERIFY(stepUntil(icon, statusPoll));
            QCOMPARE(icon.poll().viewedLetter(), '\0');
        }
        FlameIcon::setDataWindowFactory({});
    }

    void addingBySerialNumberMovesTheScannerToTheIconsAddress() {
        fixture->line.bus.add({3, 345678, {5, 7}});
        FlameIcon icon(iconSetup(9, core::network::ICON_BAR, "New one"), fixture->line.link());
        // packSerial fills the three bytes that startAddressAssignment takes to find the scanner
        // by serial.
        std::array<uint8_t, 3> packed{};
        core::protocol::packSerial(345678, packed);
        icon.startAddressAssignment(packed, QStringLiteral("345678"), false);
        // The icon must end up talking at address 9 to the scanner with serial 345678, which was
        // added at address 3.
        QVERIFY(stepUntil(icon,
                          [&] { return icon.poll().serialNumber() == 345678 && icon.poll().statusKnown(); }));
        const auto scanners = fixture->line.bus.scanners();
        // The simulator's scanner list is searched by serial to see which address the scanner now
        // has.
        const auto moved =
            std::find_if(scanners.begin(), scanners.end(), [](const auto& s) { return s.serial == 345678; });
        QVERIFY(moved != scanners.end());
        QCOMPARE(int(moved->address), 9);
        QCOMPARE(icon.poll().errorCount(), 0);
        QCOMPARE(icon.poll().flameState(), FlameState::On);
        // The whole move goes through without a single notice to the operator.
        QVERIFY(fixture->notices.shown.empty());
    }

    void destructionWithdrawsTheMessageFromTheQueue() {
        auto icon = std::make_unique<FlameIcon>(iconSetup(1, core::network::ICON_BAR), fixture->line.link());
        // Only the icon's own message is in the queue, so a count of 1 means it has been queued.
        QVERIFY(guitest::waitFor([&] { return fixture->line.port().queue().count() == 1; }));
        const auto* message = &icon->message();
        QCOMPARE(message->queued.load(), 1);
        icon.reset();
        QVERIFY(guitest::waitFor([&] { return fixture->line.port().queue().count() == 0; }));
        // When no exchange is running, destruction takes the message out of the queue outright;
        // nothing is left retired for the port to free.
        QCOMPARE(fixture->line.port().queue().retiredCount(), 0);
    }

    void destructionDuringAnExchangeLeavesTheMessageToThePort() {
        // The worker waits a second for each of a silent scanner's replies.
        QVERIFY(fixture->line.bus.setSilent(1, true));
        auto icon = std::make_unique<FlameIcon>(iconSetup(1, core::network::ICON_BAR), fixture->line.link());
        const core::link::CommMessage& message = icon->message();
        // The test waits for this combination of the message's counters and status before
        // destroying the icon.
        QVERIFY(guitest::waitFor([&] {
            return message.queued.load() == 1 && message.pending.load() == 0 &&
                   message.status.load() == core::link::COMM_NONE;
        }));
        const core::link::CommPort& port = fixture->line.port();
        // A change in the port's total error count later shows that the worker has finished the
        // silent exchange.
        const uint32_t failedBefore = port.state().totalErrors.load();

        icon.reset();
        // The destructor did not wait: the port still keeps the message for
        // the worker, unless the worker has finished with it meanwhile.
        const int kept = port.queue().retiredCount();
        const bool finished = port.state().totalErrors.load() != failedBefore;
        // Either the port still holds the message as retired, or the worker has already finished
        // with it; both outcomes of this race are accepted.
        QVERIFY(kept == 1 || finished);
        // Freed once the worker has let go of it.
        QVERIFY(guitest::waitFor([&] { return port.queue().retiredCount() == 0; }));
        // Once the retired message is freed, the queue is empty as well.
        QCOMPARE(port.queue().count(), 0);
    }

private:
    std::optional<guitest::FlameIconFixture> fixture;
};

GUITEST_MAIN(FlameIconTest)
#include "FlameIconTest.moc"
