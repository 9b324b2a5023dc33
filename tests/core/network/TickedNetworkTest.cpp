// The tick's walk over the icons of any owner: which icons have their step,
// which are only named, what is logged, and what happens when an icon or the
// owner goes away during a step.
#include "core/network/TickedNetwork.h"
#include "IconPollFixture.h"
#include "TempFolderTest.h"
#include "core/CalendarTime.h"
#include "core/network/NetworkLogEntry.h"

#include <deque>
#include <set>

namespace {

using namespace iconpolltest;

// Three icons ("Burner 1", "Burner 2", "Burner 3" at addresses 1 to 3) whose
// worker the test plays: every request is answered at once with a status of
// the flame given for the scanner, or fails when the scanner is silent.
class FakeNetwork final : public TickedNetwork {
public:
    explicit FakeNetwork(NetworkLog& log) : m_log(log) {
        for (uint8_t address = 1; address <= 3; ++address) {
            auto& icon = m_icons.emplace_back(std::make_unique<Icon>(
                IconSetup{address, "Burner " + std::to_string(address), "", ICON_BAR}));
            // The message is prepared before the first tick; answer() only replies while the
            // message's pending value is nonzero.
            icon->poll.prepareMessage(icon->message);
        }
    }

    std::size_t iconCount() const override { return m_icons.size(); }
    // Positions are zero-based, unlike addresses: disabling position 1 turns off "Burner 2" at
    // address 2.
    bool iconEnabled(std::size_t position) const override { return !disabled.count(position); }
    const IconPoll& iconPoll(std::size_t position) const override { return m_icons[position]->poll; }
    // Each step records the address, answers the request at once, evaluates the reply and starts
    // the next request. Only after that work does the configured position report IconGone or
    // NetworkGone, so an icon can vanish after it has polled.
    Step pollStep(std::size_t position) override {
        Icon& icon = *m_icons[position];
        stepped.push_back(icon.poll.address());
        answer(icon);
        icon.poll.evaluate(icon.message, now);
        icon.poll.startNextRequest(icon.message, now, {}, [] { return false; });
        if (goneDuringStep == position) {
            return removeDuringStep ? Step::IconGone : Step::NetworkGone;
        }
        return Step::Done;
    }
    void refreshIconConnection(std::size_t position) override { refreshed.push_back(position); }
    void clearFileChange(std::size_t position) override { m_icons[position]->poll.view().clearFileChange(); }
    NetworkLog& log() override { return m_log; }
    bool logCommErrors() const override { return false; }

    std::set<std::size_t> disabled;
    std::set<uint8_t> silent;
    std::set<uint8_t> flameOff;
    std::optional<std::size_t> goneDuringStep;
    bool removeDuringStep = true;
    std::vector<int> stepped;
    std::vector<std::size_t> refreshed;
    // The clock starts one hour past its epoch, and every tick() moves it on by 250ms.
    IconClock::time_point now = IconClock::time_point{} + 1h;

private:
    struct Icon {
        explicit Icon(const IconSetup& setup) : poll(setup) {}
        IconPoll poll;
        CommMessage message;
    };

    void answer(Icon& icon) {
        if (icon.message.pending.load() == 0) {
            return;
        }
        const uint8_t address = icon.poll.address();
        // Clearing pending means each raised request is answered exactly once.
        icon.message.pending.store(0);
        if (silent.count(address)) {
            icon.message.bytesRead.store(0);
            // The status is stored last, with release order, so anything that reads it with
            // acquire order also sees the byte count stored before it.
            icon.message.status.store(core::link::COMM_SHORT_REPLY, std::memory_order_release);
            return;
        }
        // The identity page the icon asks for first names a serial number.
        const Bytes reply =
            icon.poll.pollKind() == PollKind::Identity
                ? identityBytes(address, 123450 + address)
                : statusBytes(address, Reading{.flags = uint8_t(flameOff.count(address) ? 0 : 1),
                                               .reason = uint8_t(flameOff.count(address) ? 2 : 0)});
        // The reply is copied into the front of rxBuffer; the buffer has to be at least as long as
        // the reply.
        std::copy(reply.begin(), reply.end(), icon.message.rxBuffer.begin());
        icon.message.bytesRead.store(static_cast<int32_t>(reply.size()));
        icon.message.status.store(COMM_DONE, std::memory_order_release);
    }

    NetworkLog& m_log;
    std::vector<std::unique_ptr<Icon>> m_icons;
};

class TickedNetworkTest : public TempFolderTest {
protected:
    void SetUp() override {
        log.setEnabled(true);
        // The test stops here unless the log really starts in the test's own folder.
        ASSERT_EQ(log.startOrMove(folder.path() / "Boiler.grf").outcome, LogStart::Started);
    }

    // One tick; the initialisation report it ends with, if any.
    std::optional<core::Notice> tick() {
        tickState.begin();
        // walked keeps the walk's result; it is false once the owner reports NetworkGone.
        walked = tickIcons(tickState, network);
        network.now += 250ms;
        // The log's running state goes to end(), which may return the initialisation report.
        return tickState.end(log.running());
    }

    // The log's entries (the created line left out).
    std::vector<std::string> entries() const {
        const std::deque<std::string>& lines = log.list().lines();
        // Skipping the first line needs the log to hold at least its created line.
        return {lines.begin() + 1, lines.end()};
    }

    // Every log entry carries this fixed time, and entry() builds the expected text with the same
    // time.
    std::tm time = calendarTime(2024, 3, 5, 14, 7, 9);
    NetworkLog log{[this] { return time; }};
    FakeNetwork network{log};
    NetworkTick tickState;
    bool walked = false;
};

std::string entry(int address, const std::string& flameText, const std::string& reason = "") {
    // The flame code is 1 for "Flame On" and 2 for any other text.
    return statusEntryText(address, "Burner " + std::to_string(address), flameText == "Flame On" ? 1 : 2,
                           flameText, reason, calendarTime(2024, 3, 5, 14, 7, 9));
}

TEST_F(TickedNetworkTest, TheFirstTickLogsEveryIconAndLaterTicksOnlyChanges) {
    for (int i = 0; i < 3; ++i) {
        tick();
    }
    // Address 2's flame goes out only after three ticks. The next two ticks add a single entry, so
    // a status that has not changed is not logged again.
    network.flameOff.insert(2);
    tick();
    tick();
    EXPECT_EQ(entries(),
              (std::vector<std::string>{entry(1, "Flame On"), entry(2, "Flame On"), entry(3, "Flame On"),
                                        entry(2, "Flame Off", "Signal Below Minimum")}));
    // Each tick refreshes the connection of the next position.
    EXPECT_EQ(network.refreshed, (std::vector<std::size_t>{0, 1, 2}));
}

TEST_F(TickedNetworkTest, SilentAndDisabledIconsHaveNoStep) {
    network.silent.insert(3);
    network.disabled.insert(1);
    std::optional<core::Notice> report;
    // Up to eight ticks are run until one returns the report. stepped is cleared each time, so
    // only the last tick's steps remain.
    for (int i = 0; i < 8 && !report; ++i) {
        network.stepped.clear();
        report = tick();
    }
    ASSERT_TRUE(report);
    // Only the silent scanner is named, and two spaces follow the full stop.
    EXPECT_EQ(report->text, "Initialization complete.  The following scanners are not responding: Burner 3");
    network.stepped.clear();
    tick();
    // After initialisation only address 1 steps: position 1 (address 2) is disabled, and address 3
    // is silent.
    EXPECT_EQ(network.stepped, (std::vector<int>{1}));
}

TEST_F(TickedNetworkTest, AnIconGoneDuringItsStepIsNotLogged) {
    // Position 0 (address 1) returns IconGone. The walk goes on to addresses 2 and 3 and still
    // counts as walked, but address 1 gets no entry.
    network.goneDuringStep = 0;
    tick();
    EXPECT_TRUE(walked);
    EXPECT_EQ(network.stepped, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(entries(), (std::vector<std::string>{entry(2, "Flame On"), entry(3, "Flame On")}));
}

TEST_F(TickedNetworkTest, AnOwnerGoneDuringAStepEndsTheWalk) {
    // Position 1 (address 2) returns NetworkGone. The walk stops there, so address 3 never steps,
    // only address 1 is logged, and walked is false.
    network.goneDuringStep = 1;
    network.removeDuringStep = false;
    tick();
    EXPECT_FALSE(walked);
    EXPECT_EQ(network.stepped, (std::vector<int>{1, 2}));
    EXPECT_EQ(entries(), (std::vector<std::string>{entry(1, "Flame On")}));
}

} // namespace
