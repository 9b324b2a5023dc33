// sptctl config against simulated scanners whose configuration was changed
// over the line first: every field comes from the scanner's own bytes, the
// response times from its active file, and what a model lacks says so.
#include "CmdTestSupport.h"

#include "core/settings/ConfigWrite.h"
#include "core/settings/SettingsImage.h"

namespace cmdtest {
namespace {

using core::settings::CurrentOutput;
using core::settings::SettingsImage;

// Scanner 5 is rewritten over the line itself, so config must read back exactly what a
// configuration write stored, while scanner 1 keeps its factory values for the contrast.
class ConfigCommandTest : public SimulatedLine {
protected:
    static constexpr uint8_t CHANGED = 5;

    // Scanner 5 runs file B, configured unlike the factory in every field.
    void SetUp() override {
        SimulatedLine::SetUp();
        // A copy of the simulator's image is edited and sent whole, so every field not touched
        // here keeps scanner 5's own value.
        SettingsImage image = *bus.settings(CHANGED);
        core::settings::FileRecord fileB = image.fileRecord(1);
        // Response times of 2, 4 and 5 s differ from one another and from scanner 1's 1, 3 and 2
        // s, so a field read from the wrong place shows.
        fileB.setFort(2);
        fileB.setMffrt(4);
        fileB.setTffrt(5);
        // The gain is stored in tenths: 25 prints as 2.5 mA/dB and arrives as 2.5 in JSON.
        fileB.setCurrent1Gain(25);
        // The disabled mains and solar bits give "mains disabled, rail enabled, solar disabled,
        // flame enabled", so each logic input is checked separately.
        fileB.setFlags(core::settings::FLAG_AUTOMATIC_GAIN | core::settings::FLAG_MULTIPLE_FUELS |
                       core::settings::FLAG_NOISE_FILTER_DISABLED |
                       core::settings::FLAG_MAINS_LOGIC_DISABLED | core::settings::FLAG_SOLAR_LOGIC_DISABLED);
        image.setFileRecord(1, fileB);
        // The low two bits choose the active file, 1 being B to match fileRecord(1); the other
        // bits of the byte are kept.
        image.setActiveFile(static_cast<uint8_t>((image.activeFile() & ~0x03) | 1));
        image.setSmoothing(3);
        // A negative slope checks that the code is read as signed: -1234 must not print as a large
        // positive number.
        image.setCalibrationSlope(CurrentOutput::First, -1234);
        image.setCalibrationOffset(CurrentOutput::First, 567);
        image.setCalibrationSlope(CurrentOutput::Second, 987);
        image.setCalibrationOffset(CurrentOutput::Second, 12);
        // Two of the three relay bits are set, leaving mimic flame off, so each relay flag is told
        // apart.
        image.setOutputConfiguration(core::settings::OUTPUT2_SOURCE_TEMPERATURE |
                                     core::settings::RELAY_REVERSE_FLAME |
                                     core::settings::RELAY_OPEN_MEANS_NO_FAULT);
        // Enabled with four inputs.
        image.setRemoteFileSelect(static_cast<uint8_t>(image.remoteFileSelect() | 0x03));

        // The write travels the same link and protocol sptctl uses, rather than changing the
        // simulator's memory directly.
        simtest::LineClient client(link());
        ASSERT_TRUE(client.isOpen());
        const auto request = core::protocol::CommandSet().writeConfigPage(
            CHANGED, image.bytes, core::settings::SELECTOR_COMMON_DATA);
        // The reply must be a whole image long, so a rejected write stops the fixture here rather
        // than failing later in config.
        ASSERT_EQ(client.exchange(simtest::withCrc(request), SettingsImage::SIZE).size(),
                  SettingsImage::SIZE);
        // The field is zero-filled first, so "Boiler 5" is followed by zero bytes; the name is set
        // on the simulator directly.
        sim::DeviceName name{};
        const std::string text = "Boiler 5";
        std::copy(text.begin(), text.end(), name.begin());
        ASSERT_TRUE(bus.setName(CHANGED, name));
    }

    // With json set, --json is added after the address.
    Outcome config(int address, bool json = false) {
        std::vector<std::string> arguments{"config", "--port", link(), "--address", std::to_string(address)};
        if (json) {
            arguments.push_back("--json");
        }
        return sptctl(arguments);
    }
};

// Each line traces to SetUp: file B from the low bits set to 1, "4 inputs" from the 0x03 remote
// file select bits, and calibration codes printed signed.
TEST_F(ConfigCommandTest, TextShowsTheScannersOwnConfiguration) {
    const Outcome changed = config(CHANGED);
    ASSERT_EQ(changed.exitCode, 0) << changed.err;
    EXPECT_EQ(changed.out,
              "Scanner 5, SN 798765, firmware 6.0\n"
              "  Active file:            B\n"
              "  Response times:         FORT 2 s, MFFRT 4 s, TFFRT 5 s\n"
              "  4-20 mA #1 gain:        2.5 mA/dB\n"
              "  4-20 mA #1 smoothing:   3\n"
              "  4-20 mA #1 calibration: slope code -1234, offset code 567\n"
              "  4-20 mA #2 calibration: slope code 987, offset code 12\n"
              "  4-20 mA #2 mapping:     temperature\n"
              "  Multiple fuels:         on\n"
              "  Noise filter:           off\n"
              "  Relay:                  mimic flame off, reverse flame on, open means no fault on\n"
              "  Signal logic:           mains disabled, rail enabled, solar disabled, flame enabled\n"
              "  Remote file select:     4 inputs\n"
              "  Bluetooth option:       yes\n"
              "  Name on device:         Boiler 5\n");
    // A full success writes nothing at all to stderr.
    EXPECT_EQ(changed.err, "");
}

TEST_F(ConfigCommandTest, TextOfAnOldScannerSaysWhatItLacks) {
    // Model 1 with firmware 5.5: byte 58 is no smoothing yet, no name, no
    // Bluetooth, remote file select only on or off.
    const Outcome old = config(1);
    ASSERT_EQ(old.exitCode, 0) << old.err;
    // The name line is absent here rather than empty, and smoothing reads "not available" instead
    // of a value.
    EXPECT_EQ(old.out,
              "Scanner 1, SN 123456, firmware 5.5\n"
              "  Active file:            A\n"
              "  Response times:         FORT 1 s, MFFRT 3 s, TFFRT 2 s\n"
              "  4-20 mA #1 gain:        2.0 mA/dB\n"
              "  4-20 mA #1 smoothing:   not available\n"
              "  4-20 mA #1 calibration: slope code 1000, offset code 0\n"
              "  4-20 mA #2 calibration: slope code 1000, offset code 0\n"
              "  4-20 mA #2 mapping:     gain\n"
              "  Multiple fuels:         off\n"
              "  Noise filter:           on\n"
              "  Relay:                  mimic flame off, reverse flame off, open means no fault off\n"
              "  Signal logic:           mains enabled, rail enabled, solar enabled, flame enabled\n"
              "  Remote file select:     disabled\n"
              "  Bluetooth option:       no\n");
}

// Values come typed: gain as a number, flags as booleans and codes as signed integers, under
// nested relay, signalLogic and calibration objects.
TEST_F(ConfigCommandTest, JsonCarriesTheSameFieldsDecoded) {
    const Outcome changed = config(CHANGED, true);
    ASSERT_EQ(changed.exitCode, 0) << changed.err;
    const JsonValue json = changed.json();
    EXPECT_EQ(json["serial"].text(), "798765");
    EXPECT_EQ(json["firmware"].text(), "6.0");
    EXPECT_EQ(json["activeFile"].text(), "B");
    EXPECT_EQ(json["fortSeconds"].integer(), 2);
    EXPECT_EQ(json["mffrtSeconds"].integer(), 4);
    EXPECT_EQ(json["tffrtSeconds"].integer(), 5);
    EXPECT_DOUBLE_EQ(json["output1GainMilliampsPerDb"].number(), 2.5);
    EXPECT_TRUE(json["smoothingAvailable"].boolean());
    EXPECT_EQ(json["smoothing"].integer(), 3);
    EXPECT_EQ(json["output1Calibration"]["slopeCode"].integer(), -1234);
    EXPECT_EQ(json["output1Calibration"]["offsetCode"].integer(), 567);
    EXPECT_EQ(json["output2Calibration"]["slopeCode"].integer(), 987);
    EXPECT_EQ(json["output2Calibration"]["offsetCode"].integer(), 12);
    EXPECT_EQ(json["output2Mapping"].text(), "temperature");
    EXPECT_TRUE(json["multipleFuels"].boolean());
    EXPECT_FALSE(json["noiseFilter"].boolean());
    EXPECT_FALSE(json["relay"]["mimicFlame"].boolean());
    EXPECT_TRUE(json["relay"]["reverseFlame"].boolean());
    EXPECT_TRUE(json["relay"]["openMeansNoFault"].boolean());
    EXPECT_FALSE(json["signalLogic"]["mains"].boolean());
    EXPECT_TRUE(json["signalLogic"]["rail"].boolean());
    EXPECT_FALSE(json["signalLogic"]["solar"].boolean());
    EXPECT_TRUE(json["signalLogic"]["flame"].boolean());
    EXPECT_EQ(json["remoteFileSelect"].text(), "4 inputs");
    EXPECT_TRUE(json["bluetooth"].boolean());
    EXPECT_EQ(json["name"].text(), "Boiler 5");

    // Fields a model lacks are left out of the JSON entirely, while smoothingAvailable and
    // bluetooth are still present as false.
    const JsonValue old = config(1, true).json();
    EXPECT_FALSE(old["smoothingAvailable"].boolean());
    EXPECT_FALSE(old.has("smoothing"));
    EXPECT_FALSE(old.has("name"));
    EXPECT_EQ(old["remoteFileSelect"].text(), "disabled");
    EXPECT_FALSE(old["bluetooth"].boolean());
}

// Address 9 has no scanner, so nothing reaches stdout and the exit code is 1.
TEST_F(ConfigCommandTest, AScannerThatDoesNotAnswerExitsOne) {
    const Outcome silent = config(SILENT_ADDRESS);
    EXPECT_EQ(silent.exitCode, 1);
    EXPECT_EQ(silent.out, "");
    EXPECT_NE(silent.err.find("Communications Error"), std::string::npos) << silent.err;
}

} // namespace
} // namespace cmdtest
