// The scanner icon's identity read from its own timer, against the simulator
// on a real pseudo-terminal: the read is looked for on the icon's ticks while
// the event loop runs on, the network window's steps pass the icon by until it
// ends, and its outcome is evaluated as the timer's read always was.
#include "gui/network/FlameIcon.h"
#include "gui/services/Intervals.h"
#include "support/FlameIconLine.h"
#include "support/TestClasses.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <optional>

using namespace gui::network;
using core::NoticeAnswer;
using guitest::iconSetup;
using guitest::stepUntil;

namespace {

// The first byte of the function field of an identity read ("01 41 EE 00").
constexpr uint8_t READ_IDENTITY_CODE = 0xEE;

} // namespace

class FlameIconIdentityTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        fixture.emplace();
        auto& table = gui::services::intervals();
        // The test starts the identity timer itself.
        table.iconIdentityRead = 3600000;
        // The question about a delay is asked at the first look after the
        // worker took the request.
        table.iconWatchdogTimeOut = 0;
        table.iconWatchdogQuestion = 0;
        QVERIFY(fixture->line.ready());
        icon.emplace(iconSetup(1), fixture->line.link());
        QVERIFY(stepUntil(
            *icon, [this] { return icon->poll().serialNumber() == 123456 && icon->poll().statusKnown(); }));
        identityTimer = icon->findChild<QTimer*>("identityReadTimer");
        QVERIFY(identityTimer != nullptr);
    }
    void cleanup() {
        icon.reset();
        fixture.reset();
    }

    void aSilentScannersReadLetsTheEventLoopRunOn() {
        QVERIFY(fixture->line.bus.setSilent(1, true));
        startReadFromTheTimer();
        const int stepsBefore = icon->poll().pollStepCount();

        int ticks = 0;
        QTimer repeating;
        connect(&repeating, &QTimer::timeout, [&ticks] { ++ticks; });
        repeating.start(1);
        int passedBy = 0;
        QVERIFY(guitest::waitFor(
            [&] {
                if (!icon->poll().identityReadRunning()) {
                    return true;
                }
                // The network window's tick meanwhile.
                icon->pollStep();
                ++passedBy;
                return false;
            },
            5000));
        repeating.stop();

        // The loop ran between the icon's looks, and no step touched the
        // request in flight.
        QVERIFY(ticks >= 2);
        QVERIFY(passedBy >= 1);
        QCOMPARE(icon->poll().pollStepCount(), stepsBefore);
        QCOMPARE(icon->message().txBuffer[2], READ_IDENTITY_CODE);
        // Silence (the link's short reply, or nothing within the read's
        // limit) is one failed attempt: the timer is started for the next.
        QCOMPARE(icon->poll().identityAttempts(), 1);
        QVERIFY(identityTimer->isActive());
        QCOMPARE(icon->poll().serialNumber(), 123456u);
        QCOMPARE(fixture->notices.shown.size(), std::size_t(1));
    }

    void aGoodReadIsTakenAtOnceAndByTheNextStep() {
        QSignalSpy read(&*icon, &FlameIcon::identityRead);
        startReadFromTheTimer();
        QVERIFY(guitest::waitFor([this] { return !icon->poll().identityReadRunning(); }));
        QCOMPARE(read.count(), 1);
        QCOMPARE(icon->poll().serialNumber(), 123456u);
        QCOMPARE(icon->poll().identityAttempts(), 0);
        QVERIFY(!identityTimer->isActive());
        QVERIFY(!icon->poll().watchdog().armed());

        // The timer's read took the page without evaluating the exchange, so
        // the next step evaluates it as its own too, then polls the status.
        icon->pollStep();
        QCOMPARE(read.count(), 2);
        QCOMPARE(icon->poll().pollKind(), core::network::PollKind::Status);
        QCOMPARE(fixture->notices.shown.size(), std::size_t(1));
    }

private:
    // The identity timer sends its request only while nothing else of the icon
    // is outstanding; here once the operator has chosen to go on after the
    // delay question.
    void startReadFromTheTimer() {
        fixture->notices.answers = {NoticeAnswer::No};
        QVERIFY(guitest::waitFor([this] {
            if (icon->poll().identityReadRunning()) {
                return true;
            }
            // Due at once, unless it is already.
            if (identityTimer->remainingTime() != 0) {
                identityTimer->start(0);
            }
            return false;
        }));
        QCOMPARE(fixture->notices.shown.size(), std::size_t(1));
        QCOMPARE(fixture->notices.captions().front(), QStringLiteral("Communications Error"));
        QCOMPARE(icon->message().txBuffer[2], READ_IDENTITY_CODE);
    }

    std::optional<guitest::FlameIconFixture> fixture;
    std::optional<FlameIcon> icon;
    QTimer* identityTimer = nullptr;
};

GUITEST_MAIN(FlameIconIdentityTest)
#include "FlameIconIdentityTest.moc"
