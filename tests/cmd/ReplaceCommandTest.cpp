// sptctl replace against the simulator: the operator's swap is the bus losing
// the old unit and gaining a new one at the factory address. The settings
// saved from the old unit are kept in a data folder of the test's own.
#include "CmdTestSupport.h"
#include "TerminalSptctl.h"

#include "core/link/CommMessage.h"
#include "core/network/ReplaceNotices.h"
#include "core/settings/RestoreCheck.h"
#include "core/settings/SettingsFile.h"

#include <filesystem>
#include <string>

namespace cmdtest {
namespace {

using core::settings::SettingsImage;

// OLD_ADDRESS must agree with the "--address", "4" that replace() passes and with the 4 given to
// the expected notices, so changing it means changing those too.
constexpr uint8_t OLD_ADDRESS = 4;
// The new unit joins the simulated bus at this address; after a successful run the tests find
// NEW_SERIAL at OLD_ADDRESS, so the command is expected to move the unit from here to 4.
constexpr uint8_t FACTORY_ADDRESS = 100;
// replace() always passes this as --serial; a test that adds its own --serial puts it later in the
// list and expects the later one to be used.
constexpr uint32_t NEW_SERIAL = 765432;
// A model 3 unit: it may not take a model 3+ scanner's setpoints.
constexpr uint32_t OLDER_MODEL_SERIAL = 312345;

// Plain substring test, used on sptctl's whole output.
bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Formats a notice the way sptctl is expected to print it: a caption "A" and a text "B" give "A:
// B".
std::string told(const core::Notice& notice) {
    return notice.caption + ": " + notice.text;
}

// One run of the replacement. smoothingFixed is handed to the simulator for the new unit, exitCode
// and last are the expected exit code and final notice, and smoothingAfter is the smoothing read
// back from address 4, with an absent value counted as 0.
struct ReplaceCase {
    std::string name;
    core::protocol::FirmwareVersion newFirmware;
    bool smoothingFixed;
    int exitCode;
    core::Notice last;
    int smoothingAfter;
};

// folder and bus come from SimulatedLine. As a base class it is built before dataHome, so
// folder.file() can already be called in that member's initializer.
class ReplaceFixture : public SimulatedLine {
protected:
    // The old scanner's backup, with setpoints of its own and smoothing 3.
    std::string oldBackup() {
        // Starts from the simulator's own image of the old unit so that its serial and other
        // records stay the old unit's. Only file 0 and the smoothing are changed, so carried-over
        // settings can be told apart from a new unit's factory ones.
        SettingsImage image = *bus.settings(OLD_ADDRESS);
        auto record = image.fileRecord(0);
        record.setFlickerFrequency(72);
        record.setThreshold(240);
        image.setFileRecord(0, record);
        EXPECT_TRUE(image.setSmoothing(3));
        // Sealed after every edit, so the file's checksum covers the final contents.
        image.sealCrc();
        // Kept for comparing the new unit's file 0 after the run.
        oldImage = image;
        const std::string path = folder.file("old.spt");
        EXPECT_TRUE(core::settings::writeSettingsFile(path, image).ok());
        return path;
    }

    // The operator takes the old unit out and connects the new one.
    void swap(core::protocol::FirmwareVersion firmware, bool smoothingFixed) {
        ASSERT_TRUE(bus.remove(OLD_ADDRESS));
        // The new unit appears at the factory address with its own serial and the firmware under
        // test.
        ASSERT_TRUE(bus.add({FACTORY_ADDRESS, NEW_SERIAL, firmware}));
        // The NewScannerKeepsSmoothingZero case sets this and then expects smoothing 0, exit code
        // 3 and the smoothing-not-transferred notice.
        bus.setSmoothingFixed(FACTORY_ADDRESS, smoothingFixed);
    }

    // The fixed arguments come first and `more` is appended, so options given by a test follow the
    // defaults.
    Outcome replace(const std::vector<std::string>& more) {
        std::vector<std::string> arguments{
            "replace", "--port",  link(), "--address", "4", "--serial", std::to_string(NEW_SERIAL),
            "--name",  "Boiler 4"};
        arguments.insert(arguments.end(), more.begin(), more.end());
        return sptctl(arguments);
    }

    // The files kept in the data folder.
    std::vector<std::filesystem::path> kept() const {
        std::vector<std::filesystem::path> files;
        // The folder sptctl keeps replaced units' settings in, under the data home that dataHome
        // points into the test's folder.
        const std::filesystem::path replaced = folder.path() / "data/Talvo/SptComm/Replaced";
        // No folder yet means nothing was kept, and this gives an empty list.
        if (std::filesystem::exists(replaced)) {
            for (const auto& entry : std::filesystem::directory_iterator(replaced)) {
                files.push_back(entry.path());
            }
        }
        return files;
    }

    SettingsImage oldImage;
    // Points XDG_DATA_HOME at the test's own folder, so files sptctl keeps land where kept()
    // looks.
    EnvironmentValue dataHome{"XDG_DATA_HOME", folder.file("data")};
};

class ReplaceCommandTest : public ReplaceFixture, public testing::WithParamInterface<ReplaceCase> {};

TEST_P(ReplaceCommandTest, CarriesTheSettingsFileOver) {
    const ReplaceCase& c = GetParam();
    const std::string backup = oldBackup();
    swap(c.newFirmware, c.smoothingFixed);
    // --yes stands in for the operator's answer; the question text is still expected in the
    // output.
    const Outcome run = replace({"--settings", backup, "--yes"});
    EXPECT_EQ(run.exitCode, c.exitCode) << run.out << run.err;
    EXPECT_TRUE(contains(run.out, told(core::network::replaceNowQuestion(false)))) << run.out;
    EXPECT_TRUE(contains(run.out, "Setting up new scanner...\n")) << run.out;
    // The final notice must be followed by a line end, so the check takes it as a whole line.
    EXPECT_TRUE(contains(run.out, told(c.last) + "\n")) << run.out;

    const auto now = bus.settings(OLD_ADDRESS);
    ASSERT_TRUE(now.has_value());
    EXPECT_EQ(now->serialNumber(), NEW_SERIAL);
    // File 0 matches the old backup in every case, even when the smoothing was not carried over.
    EXPECT_EQ(now->fileRecord(0), oldImage.fileRecord(0));
    // value_or(0) treats a unit that reports no smoothing as 0, which is what the 5.5 firmware
    // case expects.
    EXPECT_EQ(now->smoothing().value_or(0), c.smoothingAfter);
}

// Firmware 6.0 carries smoothing 3 over. With 5.5 the run still exits 0 and ends with 0. With
// fixed smoothing it exits 3 with a notice for 3, 0 and address 4. The lambda names each test
// after its case's name.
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

// No swap is made, and sptctl's output is not a terminal, so without --yes it stops with exit code
// 2 before the bus is touched. Address 4 still reports the old unit's serial.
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
    // The later --serial 111111 matches no unit on the bus, while the unit with NEW_SERIAL waits
    // at the factory address.
    const Outcome run = replace({"--settings", backup, "--yes", "--serial", "111111"});
    EXPECT_EQ(run.exitCode, 1);
    // Nobody answers the broadcast: not found, rather than a unit that stopped
    // answering.
    EXPECT_TRUE(contains(run.out, core::network::assignmentNote("111111") + "\n")) << run.out;
    EXPECT_FALSE(contains(run.out, "Timeout error")) << run.out;
    // The unwanted unit was neither moved nor changed.
    EXPECT_EQ(bus.settings(FACTORY_ADDRESS)->serialNumber(), NEW_SERIAL);
    // The operator's own file stays theirs; nothing was saved to keep.
    EXPECT_TRUE(std::filesystem::exists(backup));
    // Off a terminal no settings were saved from the old unit, so the Replaced folder holds
    // nothing.
    EXPECT_TRUE(kept().empty());
}

TEST_F(ReplaceCommandTest, AUnitOfAnOlderModelRefusesTheFile) {
    const std::string backup = oldBackup();
    ASSERT_TRUE(bus.remove(OLD_ADDRESS));
    ASSERT_TRUE(bus.add({FACTORY_ADDRESS, OLDER_MODEL_SERIAL, {6, 0}}));
    // Taken before the run, so each record can be compared with the unit's own afterwards.
    const SettingsImage own = *bus.settings(FACTORY_ADDRESS);
    const Outcome run =
        replace({"--settings", backup, "--yes", "--serial", std::to_string(OLDER_MODEL_SERIAL)});
    // Exit code 3: the unit is replaced and renamed, but its settings stay its own.
    EXPECT_EQ(run.exitCode, 3) << run.out << run.err;
    EXPECT_TRUE(contains(run.out, told(core::settings::incompatibleFileNotice()) + "\n")) << run.out;
    EXPECT_TRUE(contains(run.out, told(core::network::replacedWithoutSettingsNotice("Boiler 4", 4)) + "\n"))
        << run.out;
    EXPECT_FALSE(contains(run.out, "Error Loading Settings")) << run.out;
    const auto now = bus.settings(OLD_ADDRESS);
    ASSERT_TRUE(now.has_value());
    EXPECT_EQ(now->serialNumber(), OLDER_MODEL_SERIAL);
    // Every file record is checked, not only file 0, because the refused backup must leave none of
    // them changed.
    for (std::size_t file = 0; file < SettingsImage::FILE_COUNT; ++file) {
        EXPECT_EQ(now->fileRecord(file), own.fileRecord(file));
    }
}

// Looks for sptctl's temporary copy of the old settings; rfind(prefix, 0) == 0 is a prefix test on
// the file name.
bool anyTemporaryFile(const std::filesystem::path& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename().string().rfind("SptCommReplaceScannerTemp-", 0) == 0) {
            return true;
        }
    }
    return false;
}

// On a terminal the old unit's settings are saved first; whatever the end,
// they are then kept in the data folder and the last message names the file.
struct TerminalCase {
    // newSerial is the unit plugged in, and lastStart begins the final message. settingsCarried
    // chooses whether the old or the new unit's own records are expected at address 4.
    std::string name;
    uint32_t newSerial;
    int exitCode;
    std::string lastStart;
    bool settingsCarried;
};

class ReplaceOnTerminalTest : public ReplaceFixture, public testing::WithParamInterface<TerminalCase> {};

// The order matters. sptctl saves the old unit's settings before it asks, so the swap happens only
// after the prompt appears. The answer "o" then lets it carry on with the new unit.
TEST_P(ReplaceOnTerminalTest, KeepsTheSavedSettingsAndNamesThem) {
    const TerminalCase& c = GetParam();
    // Given to sptctl as TMPDIR, so its temporary file can be watched here.
    const std::filesystem::path tmp = folder.file("tmp");
    std::filesystem::create_directories(tmp);
    // The old unit's image before anything ran, compared byte for byte with the kept file.
    const auto before = *bus.settings(OLD_ADDRESS);
    TerminalSptctl terminal({"replace", "--port", link(), "--address", "4", "--serial",
                             std::to_string(c.newSerial), "--name", "Boiler 4"},
                            tmp.string());
    ASSERT_TRUE(terminal.waitFor("[o]k or [c]ancel? ")) << terminal.printed();
    EXPECT_TRUE(contains(terminal.printed(), "Original scanner's settings have been successfully saved."));
    // While sptctl waits, the saved settings exist only as a temporary file; after finish none may
    // be left.
    EXPECT_TRUE(anyTemporaryFile(tmp));
    ASSERT_TRUE(bus.remove(OLD_ADDRESS));
    ASSERT_TRUE(bus.add({FACTORY_ADDRESS, c.newSerial, {6, 0}}));
    const SettingsImage own = *bus.settings(FACTORY_ADDRESS);
    terminal.type("o");
    EXPECT_EQ(terminal.finish(), c.exitCode) << terminal.printed();
    EXPECT_FALSE(anyTemporaryFile(tmp));

    const std::vector<std::filesystem::path> files = kept();
    ASSERT_EQ(files.size(), 1U);
    // The kept file is named after the old unit's serial, 712345, followed by more text.
    EXPECT_TRUE(files[0].filename().string().starts_with("712345-")) << files[0];
    EXPECT_EQ(readBytes(files[0]), std::vector<uint8_t>(before.bytes.begin(), before.bytes.end()));
    // The terminal ends each line with a carriage return as well.
    std::string printed = terminal.printed();
    // With the carriage returns gone, the blank line before the kept-file sentence reads as
    // "\n\n".
    std::erase(printed, '\r');
    // rfind takes the last occurrence of the final message, so the kept-file sentence must come
    // after it.
    const auto last = printed.rfind(c.lastStart);
    ASSERT_NE(last, std::string::npos) << printed;
    EXPECT_TRUE(contains(printed.substr(last),
                         "\n\nThe original scanner's settings are kept in " + files[0].string() + "."))
        << printed;

    const auto now = *bus.settings(OLD_ADDRESS);
    EXPECT_EQ(now.serialNumber(), c.newSerial);
    for (std::size_t file = 0; file < SettingsImage::FILE_COUNT; ++file) {
        // In the OlderModel case the file is refused, so the unit keeps its own records; in
        // SameModel it takes the old ones.
        EXPECT_EQ(now.fileRecord(file), c.settingsCarried ? before.fileRecord(file) : own.fileRecord(file));
    }
}

INSTANTIATE_TEST_SUITE_P(Ends, ReplaceOnTerminalTest,
                         testing::Values(TerminalCase{"SameModel", NEW_SERIAL, 0,
                                                      "Replace Scanner Complete: ", true},
                                         TerminalCase{"OlderModel", OLDER_MODEL_SERIAL, 3,
                                                      "Replace Scanner Complete without Settings: ", false}),
                         [](const testing::TestParamInfo<TerminalCase>& info) { return info.param.name; });

} // namespace
} // namespace cmdtest
