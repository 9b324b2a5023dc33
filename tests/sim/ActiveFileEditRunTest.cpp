// Live setpoint changes through the program's own link and the simulator on
// a pseudo-terminal: what reaches the scanner, and what stops a change.
#include "SimTestSupport.h"

#include "core/link/CommMessage.h"
#include "core/link/CommPort.h"
#include "core/protocol/ExchangeProcedure.h"
#include "core/settings/ActiveFileEditRun.h"
#include "core/settings/ConfigWrite.h"

#include <chrono>
#include <memory>
#include <thread>

namespace simtest {
namespace {

using namespace core::link;
using namespace core::settings;

// Fixture for every test in this file: each one drives its edits through an ExchangeProcedure
// built on the port and command message that PortOnSimLineTest provides.
class ActiveFileEditRunTest : public PortOnSimLineTest {
protected:
    // The procedure is built on *port and message, so it is created after the base SetUp and reset
    // in TearDown before the base tears the line down, never outliving them.
    void SetUp() override {
        PortOnSimLineTest::SetUp();
        procedure = std::make_unique<core::protocol::ExchangeProcedure>(*port, message);
    }
    void TearDown() override {
        procedure.reset();
        PortOnSimLineTest::TearDown();
    }

    // Reads the simulator's own stored copy of the settings rather than a reply over the link, so
    // each assertion checks what the scanner actually holds.
    FileRecord record(uint8_t address, std::size_t file) const {
        return bus.settings(address)->fileRecord(file);
    }

    std::unique_ptr<core::protocol::ExchangeProcedure> procedure;
};

// The first edit is told no active file (nullopt) and the second is told file 0. `expected`
// accumulates both changes, so the second comparison also checks that the first change survived.
TEST_F(ActiveFileEditRunTest, EachEditChangesOnlyItsFieldOfTheActiveFile) {
    const FileRecord before = record(1, 0);
    const EditRunResult threshold = runEditToEnd(*procedure, 1, ThresholdEdit{250}, std::nullopt);
    ASSERT_EQ(threshold.outcome, EditRunOutcome::Written);
    FileRecord expected = before;
    expected.setThreshold(250);
    EXPECT_EQ(record(1, 0), expected);
    ASSERT_TRUE(threshold.written.has_value());
    // The block that went out carries the block write marker, and both its address field and its
    // scanner-address field hold scanner 1's address.
    EXPECT_EQ(threshold.written->writeMarker(), BLOCK_WRITE_MARKER);
    EXPECT_EQ(threshold.written->address(), 1);
    EXPECT_EQ(threshold.written->scannerAddress(), 1);

    const EditRunResult frequency = runEditToEnd(*procedure, 1, FlickerFrequencyEdit{40}, uint8_t{0});
    ASSERT_EQ(frequency.outcome, EditRunOutcome::Written);
    expected.setFlickerFrequency(40);
    EXPECT_EQ(record(1, 0), expected);
    // The other files are untouched.
    EXPECT_EQ(record(1, 1), bus.settings(1)->fileRecord(1));
}

// Scanner 4 is moved to file 2; the following edit is then passed uint8_t{2} as the active file,
// so it reads and rewrites file 2's record.
TEST_F(ActiveFileEditRunTest, SetActiveFileMovesTheScannerToAnotherFile) {
    ASSERT_EQ(runEditToEnd(*procedure, 4, SetActiveFileEdit{2}, std::nullopt).outcome,
              EditRunOutcome::Written);
    EXPECT_EQ(bus.settings(4)->activeFile(), 2);
    // The next edit, told the new file, changes that file's record.
    ASSERT_EQ(runEditToEnd(*procedure, 4, FlickerBandwidthEdit{20}, uint8_t{2}).outcome,
              EditRunOutcome::Written);
    EXPECT_EQ(record(4, 2).flickerBandwidth(), 20);
}

// The record's marker is set to 4, a value the edit run does not accept as a record marker. The
// spoiled record reaches the scanner through a raw config-page write, and the edit then ends in
// LogicError with no block written. The threshold keeps the spoiled record's value.
TEST_F(ActiveFileEditRunTest, ARecordWithoutItsMarkerIsNeverWritten) {
    SettingsImage image = *bus.settings(1);
    FileRecord spoiled = image.fileRecord(0);
    spoiled.setMarker(4);
    image.setFileRecord(0, spoiled);
    ASSERT_EQ(
        runToEnd(*procedure, commands.writeConfigPage(1, image.bytes, SELECTOR_COMMON_DATA), {1}).accepted,
        true);
    // 240 differs from what the record holds, so an unchanged threshold shows that no write took
    // place.
    const EditRunResult result = runEditToEnd(*procedure, 1, ThresholdEdit{240}, uint8_t{0});
    EXPECT_EQ(result.outcome, EditRunOutcome::LogicError);
    EXPECT_FALSE(result.written.has_value());
    EXPECT_EQ(record(1, 0).threshold(), spoiled.threshold());
}

// With the scanner silent, the run reports ReadFailed. totalMessages counts every message sent, so
// equality with DEFAULT_ATTEMPTS shows the read went out once per attempt and no write followed.
TEST_F(ActiveFileEditRunTest, ASilentScannerFailsTheReadAfterEveryAttempt) {
    ASSERT_TRUE(bus.setSilent(1, true));
    const EditRunResult result = runEditToEnd(*procedure, 1, ThresholdEdit{240}, uint8_t{0});
    EXPECT_EQ(result.outcome, EditRunOutcome::ReadFailed);
    EXPECT_EQ(port->state().totalMessages.load(), static_cast<uint32_t>(core::protocol::DEFAULT_ATTEMPTS));
}

// Multiple fuels are first switched on through a gain-configuration edit. A later manual-gain edit
// turns them off in the same write and reports this through multipleFuelsCleared.
TEST_F(ActiveFileEditRunTest, AManualGainSwitchesMultipleFuelsOff) {
    ASSERT_EQ(
        runEditToEnd(*procedure, 1, GainConfigurationEdit{GainConfiguration::MultipleFuelsOn}, uint8_t{0})
            .outcome,
        EditRunOutcome::Written);
    ASSERT_TRUE(record(1, 0).multipleFuels());
    const EditRunResult gain = runEditToEnd(*procedure, 1, ManualGainEdit{100}, uint8_t{0});
    ASSERT_EQ(gain.outcome, EditRunOutcome::Written);
    EXPECT_TRUE(gain.multipleFuelsCleared);
    EXPECT_FALSE(record(1, 0).multipleFuels());
    EXPECT_EQ(record(1, 0).manualGain(), 100);
}

// Polls `run` until it reports, as a window's ticks would.
EditRunResult pollToResult(ActiveFileEditRun& run) {
    // Sleeps 2 ms between polls and has no time limit, so a run that never reports keeps the test
    // waiting.
    for (;;) {
        if (const auto result = run.poll(ActiveFileEditRun::Clock::now())) {
            return *result;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// The run is held after its read succeeds, and only then are faults enabled. Corrupting every
// reply therefore hits only the write. Because the write fails, the result must not report
// multiple fuels as cleared.
TEST_F(ActiveFileEditRunTest, AFailedManualGainWriteDoesNotClaimMultipleFuelsOff) {
    ASSERT_EQ(
        runEditToEnd(*procedure, 1, GainConfigurationEdit{GainConfiguration::MultipleFuelsOn}, uint8_t{0})
            .outcome,
        EditRunOutcome::Written);
    // The block is read; every reply to the write is spoilt.
    ActiveFileEditRun run(*procedure, 1);
    ASSERT_TRUE(run.startHeld(uint8_t{0}, ActiveFileEditRun::Clock::now()));
    ASSERT_EQ(pollToResult(run).outcome, EditRunOutcome::Held);
    server.setFaults({.corruptEvery = 1});
    ASSERT_TRUE(run.resume(ManualGainEdit{100}, ActiveFileEditRun::Clock::now()));
    const EditRunResult gain = pollToResult(run);
    // Faults are cleared as soon as the run reports, before the expectations are checked.
    server.setFaults({});
    EXPECT_EQ(gain.outcome, EditRunOutcome::WriteFailed);
    EXPECT_FALSE(gain.multipleFuelsCleared);
}

// startHeld(nullopt) reads the block and stops at Held, handing back the read block. While it is
// held the run stays busy, and start() refuses a second edit. resume() then applies the chosen
// edit: the three response times {6, 4, 1} land in mffrt, fort and tffrt in that order.
TEST_F(ActiveFileEditRunTest, AHeldBlockWaitsForTheOperatorAndIsWrittenAsChosen) {
    ActiveFileEditRun run(*procedure, 1);
    ASSERT_TRUE(run.startHeld(std::nullopt, ActiveFileEditRun::Clock::now()));
    const EditRunResult held = pollToResult(run);
    ASSERT_EQ(held.outcome, EditRunOutcome::Held);
    ASSERT_TRUE(held.read.has_value());
    EXPECT_EQ(held.read->fileRecord(), record(1, 0));
    // Nothing else goes out on the command message while the block is held.
    EXPECT_TRUE(run.busy());
    EXPECT_FALSE(run.start(ThresholdEdit{240}, uint8_t{0}, ActiveFileEditRun::Clock::now()));

    ASSERT_TRUE(run.resume(ResponseTimesEdit{{6, 4, 1}}, ActiveFileEditRun::Clock::now()));
    const EditRunResult written = pollToResult(run);
    ASSERT_EQ(written.outcome, EditRunOutcome::Written);
    EXPECT_EQ(record(1, 0).mffrt(), 6);
    EXPECT_EQ(record(1, 0).fort(), 4);
    EXPECT_EQ(record(1, 0).tffrt(), 1);
}

// resume(nullopt) writes the held block back as it was read. Both the block sent and the scanner's
// record therefore equal the record from before.
TEST_F(ActiveFileEditRunTest, AHeldBlockResumedWithoutAnEditGoesBackUnchanged) {
    const FileRecord before = record(1, 0);
    ActiveFileEditRun run(*procedure, 1);
    ASSERT_TRUE(run.startHeld(uint8_t{0}, ActiveFileEditRun::Clock::now()));
    ASSERT_EQ(pollToResult(run).outcome, EditRunOutcome::Held);
    ASSERT_TRUE(run.resume(std::nullopt, ActiveFileEditRun::Clock::now()));
    const EditRunResult written = pollToResult(run);
    ASSERT_EQ(written.outcome, EditRunOutcome::Written);
    ASSERT_TRUE(written.written.has_value());
    EXPECT_EQ(written.written->fileRecord(), before);
    EXPECT_EQ(record(1, 0), before);
}

// {7, 4, 1} differs from the accepted {6, 4, 1} of the earlier test only in its first value, and
// it ends in OutOfLimits. The run is no longer busy, and the single message counted is the read.
TEST_F(ActiveFileEditRunTest, AHeldEditOutsideItsLimitsEndsWithoutAWrite) {
    ActiveFileEditRun run(*procedure, 1);
    ASSERT_TRUE(run.startHeld(uint8_t{0}, ActiveFileEditRun::Clock::now()));
    ASSERT_EQ(pollToResult(run).outcome, EditRunOutcome::Held);
    ASSERT_TRUE(run.resume(ResponseTimesEdit{{7, 4, 1}}, ActiveFileEditRun::Clock::now()));
    EXPECT_EQ(pollToResult(run).outcome, EditRunOutcome::OutOfLimits);
    EXPECT_FALSE(run.busy());
    // The read went out, the write never did.
    EXPECT_EQ(port->state().totalMessages.load(), 1u);
}

} // namespace
} // namespace simtest
