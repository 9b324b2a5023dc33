// sptctl replace against the simulator: the operator's swap is the bus losing
// the old unit and gaining a new one at the factory address.
#include "CmdTestSupport.h"
#include "TerminalSptctl.h"

#include "core/link/CommMessage.h"
#include "core/network/ReplaceNotices.h"
#include "core/settings/SettingsFile.h"

#include <filesystem>
#include <string>

namespace cmdtest {
namespace {

using core::settings::SettingsImage;

constexpr uint8_t OLD_ADDRESS = 4;
constexpr uint8_t FACTORY_ADDRESS = 100;
constexpr uint32_t NEW_SERIAL = 765432;

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

std::string told(const core::Notice& notice) {
    return notice.caption + ": " + notice.text;
}

struct ReplaceCase {
    std::string name;
    core::protocol::FirmwareVersion newFirmware;
    bool smoothingFixed;
    int exitCode;
    core::Notice last;
    int smoothingAfter;
};

class ReplaceCommandTest : public SimulatedLine, public testing::WithParamInterface<ReplaceCase> {
protected:
    // The old scanner's backup, with setpoints of its own and smoothing 3.
    std::string oldBackup() {
        SettingsImage image = *bus.settings(OLD_ADDRESS);
        auto record = image.fileRecord(0);
        record.setFlickerFrequency(72);
        record.setThreshold(240);
        image.setFileRecord(0, record);
        EXPECT_TRUE(image.setSmoothing(3));
        image.sealCrc();
        oldImage = image;
        const std::string path = folder.file("old.spt");
        EXPECT_TRUE(core::settings::writeSettingsFile(path, image).ok());
        return path;
    }

    // The operator takes the old unit out and connects the new one.
    void swap(core::protocol::FirmwareVersion firmware, bool smoothingFixed) {
        ASSERT_TRUE(bus.remove(OLD_ADDRESS));
        ASSERT_TRUE(bus.add({FACTORY_ADDRESS, NEW_SERIAL, firmware}));
        bus.setSmoothingFixed(FACTORY_ADDRESS, smoothingFixed);
    }

    Outcome replace(const std::vector<std::string>& more) {
        std::vector<std::string> arguments{
            "replace", "--port",  link(), "--address", "4", "--serial", std::to_string(NEW_SERIAL),
            "--name",  "Boiler 4"};
        arguments.insert(arguments.end(), more.begin(), more.end());
        return sptctl(arguments);
    }

    SettingsImage oldImage;
};

TEST_P(ReplaceCommandTest, CarriesTheSettingsFileOver) {
    const ReplaceCase& c = GetParam();
    const std::string backup = oldBackup();
    swap(c.newFirmware, c.smoothingFixed);
    const Outcome run = replace({"--settings", backup, "--yes"});
    EXPECT_EQ(run.exitCode, c.exitCode) << run.out << run.err;
    EXPECT_TRUE(contains(run.out, told(core::network::replaceNowQuestion(false)))) << run.out;
    EXPECT_TRUE(contains(run.out, "Setting up new scanner...\n")) << run.out;
    EXPECT_TRUE(contains(run.out, told(c.last) + "\n")) << run.out;

    const auto now = bus.settings(OLD_ADDRESS);
    ASSERT_TRUE(now.has_value());
    EXPECT_EQ(now->serialNumber(), NEW_SERIAL);
    EXPECT_EQ(now->fileRecord(0), oldImage.fileRecord(0));
    EXPECT_EQ(now->smoothing().value_or(0), c.smoothingAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Replacements, ReplaceCommandTest,
    testing::Values(ReplaceCase{"Firmware60", {6, 0}, false, 0, core::network::replacedNotice(4), 3},
                    ReplaceCase{
                        "Firmware55HasNoSmoothing", {5, 5}, false, 0, core::network::replacedNotice(4), 0},
                    ReplaceCase{"NewScannerKeepsSmoothingZero",
                                {6, 0},
                                true,
                                3,
                                core::network::smoothingNotTransferredNotice(3, 0, 4),
                                0}),
    [](const testing::TestParamInfo<ReplaceCase>& info) { return info.param.name; });

TEST_F(ReplaceCommandTest, WithoutATerminalItNeedsYes) {
    const Outcome run = replace({"--settings", oldBackup()});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(contains(run.err, "add --yes")) << run.err;
    // Nothing was touched.
    EXPECT_EQ(bus.settings(OLD_ADDRESS)->serialNumber(), 712345U);
}

TEST_F(ReplaceCommandTest, ASerialNobodyHasEndsWithoutAChange) {
    const std::string backup = oldBackup();
    swap({6, 0}, false);
    const Outcome run = replace({"--settings", backup, "--yes", "--serial", "111111"});
    EXPECT_EQ(run.exitCode, 1);
    // Nobody answers the broadcast: the link reports a reply that never came.
    EXPECT_TRUE(contains(
        run.out, told(*core::network::assignmentFailureNotice(core::link::COMM_SHORT_REPLY, "111111"))))
        << run.out;
    EXPECT_EQ(bus.settings(FACTORY_ADDRESS)->serialNumber(), NEW_SERIAL);
}

bool anyTemporaryFile(const std::filesystem::path& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename().string().rfind("SptCommReplaceScannerTemp-", 0) == 0) {
            return true;
        }
    }
    return false;
}

TEST_F(ReplaceCommandTest, OnATerminalTheOldSettingsAreSavedAndTheOperatorSwapsTheUnit) {
    const std::filesystem::path tmp = folder.file("tmp");
    std::filesystem::create_directories(tmp);
    const auto before = *bus.settings(OLD_ADDRESS);
    TerminalSptctl terminal({"replace", "--port", link(), "--address", "4", "--serial",
                             std::to_string(NEW_SERIAL), "--name", "Boiler 4"},
                            tmp.string());
    ASSERT_TRUE(terminal.waitFor("[o]k or [c]ancel? ")) << terminal.printed();
    EXPECT_TRUE(contains(terminal.printed(), "Original scanner's settings have been successfully saved."));
    EXPECT_TRUE(anyTemporaryFile(tmp));
    swap({6, 0}, false);
    terminal.type("o");
    EXPECT_EQ(terminal.finish(), 0) << terminal.printed();
    EXPECT_TRUE(contains(terminal.printed(), core::network::replacedNotice(4).text.substr(0, 26)));
    EXPECT_FALSE(anyTemporaryFile(tmp));
    const auto now = *bus.settings(OLD_ADDRESS);
    EXPECT_EQ(now.serialNumber(), NEW_SERIAL);
    for (std::size_t file = 0; file < SettingsImage::FILE_COUNT; ++file) {
        EXPECT_EQ(now.fileRecord(file), before.fileRecord(file));
    }
}

} // namespace
} // namespace cmdtest
