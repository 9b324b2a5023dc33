// Replacing a scanner against the simulator: the operator's swap is the bus
// losing the old unit and gaining a new one at another address.
#include "SimTestSupport.h"

#include "core/network/ReplaceNotices.h"
#include "core/network/ReplaceRun.h"
#include "core/protocol/ExchangeProcedure.h"
#include "core/settings/ActiveFileEditRun.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace simtest {
namespace {

using namespace core::network;
using core::Notice;
using core::NoticeAnswer;
using Clock = ReplaceRun::Clock;

constexpr uint8_t OLD_ADDRESS = 4;
constexpr uint8_t FACTORY_ADDRESS = 100;
constexpr ReplaceIntervals FAST{std::chrono::milliseconds(1), std::chrono::milliseconds(1),
                                std::chrono::milliseconds(1)};

struct ReplaceCase {
    std::string name;
    core::protocol::FirmwareVersion newFirmware;
    bool smoothingFixed;
    ReplaceOutcome outcome;
    Notice last;
    int smoothingAfter;
};

class ReplaceRunTest : public PortOnSimLineTest, public testing::WithParamInterface<ReplaceCase> {
protected:
    void SetUp() override {
        PortOnSimLineTest::SetUp();
        procedure = std::make_unique<core::protocol::ExchangeProcedure>(*port, message);
        using namespace core::settings;
        ASSERT_EQ(runEditToEnd(*procedure, OLD_ADDRESS, SmoothingEdit{3}, std::nullopt).outcome,
                  EditRunOutcome::Written);
        ASSERT_EQ(runEditToEnd(*procedure, OLD_ADDRESS, FlickerFrequencyEdit{72}, std::nullopt).outcome,
                  EditRunOutcome::Written);
        oldImage = *bus.settings(OLD_ADDRESS);
    }
    void TearDown() override {
        procedure.reset();
        PortOnSimLineTest::TearDown();
    }

    // The operator: swaps the unit when told to, types `serial`, answers
    // re-use questions with `reuse`.
    std::vector<Notice> replace(ReplaceRun& run, const sim::ScannerSetup& newScanner,
                                const std::string& serial, NoticeAnswer reuse = NoticeAnswer::Yes) {
        std::vector<Notice> told;
        run.start(Clock::now());
        const auto giveUp = Clock::now() + std::chrono::seconds(60);
        while (!run.ended() && Clock::now() < giveUp) {
            run.poll(Clock::now());
            if (!run.temporaryFile().empty() && std::filesystem::exists(run.temporaryFile())) {
                sawTemporaryFile = true;
            }
            while (auto notice = run.nextNotice()) {
                told.push_back(*notice);
            }
            if (run.waitingForAnswer()) {
                if (told.back().caption == "Replace Scanner Now") {
                    bus.remove(OLD_ADDRESS);
                    bus.add(newScanner);
                    bus.setSmoothingFixed(newScanner.address, newSmoothingFixed);
                    run.answer(NoticeAnswer::Ok);
                } else {
                    run.answer(reuse);
                }
            }
            if (run.waitingForSerial()) {
                if (run.serialNote().empty() && !typed) {
                    typed = true;
                    run.enterSerial(serial, Clock::now());
                } else {
                    run.cancel();
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(run.ended());
        return told;
    }

    std::unique_ptr<core::protocol::ExchangeProcedure> procedure;
    core::settings::SettingsImage oldImage;
    bool sawTemporaryFile = false;
    bool typed = false;
    bool newSmoothingFixed = false;
};

TEST_P(ReplaceRunTest, CarriesAddressAndSettingsToTheNewScanner) {
    const ReplaceCase& c = GetParam();
    ReplaceRun run(*procedure, OLD_ADDRESS, "Boiler 4", {123456, 712345}, FAST);
    const sim::ScannerSetup fresh{FACTORY_ADDRESS, 765432, c.newFirmware};
    newSmoothingFixed = c.smoothingFixed;
    const std::vector<Notice> told = replace(run, fresh, "765432");
    EXPECT_EQ(run.outcome(), c.outcome);
    ASSERT_GE(told.size(), 2U);
    EXPECT_EQ(told.front(), replaceNowQuestion(true));
    EXPECT_EQ(told.back(), c.last);
    EXPECT_TRUE(sawTemporaryFile);
    EXPECT_FALSE(std::filesystem::exists(run.temporaryFile()));

    const auto now = bus.settings(OLD_ADDRESS);
    ASSERT_TRUE(now.has_value());
    EXPECT_EQ(now->serialNumber(), 765432U);
    for (std::size_t file = 0; file < core::settings::SettingsImage::FILE_COUNT; ++file) {
        EXPECT_EQ(now->fileRecord(file), oldImage.fileRecord(file)) << file;
    }
    EXPECT_EQ(now->smoothing().value_or(0), c.smoothingAfter);
    EXPECT_FALSE(bus.settings(FACTORY_ADDRESS).has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Replacements, ReplaceRunTest,
    testing::Values(
        ReplaceCase{"Firmware60", {6, 0}, false, ReplaceOutcome::Replaced, replacedNotice(4), 3},
        ReplaceCase{
            "Firmware55HasNoSmoothing", {5, 5}, false, ReplaceOutcome::Replaced, replacedNotice(4), 0},
        ReplaceCase{"NewScannerKeepsSmoothingZero",
                    {6, 0},
                    true,
                    ReplaceOutcome::SmoothingNotTransferred,
                    smoothingNotTransferredNotice(3, 0, 4),
                    0}),
    [](const testing::TestParamInfo<ReplaceCase>& info) { return info.param.name; });

TEST_F(ReplaceRunTest, ASerialAlreadyInTheNetworkIsAskedAbout) {
    ReplaceRun run(*procedure, OLD_ADDRESS, "Boiler 4", {123456, 712345}, FAST);
    // The operator types the serial of the scanner at address 1 and says No.
    const std::vector<Notice> told =
        replace(run, {FACTORY_ADDRESS, 765432, {6, 0}}, "123456", NoticeAnswer::No);
    ASSERT_EQ(told.size(), 2U);
    EXPECT_EQ(told.back(), reuseSerialQuestion("123456"));
    EXPECT_EQ(run.outcome(), ReplaceOutcome::Cancelled);
    EXPECT_FALSE(std::filesystem::exists(run.temporaryFile()));
    // Nothing was sent: the scanner at 1 keeps its address.
    EXPECT_EQ(bus.settings(1)->serialNumber(), 123456U);
    EXPECT_EQ(bus.settings(FACTORY_ADDRESS)->serialNumber(), 765432U);
}

} // namespace
} // namespace simtest
