// sptctl edit and set-active-file against simulated scanners: what reaches
// the scanner's active file, what is printed, and what is refused.
#include "CmdTestSupport.h"

#include "core/settings/ConfigWrite.h"
#include "sim/ScannerSetup.h"

#include <cstdlib>

namespace cmdtest {
namespace {

using core::settings::FileRecord;
using core::settings::SettingsImage;

class EditCommandsTest : public SimulatedLine {
protected:
    static constexpr int SB_ADDRESS = 6;

    void SetUp() override {
        SimulatedLine::SetUp();
        ASSERT_TRUE(bus.add(*sim::parseScannerSetup("6:512345:6.0:SB")));
        // The user's settings are the test's own: no factory secret.
        ::setenv("XDG_CONFIG_HOME", folder.file("config").c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("XDG_CONFIG_HOME");
        SimulatedLine::TearDown();
    }

    Outcome edit(int address, std::vector<std::string> edits) {
        std::vector<std::string> arguments{"edit", "--port", link(), "--address", std::to_string(address)};
        arguments.insert(arguments.end(), edits.begin(), edits.end());
        return sptctl(arguments);
    }
    FileRecord fileA(uint8_t address) const { return bus.settings(address)->fileRecord(0); }

    // Changes the scanner's whole image over the line, as a configuration
    // write of the program would.
    void writeImage(uint8_t address, const SettingsImage& image) {
        simtest::LineClient client(link());
        ASSERT_TRUE(client.isOpen());
        const auto request = commands.writeConfigPage(address, image.bytes, core::settings::SELECTOR_COMMON_DATA);
        ASSERT_EQ(client.exchange(simtest::withCrc(request), SettingsImage::SIZE).size(), SettingsImage::SIZE);
    }

    core::protocol::CommandSet commands;
};

TEST_F(EditCommandsTest, EachEditReachesTheActiveFileAndPrintsItsChange) {
    // The factory file A: threshold -20 dB, automatic gain on the high
    // channel, 28 Hz with 6 Hz of band.
    const Outcome threshold = edit(4, {"--threshold", "12"});
    ASSERT_EQ(threshold.exitCode, 0) << threshold.err;
    // +12 dB lies beyond the highest code: 255, +5.75 dB.
    EXPECT_EQ(fileA(4).threshold(), 255);
    EXPECT_EQ(threshold.out, "threshold: -20.00 dB -> 5.75 dB\n");

    const Outcome gain = edit(4, {"--auto-gain", "off", "--channel", "low", "--gain", "10"});
    ASSERT_EQ(gain.exitCode, 0) << gain.err;
    EXPECT_FALSE(fileA(4).automaticGain());
    EXPECT_FALSE(fileA(4).highGainChannel());
    // (11.15 - 10 / 10) / 0.045 = 225.6: code 226 (9.80) is the nearest.
    EXPECT_EQ(fileA(4).manualGain(), 226);
    EXPECT_EQ(linesOf(gain.out)[0], "automatic gain: on -> off");
    EXPECT_EQ(linesOf(gain.out)[1], "gain channel: high -> low");
}

TEST_F(EditCommandsTest, FrequencyAndBandwidthKeepTheBandInsideTheScannersRange) {
    const struct Case {
        std::vector<std::string> edits;
        int frequency;
        int bandwidth;
    } cases[] = {
        // 6 Hz with 3 Hz either side would reach below 6 Hz.
        {{"--frequency", "6"}, 9, 6},
        // 32 Hz around 20 Hz would reach 4 Hz: 2 x 20 - 12.
        {{"--frequency", "20", "--bandwidth", "32"}, 20, 28},
        {{"--frequency", "100", "--bandwidth", "40"}, 100, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edits[0] + " " + c.edits[1]);
        const Outcome outcome = edit(1, c.edits);
        ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
        EXPECT_EQ(fileA(1).flickerFrequency(), c.frequency);
        EXPECT_EQ(fileA(1).flickerBandwidth(), c.bandwidth);
    }
}

TEST_F(EditCommandsTest, RefusalsChangeNothing) {
    const FileRecord sb = fileA(SB_ADDRESS);
    const Outcome noAccess = edit(SB_ADDRESS, {"--threshold", "0"});
    EXPECT_EQ(noAccess.exitCode, 1);
    EXPECT_NE(noAccess.err.find("SB"), std::string::npos);
    const Outcome wrong = edit(SB_ADDRESS, {"--threshold", "0", "--factory-password", "guess"});
    EXPECT_EQ(wrong.exitCode, 1);
    EXPECT_EQ(wrong.err, "Incorrect Password:  Access Denied!\n");
    EXPECT_EQ(fileA(SB_ADDRESS), sb);

    // With the factory password the SB scanner is changed after all.
    const Outcome factory = edit(SB_ADDRESS, {"--threshold", "0", "--factory-password", "K&rop5831"});
    EXPECT_EQ(factory.exitCode, 0) << factory.err;
    EXPECT_EQ(fileA(SB_ADDRESS).threshold(), 232);

    // A record without its marker is never written back.
    SettingsImage image = *bus.settings(1);
    FileRecord spoiled = image.fileRecord(0);
    spoiled.setMarker(0);
    image.setFileRecord(0, spoiled);
    writeImage(1, image);
    const Outcome logic = edit(1, {"--threshold", "0"});
    EXPECT_EQ(logic.exitCode, 1);
    EXPECT_EQ(logic.err, "Setup Error: Logic Error\nscanner 1: nothing was changed\n");
    EXPECT_EQ(fileA(1), spoiled);

    const Outcome silent = edit(SILENT_ADDRESS, {"--threshold", "0"});
    EXPECT_EQ(silent.exitCode, 1);
    EXPECT_EQ(silent.err, "Communications Error\nscanner 9: COMM_SHORT_REPLY\n");

    EXPECT_EQ(edit(1, {}).exitCode, 2);
    EXPECT_EQ(edit(1, {"--auto-gain", "maybe"}).exitCode, 2);
}

TEST_F(EditCommandsTest, SetActiveFileUnlessTheInputLinesChooseIt) {
    const Outcome moved = sptctl({"set-active-file", "--port", link(), "--address", "4", "--file", "C"});
    ASSERT_EQ(moved.exitCode, 0) << moved.err;
    EXPECT_EQ(moved.out, "active file: A -> C\n");
    EXPECT_EQ(bus.settings(4)->activeFile() & 0x03, 2);

    SettingsImage image = *bus.settings(4);
    image.setRemoteFileSelect(0x01);
    writeImage(4, image);
    const Outcome refused = sptctl({"set-active-file", "--port", link(), "--address", "4", "--file", "B"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err, "Could not set actie file because Remote File Select is enabled.\nFiles may be changed "
                           "only by the input lines.\nRefer to the User's manual.\n\nFrom the menu, select "
                           "Edit|Remote File Select\n");
    EXPECT_EQ(bus.settings(4)->activeFile() & 0x03, 2);

    EXPECT_EQ(sptctl({"set-active-file", "--port", link(), "--address", "4", "--file", "E"}).exitCode, 2);
}

} // namespace
} // namespace cmdtest
