// Learning runs of the setup wizard against the simulator on a pseudo-terminal:
// the run's own waits are shortened, the link's are not.
#include "SimTestSupport.h"

#include "core/analysis/LearnResultsText.h"
#include "core/analysis/LearnRun.h"
#include "core/protocol/ExchangeProcedure.h"
#include "core/settings/ActiveFileEditRun.h"
#include "core/settings/ConfigWrite.h"
#include "core/settings/SetpointConversions.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace simtest {
namespace {

using namespace core::analysis;
using core::Notice;
using core::NoticeAnswer;
using core::NoticeButtons;
using core::settings::ActiveFileBlock;
using core::settings::FileRecord;
using Clock = LearnRun::Clock;

// Every learning run in these tests works on scanner 1.
constexpr uint8_t ADDRESS = 1;
// All five of the run's own intervals are 1 ms, which shortens its waits; the link's timeouts stay
// as they are.
constexpr LearnIntervals FAST_LEARN{std::chrono::milliseconds(1), std::chrono::milliseconds(1),
                              std::chrono::milliseconds(1), std::chrono::milliseconds(1),
                              std::chrono::milliseconds(1)};

// The run is built on the procedure and on `data`, so TearDown destroys them in reverse order of
// creation.
class LearnRunTest : public PortOnSimLineTest {
protected:
    void SetUp() override {
        PortOnSimLineTest::SetUp();
        procedure = std::make_unique<core::protocol::ExchangeProcedure>(*port, message);
        run = std::make_unique<LearnRun>(*procedure, ADDRESS, data, FAST_LEARN);
    }
    void TearDown() override {
        run.reset();
        procedure.reset();
        PortOnSimLineTest::TearDown();
    }

    // Reads the active file's block over the link; this is the block each run is started from.
    ActiveFileBlock readBlock() {
        const auto result = core::protocol::runToEnd(*procedure, commands.readFile(ADDRESS, activeFile()));
        EXPECT_TRUE(result.accepted);
        return *ActiveFileBlock::fromBytes(procedure->reply());
    }
    // Only the two low bits of the active-file value are kept, giving a file index of 0 to 3.
    uint8_t activeFile() const { return bus.settings(ADDRESS)->activeFile() & 0x03; }
    FileRecord record() const { return bus.settings(ADDRESS)->fileRecord(activeFile()); }

    // Runs one learning run to its end: the operator answers the save question
    // with `save`, closes the progress window when it says "Finished", and
    // `during` may act between ticks.
    std::vector<Notice> learn(LearnKind kind, NoticeAnswer save = NoticeAnswer::Yes,
                              const std::function<void()>& during = {}) {
        // Each tick polls the run, collects its notices, gives `save` whenever an answer is
        // awaited, closes the window once progress says finished, and then calls `during`. The
        // loop gives up after 120 s.
        std::vector<Notice> told;
        EXPECT_TRUE(run->start(kind, readBlock(), Clock::now()));
        const auto giveUp = Clock::now() + std::chrono::seconds(120);
        while (run->running() && Clock::now() < giveUp) {
            run->poll(Clock::now());
            while (auto notice = run->nextNotice()) {
                told.push_back(*notice);
            }
            if (run->waitingForAnswer()) {
                run->answer(save);
            }
            if (run->progress().finished) {
                run->close();
            }
            if (during) {
                during();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_FALSE(run->running());
        return told;
    }

    static std::vector<std::string> texts(const std::vector<Notice>& notices) {
        std::vector<std::string> all;
        for (const Notice& notice : notices) {
            all.push_back(notice.text);
        }
        return all;
    }

    // The run fills `data`, and it persists between learn() calls in one test, so a flame-off run
    // follows the flame-on results.
    LearnData data;
    std::unique_ptr<core::protocol::ExchangeProcedure> procedure;
    std::unique_ptr<LearnRun> run;
};

// With a 60 Hz burner, the flame-on run tells one notice and leaves manual gain near 150. After
// the flame goes out, the flame-off run with Yes writes frequency, bandwidth and threshold. The
// threshold is stored as data.threshold * 4 + 232, so 2 becomes 240.
TEST_F(LearnRunTest, FlameOnThenFlameOffWritesTheRecommendationIntoTheActiveFile) {
    ASSERT_TRUE(bus.setBurner(ADDRESS, sim::Burner{60}));
    const std::vector<Notice> flameOn = learn(LearnKind::FlameOn);
    ASSERT_EQ(flameOn.size(), 1U);
    EXPECT_EQ(flameOn[0].text.rfind("To complete the setup of your scanner\n", 0), 0U);
    EXPECT_TRUE(data.flameOnLearned);
    EXPECT_EQ(data.learnedFile, activeFile());
    // The learned gain is the scanner's manual gain now.
    EXPECT_FALSE(record().automaticGain());
    EXPECT_NEAR(record().manualGain(), 150, 5);

    bus.setFlame(ADDRESS, false);
    const std::vector<Notice> flameOff = learn(LearnKind::FlameOff, NoticeAnswer::Yes);
    ASSERT_EQ(flameOff.size(), 1U) << testing::PrintToString(texts(flameOff));
    EXPECT_EQ(flameOff[0].caption, "Setup Wizard Results");
    EXPECT_EQ(flameOff[0].buttons, NoticeButtons::YesNo);
    EXPECT_TRUE(data.flameOffLearned);
    EXPECT_GE(data.discrimination, 15);
    EXPECT_NEAR(data.frequency, 60, 8);
    const FileRecord written = record();
    EXPECT_EQ(written.flickerFrequency(), data.frequency);
    EXPECT_EQ(written.flickerBandwidth(), data.bandwidth);
    EXPECT_EQ(written.threshold(), static_cast<uint8_t>(data.threshold * 4 + 232));
}

// A 40 Hz burner with the poor rise gives a discrimination below MIN_SAVE_DISCRIMINATION. The last
// notice carries the poor-discrimination text with only an Ok button, and the record stays as it
// was.
TEST_F(LearnRunTest, ABadlyChosenBurnerGivesPoorDiscriminationAndNoSave) {
    ASSERT_TRUE(bus.setBurner(ADDRESS, sim::Burner{40, sim::POOR_BURNER_RISE_DB}));
    learn(LearnKind::FlameOn);
    bus.setFlame(ADDRESS, false);
    const FileRecord before = record();
    const std::vector<Notice> flameOff = learn(LearnKind::FlameOff);
    ASSERT_FALSE(flameOff.empty());
    EXPECT_NE(flameOff.back().text.find("\nNOTICE: Poor Discrimination!\n"), std::string::npos);
    EXPECT_EQ(flameOff.back().buttons, NoticeButtons::Ok);
    EXPECT_LT(data.discrimination, MIN_SAVE_DISCRIMINATION);
    EXPECT_EQ(record(), before);
}

// A gain run tells nothing. Against the record from before, only the automatic-gain flag is
// cleared and the manual and maximum automatic gains may change. data.gain must equal the
// amplification computed from the new manual gain and high-gain channel.
TEST_F(LearnRunTest, AGainRunChangesOnlyTheGain) {
    FileRecord expected = record();
    const std::vector<Notice> told = learn(LearnKind::Gain);
    EXPECT_TRUE(told.empty()) << testing::PrintToString(texts(told));
    const FileRecord after = record();
    expected.setFlag(core::settings::FLAG_AUTOMATIC_GAIN, false);
    expected.setManualGain(after.manualGain());
    expected.setMaxAutoGain(after.maxAutoGain());
    EXPECT_EQ(after, expected);
    EXPECT_FLOAT_EQ(data.gain, static_cast<float>(core::settings::manualGainAmplification(
                                   after.manualGain(), after.highGainChannel())));
    EXPECT_FALSE(data.flameOnLearned);
}

// The identity read occupies the message before the run starts, and the run is given response
// times {2, 3, 1}. The loop polls the identity read until it has a result, then cancels the run
// once it reaches GainSampling.
TEST_F(LearnRunTest, ARequestAlreadyOnTheMessageGoesFirst) {
    // The window's own request holds the message when the run starts; its
    // owner takes the reply, and the run's first edit follows it.
    const ActiveFileBlock block = readBlock();
    const FileRecord before = record();
    ASSERT_TRUE(procedure->start(commands.readIdentity(ADDRESS), Clock::now()));
    ASSERT_TRUE(run->start(LearnKind::FlameOn, block, Clock::now(), core::settings::ResponseTimes{2, 3, 1}));
    std::optional<core::protocol::ProcedureResult> identity;
    bool timesWritten = false;
    const auto giveUp = Clock::now() + std::chrono::seconds(30);
    while (run->running() && Clock::now() < giveUp) {
        // Checked on every tick, because the cancel later writes the original record back and
        // fort() would no longer show 3.
        timesWritten = timesWritten || record().fort() == 3;
        if (!identity) {
            identity = procedure->poll(Clock::now());
        } else if (run->step() == LearnStep::GainSampling) {
            run->cancel();
        }
        run->poll(Clock::now());
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(identity.has_value());
    EXPECT_TRUE(identity->accepted);
    EXPECT_FALSE(run->running());
    // The response times were written, and the cancel wrote the file back.
    EXPECT_TRUE(timesWritten);
    EXPECT_EQ(record(), before);
}

// The four ways a run is stopped early in the parameterised test.
enum class Stop { Cancel, ChangeFile, SpoilRecord, Silence };

// How a run is stopped early, and what that leaves.
struct StopCase {
    std::string name;
    LearnKind kind;
    LearnStep at;
    Stop stop;
    std::vector<std::string> told;
    // The run's changes to the active file are undone.
    bool fileRestored;
};

// Reuses the learning fixture with one StopCase per instantiation.
class LearnRunStopTest : public LearnRunTest, public testing::WithParamInterface<StopCase> {
protected:
    // Between ticks, when the line is free.
    void act(Stop stop) {
        using namespace core::settings;
        // Cancel only calls the run. ChangeFile moves the scanner to file 2 through an edit.
        // SpoilRecord writes the active record with marker 4 through a raw config-page write.
        // Silence stops the scanner from answering.
        switch (stop) {
        case Stop::Cancel:
            run->cancel();
            break;
        case Stop::ChangeFile:
            ASSERT_EQ(runEditToEnd(*procedure, ADDRESS, SetActiveFileEdit{2}, std::nullopt).outcome,
                      EditRunOutcome::Written);
            break;
        case Stop::SpoilRecord: {
            SettingsImage image = *bus.settings(ADDRESS);
            FileRecord spoiled = image.fileRecord(activeFile());
            spoiled.setMarker(4);
            image.setFileRecord(activeFile(), spoiled);
            ASSERT_TRUE(
                core::protocol::runToEnd(
                    *procedure, commands.writeConfigPage(ADDRESS, image.bytes, SELECTOR_COMMON_DATA), {1})
                    .accepted);
            break;
        }
        case Stop::Silence:
            bus.setSilent(ADDRESS, true);
            break;
        }
    }
};

// The stop acts once, at its step. Silence is lifted before the file is compared. After
// ChangeFile, record() reads file 2, the new active file. No stopped run leaves flame-on learned
// or the progress window open.
TEST_P(LearnRunStopTest, EndsTheRunWithItsNotice) {
    const StopCase& stop = GetParam();
    bus.setBurner(ADDRESS, sim::Burner{60});
    const FileRecord before = record();
    bool acted = false;
    const std::vector<Notice> told = learn(stop.kind, NoticeAnswer::Yes, [&] {
        // Cancel needs no line; the other stops wait until it is free.
        if (!acted && run->step() == stop.at && (stop.stop == Stop::Cancel || !procedure->busy())) {
            acted = true;
            act(stop.stop);
        }
    });
    EXPECT_TRUE(acted);
    EXPECT_EQ(texts(told), stop.told);
    bus.setSilent(ADDRESS, false);
    EXPECT_EQ(record() == before, stop.fileRestored);
    EXPECT_FALSE(data.flameOnLearned);
    EXPECT_FALSE(run->progressWindowOpen());
}

// Only the two cancels restore the file. Each case's name becomes its test name, and `told` lists
// the exact notice texts expected in order.
INSTANTIATE_TEST_SUITE_P(
    Stops, LearnRunStopTest,
    testing::Values(StopCase{"CancelWhileTheGainIsSampled",
                             LearnKind::FlameOn,
                             LearnStep::GainSampling,
                             Stop::Cancel,
                             {},
                             true},
                    StopCase{"CancelWhileTheSpectrumIsSampled",
                             LearnKind::FlameOn,
                             LearnStep::SpectrumSampling,
                             Stop::Cancel,
                             {},
                             true},
                    StopCase{"FileChangedWhileLearning",
                             LearnKind::Gain,
                             LearnStep::GainSampling,
                             Stop::ChangeFile,
                             {"Aborting Setup Wizard!\n\nReason: File Changed While Learning."},
                             false},
                    StopCase{"RefusedWriteIsALogicError",
                             LearnKind::FlameOn,
                             LearnStep::GainVerification,
                             Stop::SpoilRecord,
                             {"Communications Failure", "Aborting Setup Wizard!\n\nReason: Logic Error."},
                             false},
                    StopCase{"SilentScannerIsACommunicationError",
                             LearnKind::Gain,
                             LearnStep::GainVerification,
                             Stop::Silence,
                             {"Aborting Setup Wizard!\n\nReason: Communication Errors"},
                             false}),
    [](const testing::TestParamInfo<StopCase>& info) { return info.param.name; });

} // namespace
} // namespace simtest
