// Replacing a scanner against the simulator: the operator's swap is the bus
// losing the old unit and gaining a new one at another address. The saved
// settings of every run are kept in a data folder of the test's own.
#include "SimTestSupport.h"

#include "core/link/CommMessage.h"
#include "core/network/ReplaceNotices.h"
#include "core/network/ReplaceRun.h"
#include "core/protocol/ExchangeProcedure.h"
#include "core/settings/ActiveFileEditRun.h"
#include "core/settings/RestoreCheck.h"
#include "core/settings/SettingsFile.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace simtest {
namespace {

using namespace core::network;
using core::Notice;
using core::NoticeAnswer;
using core::settings::SettingsImage;
using Clock = ReplaceRun::Clock;

// Both trace patterns below start with 04, this address as the trace prints it, so they match only
// frames sent to the old scanner.
constexpr uint8_t OLD_ADDRESS = 4;
// The new unit turns up here and must end at OLD_ADDRESS; the tests check that nothing is left at
// this address.
constexpr uint8_t FACTORY_ADDRESS = 100;
// All three waits are 1 ms, in the order saveRetry, restoreWait, smoothingWait as the tests below
// name them. A test that measures one wait puts PAUSE into that slot instead.
constexpr ReplaceIntervals FAST_REPLACE{std::chrono::milliseconds(1), std::chrono::milliseconds(1),
                                std::chrono::milliseconds(1)};
// Long enough to see in the trace, short enough for the suite.
constexpr std::chrono::milliseconds PAUSE{200};
// Start of the hex text of frames in the trace, matched by frameTimes.
const std::string READ_IDENTITY = "04 41 EE";
const std::string WRITE_CONFIG_PAGE = "04 47";

// One replacement run: the new unit's firmware, whether its smoothing refuses to change, the
// outcome and last notice expected, and the smoothing read back at the old address afterwards.
struct ReplaceCase {
    std::string name;
    core::protocol::FirmwareVersion newFirmware;
    bool smoothingFixed;
    ReplaceOutcome outcome;
    Notice last;
    // 3 when smoothing transfers, which is the value SetUp wrote to the old unit, and 0 when the
    // new unit lacks it or keeps zero.
    int smoothingAfter;
    // How often the owner's icon is asked to refresh its connection: once the
    // new unit has the address, then before each smoothing attempt.
    int refreshes;
};

class ReplaceFixture : public PortOnSimLineTest {
protected:
    // XDG_DATA_HOME is moved into the test folder before the base SetUp runs, so kept settings
    // land under keptFolder. The earlier value is saved for TearDown to put back.
    void SetUp() override {
        if (const char* data = std::getenv("XDG_DATA_HOME")) {
            savedDataHome = data;
        }
        ::setenv("XDG_DATA_HOME", folder.file("data").c_str(), 1);
        PortOnSimLineTest::SetUp();
        // frameTimes reads this trace, so it must be on before any exchange the tests measure.
        ASSERT_TRUE(server.setTrace(folder.file("trace")));
        procedure = std::make_unique<core::protocol::ExchangeProcedure>(*port, message);
        using namespace core::settings;
        // The old unit is given smoothing 3 and flicker frequency 72 through the real edit run, so
        // a transfer shows in the values. oldImage then holds what the kept file must match.
        ASSERT_EQ(runEditToEnd(*procedure, OLD_ADDRESS, SmoothingEdit{3}, std::nullopt).outcome,
                  EditRunOutcome::Written);
        ASSERT_EQ(runEditToEnd(*procedure, OLD_ADDRESS, FlickerFrequencyEdit{72}, std::nullopt).outcome,
                  EditRunOutcome::Written);
        oldImage = *bus.settings(OLD_ADDRESS);
    }
    void TearDown() override {
        // The procedure, built on *port, is released before the base TearDown takes the port down.
        procedure.reset();
        PortOnSimLineTest::TearDown();
        // The variable is set back, or removed if it was unset before the test.
        if (savedDataHome) {
            ::setenv("XDG_DATA_HOME", savedDataHome->c_str(), 1);
        } else {
            ::unsetenv("XDG_DATA_HOME");
        }
    }

    std::filesystem::path keptFolder() const { return folder.path() / "data/Talvo/SptComm/Replaced"; }

    // The operator: swaps the unit when told to, types `serial` once (and
    // gives up when the window is still open afterwards), answers re-use
    // questions with `reuse`.
    std::vector<Notice> replace(ReplaceRun& run, const sim::ScannerSetup& newScanner,
                                const std::string& serial, NoticeAnswer reuse = NoticeAnswer::Yes) {
        // Every notice the run gives, in order, including any drained after it ends.
        std::vector<Notice> told;
        // Counts connection refreshes for ReplaceCase::refreshes.
        run.onRefreshConnection([this] { ++refreshes; });
        run.start(Clock::now());
        // A 60 s cap, so a run that never ends fails the test instead of hanging it.
        const auto giveUp = Clock::now() + std::chrono::seconds(60);
        while (!run.ended() && Clock::now() < giveUp) {
            run.poll(Clock::now());
            // The temporary file only needs to be seen once while the run is going; expectKept
            // then checks that it was and that it has gone.
            if (!run.temporaryFile().empty() && std::filesystem::exists(run.temporaryFile())) {
                sawTemporaryFile = true;
            }
            while (auto notice = run.nextNotice()) {
                told.push_back(*notice);
            }
            // The question being answered is the last notice taken. At Replace Scanner Now the bus
            // loses the old unit and gains the new one, its smoothing flag is set and its settings
            // are saved as newImage, then the run gets Ok. Any other question gets `reuse`.
            if (run.waitingForAnswer()) {
                if (told.back().caption == "Replace Scanner Now") {
                    bus.remove(OLD_ADDRESS);
                    bus.add(newScanner);
                    bus.setSmoothingFixed(newScanner.address, newSmoothingFixed);
                    newImage = *bus.settings(newScanner.address);
                    if (atSwap) {
                        atSwap();
                    }
                    run.answer(NoticeAnswer::Ok);
                } else {
                    run.answer(reuse);
                }
            }
            // Only the first serial prompt is answered. A second prompt means the serial was not
            // accepted, so its note is kept and the run is cancelled.
            if (run.waitingForSerial()) {
                if (!typed) {
                    typed = true;
                    run.enterSerial(serial, Clock::now());
                } else {
                    note = run.serialNote();
                    run.cancel();
                }
            }
            // The 1 ms sleep keeps the loop from spinning while the run's intervals pass.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // The refusal test measures the pause from the last identity read up to this moment.
        endedAt = Clock::now();
        EXPECT_TRUE(run.ended());
        // Notices given as the run ends are still collected.
        while (auto notice = run.nextNotice()) {
            told.push_back(*notice);
        }
        return told;
    }

    // The kept file: in the data folder, named after the old scanner, holding
    // exactly what the old scanner held.
    void expectKept(const ReplaceRun& run) {
        // Checked against oldImage, taken in SetUp before any swap.
        const std::filesystem::path kept = run.keptFile();
        EXPECT_EQ(kept.parent_path(), keptFolder());
        // 712345 is the old scanner's serial, the second number given to the run in the tests that
        // pass one.
        EXPECT_TRUE(kept.filename().string().starts_with("712345-")) << kept;
        EXPECT_EQ(kept.extension(), ".spt");
        SettingsImage image;
        ASSERT_TRUE(core::settings::readSettingsFile(kept, image).ok()) << kept;
        EXPECT_EQ(image.bytes, oldImage.bytes);
        EXPECT_TRUE(sawTemporaryFile);
        // The temporary file has been removed by the time the run has ended.
        EXPECT_FALSE(std::filesystem::exists(run.temporaryFile()));
    }

    // When the simulator received the frames that begin with `start`, in
    // microseconds of the steady clock.
    std::vector<long long> frameTimes(const std::string& start) const {
        // Each trace line is a microsecond time, a space and hex bytes. The time is kept for every
        // line whose bytes begin with `start`.
        std::ifstream trace(folder.file("trace"));
        std::vector<long long> times;
        std::string line;
        while (std::getline(trace, line)) {
            const auto space = line.find(' ');
            if (line.compare(space + 1, start.size(), start) == 0) {
                times.push_back(std::stoll(line.substr(0, space)));
            }
        }
        return times;
    }

    std::unique_ptr<core::protocol::ExchangeProcedure> procedure;
    std::optional<std::string> savedDataHome;
    SettingsImage oldImage;
    SettingsImage newImage;
    // Runs right after the swap and before Ok, so a test can change the line just as the new unit
    // appears.
    std::function<void()> atSwap;
    bool sawTemporaryFile = false;
    bool typed = false;
    bool newSmoothingFixed = false;
    int refreshes = 0;
    std::string note;
    Clock::time_point endedAt{};
};

class ReplaceRunTest : public ReplaceFixture, public testing::WithParamInterface<ReplaceCase> {};

TEST_P(ReplaceRunTest, CarriesAddressAndSettingsToTheNewScanner) {
    const ReplaceCase& c = GetParam();
    // The pair lists serials already on the network; the duplicate-serial test below names 123456
    // as the unit at address 1.
    ReplaceRun run(*procedure, OLD_ADDRESS, "Boiler 4", {123456, 712345}, FAST_REPLACE);
    // The new unit arrives at the factory address with serial 765432 and the case's firmware.
    const sim::ScannerSetup fresh{FACTORY_ADDRESS, 765432, c.newFirmware};
    newSmoothingFixed = c.smoothingFixed;
    const std::vector<Notice> told = replace(run, fresh, "765432");
    EXPECT_EQ(run.outcome(), c.outcome);
    ASSERT_GE(told.size(), 2U);
    // Every run started with start() begins with this question built with true; startWithFile
    // gives it with false.
    EXPECT_EQ(told.front(), replaceNowQuestion(true));
    // The last notice is the case's notice with the kept file added to it.
    EXPECT_EQ(told.back(), withKeptSettings(c.last, run.keptFile()));
    EXPECT_EQ(refreshes, c.refreshes);
    expectKept(run);

    // The old address now answers with the new serial but holds every file record of the old unit,
    // and the factory address is empty.
    const auto now = bus.settings(OLD_ADDRESS);
    ASSERT_TRUE(now.has_value());
    EXPECT_EQ(now->serialNumber(), 765432U);
    for (std::size_t file = 0; file < SettingsImage::FILE_COUNT; ++file) {
        EXPECT_EQ(now->fileRecord(file), oldImage.fileRecord(file)) << file;
    }
    EXPECT_EQ(now->smoothing().value_or(0), c.smoothingAfter);
    EXPECT_FALSE(bus.settings(FACTORY_ADDRESS).has_value());
}

// The name lambda turns each case's name into its test name.
INSTANTIATE_TEST_SUITE_P(
    Replacements, ReplaceRunTest,
    testing::Values(
        ReplaceCase{"Firmware60", {6, 0}, false, ReplaceOutcome::Replaced, replacedNotice(4), 3, 3},
        ReplaceCase{
            "Firmware55HasNoSmoothing", {5, 5}, false, ReplaceOutcome::Replaced, replacedNotice(4), 0, 2},
        ReplaceCase{"NewScannerKeepsSmoothingZero",
                    {6, 0},
                    true,
                    ReplaceOutcome::SmoothingNotTransferred,
                    smoothingNotTransferredNotice(3, 0, 4),
                    0,
                    5}),
    [](const testing::TestParamInfo<ReplaceCase>& info) { return info.param.name; });

TEST_F(ReplaceRunTest, WaitsBeforeTheSmoothingStep) {
    // PAUSE is the third wait. The gap from the first config-page write to the next identity read
    // after it must be at least PAUSE.
    ReplaceRun run(*procedure, OLD_ADDRESS, "Boiler 4", {}, {FAST_REPLACE.saveRetry, FAST_REPLACE.restoreWait, PAUSE});
    replace(run, {FACTORY_ADDRESS, 765432, {6, 0}}, "765432");
    ASSERT_EQ(run.outcome(), ReplaceOutcome::Replaced);
    const std::vector<long long> writes = frameTimes(WRITE_CONFIG_PAGE);
    ASSERT_FALSE(writes.empty());
    // The first identity read after the first write.
    std::optional<long long> nextRead;
    for (const long long read : frameTimes(READ_IDENTITY)) {
        if (read > writes.front()) {
            nextRead = read;
            break;
        }
    }
    ASSERT_TRUE(nextRead.has_value());
    EXPECT_GE(*nextRead - writes.front(), std::chrono::microseconds(PAUSE).count());
}

// A unit of another generation or product must not take the old unit's
// setpoints: the refusal cannot change, so it is neither retried nor written.
struct RefusalCase {
    std::string name;
    sim::ScannerSetup newScanner;
};

class ReplaceRefusalTest : public ReplaceFixture, public testing::WithParamInterface<RefusalCase> {};

TEST_P(ReplaceRefusalTest, WritesNothingAndEndsWithoutSettings) {
    const RefusalCase& c = GetParam();
    // PAUSE is the second wait here, and it is measured from the last identity read to the end of
    // the run.
    ReplaceRun run(*procedure, OLD_ADDRESS, "Boiler 4", {}, {FAST_REPLACE.saveRetry, PAUSE, FAST_REPLACE.smoothingWait});
    const std::vector<Notice> told = replace(run, c.newScanner, std::to_string(c.newScanner.serial));
    EXPECT_EQ(run.outcome(), ReplaceOutcome::ReplacedWithoutSettings);
    // Exactly three notices: the question, the incompatible-file notice, and the report with the
    // kept file.
    EXPECT_EQ(told, (std::vector<Notice>{
                        replaceNowQuestion(true), core::settings::incompatibleFileNotice(),
                        withKeptSettings(replacedWithoutSettingsNotice("Boiler 4", 4), run.keptFile())}));
    expectKept(run);
    // No config page is ever written, so the refusal is neither retried nor carried out.
    EXPECT_TRUE(frameTimes(WRITE_CONFIG_PAGE).empty());
    const auto now = bus.settings(OLD_ADDRESS);
    ASSERT_TRUE(now.has_value());
    // The new unit sits at the old address with its own serial and the file records it had at the
    // swap.
    EXPECT_EQ(now->serialNumber(), c.newScanner.serial);
    for (std::size_t file = 0; file < SettingsImage::FILE_COUNT; ++file) {
        EXPECT_EQ(now->fileRecord(file), newImage.fileRecord(file)) << file;
    }
    // One read of the new unit, then the pause before the report.
    const std::vector<long long> reads = frameTimes(READ_IDENTITY);
    ASSERT_FALSE(reads.empty());
    const long long endedMicros =
        std::chrono::duration_cast<std::chrono::microseconds>(endedAt.time_since_epoch()).count();
    EXPECT_GE(endedMicros - reads.back(), std::chrono::microseconds(PAUSE).count());
}

// Each case differs from the accepted unit in FirmwareVersion-free ways only: the serial number,
// or the fourth ScannerSetup field.
INSTANTIATE_TEST_SUITE_P(Refusals, ReplaceRefusalTest,
                         testing::Values(RefusalCase{"OlderModel", {FACTORY_ADDRESS, 312345, {6, 0}}},
                                         RefusalCase{"OtherProduct",
                                                     {FACTORY_ADDRESS, 765432, {6, 0}, true}}),
                         [](const testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

TEST_F(ReplaceRunTest, ASerialAlreadyInTheNetworkIsAskedAbout) {
    ReplaceRun run(*procedure, OLD_ADDRESS, "Boiler 4", {123456, 712345}, FAST_REPLACE);
    // The operator types the serial of the scanner at address 1 and says No,
    // then gives up.
    const std::vector<Notice> told =
        replace(run, {FACTORY_ADDRESS, 765432, {6, 0}}, "123456", NoticeAnswer::No);
    // Three notices: the replace question, the re-use question for 123456, and the kept-settings
    // notice.
    ASSERT_EQ(told.size(), 3U);
    EXPECT_EQ(told[1], reuseSerialQuestion("123456"));
    EXPECT_EQ(told[2], keptSettingsNotice(run.keptFile()));
    EXPECT_EQ(run.outcome(), ReplaceOutcome::Cancelled);
    expectKept(run);
    // Nothing was sent: the scanner at 1 keeps its address.
    EXPECT_EQ(bus.settings(1)->serialNumber(), 123456U);
    // The new unit also stays at the factory address.
    EXPECT_EQ(bus.settings(FACTORY_ADDRESS)->serialNumber(), 765432U);
}

// A serial no unit has makes the run prompt again. The helper then takes the note and cancels, and
// the note must be the assignment note for that serial.
TEST_F(ReplaceRunTest, NoUnitWithThatSerialIsANoteAndTheSettingsAreKept) {
    ReplaceRun run(*procedure, OLD_ADDRESS, "Boiler 4", {}, FAST_REPLACE);
    const std::vector<Notice> told = replace(run, {FACTORY_ADDRESS, 765432, {6, 0}}, "111111");
    EXPECT_EQ(note, assignmentNote("111111"));
    EXPECT_EQ(told, (std::vector<Notice>{replaceNowQuestion(true), keptSettingsNotice(run.keptFile())}));
    EXPECT_EQ(run.outcome(), ReplaceOutcome::Cancelled);
    expectKept(run);
}

TEST_F(ReplaceRunTest, AUnitThatStopsAnsweringMidwayIsATimeOutBox) {
    ReplaceRun run(*procedure, OLD_ADDRESS, "Boiler 4", {}, FAST_REPLACE);
    // Every reply turns short right after the swap, so the address assignment fails with the
    // short-reply error.
    atSwap = [this] {
        sim::FaultSettings faults;
        faults.shortEvery = 1;
        server.setFaults(faults);
    };
    const std::vector<Notice> told = replace(run, {FACTORY_ADDRESS, 765432, {6, 0}}, "765432");
    ASSERT_EQ(told.size(), 3U);
    EXPECT_EQ(told[1], *assignmentFailureNotice(core::link::COMM_SHORT_REPLY, "765432"));
    // No note was taken, so the failure reached the operator as the notice in told[1] and not as a
    // serial note.
    EXPECT_EQ(note, "");
    EXPECT_EQ(run.outcome(), ReplaceOutcome::Cancelled);
    expectKept(run);
}

// Started from the operator's file, the question comes with false. Cancelling before the swap
// keeps nothing and gives no further notice, the operator's file stays, and no kept folder is
// made.
TEST_F(ReplaceRunTest, SettingsNeverSavedLeaveNothingBehind) {
    ReplaceRun run(*procedure, OLD_ADDRESS, "Boiler 4", {}, FAST_REPLACE);
    const std::filesystem::path backup = folder.file("old.spt");
    ASSERT_TRUE(core::settings::writeSettingsFile(backup, oldImage).ok());
    run.startWithFile(backup, Clock::now());
    EXPECT_EQ(run.nextNotice(), replaceNowQuestion(false));
    run.cancel();
    EXPECT_TRUE(run.keptFile().empty());
    EXPECT_EQ(run.nextNotice(), std::nullopt);
    // The operator's own file is theirs: left where it was.
    EXPECT_TRUE(std::filesystem::exists(backup));
    EXPECT_FALSE(std::filesystem::exists(keptFolder()));
}

} // namespace
} // namespace simtest
