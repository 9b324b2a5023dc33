// sptctl name and passcode against simulated scanners: what reaches the
// scanner, what is printed, what is refused, and that a passcode change
// leaves the scanner alone for its whole restart.
#include "CmdTestSupport.h"

#include "sim/ScannerSetup.h"

#include <fstream>
#include <sstream>

namespace cmdtest {
namespace {

using namespace std::chrono_literals;

// Both are matched as substrings of stderr, so other lines around them do not fail the tests.
constexpr const char* NAME_READ_FAILED = "Failed to read current Scanner Name from Device\n";
constexpr const char* NAME_WRITE_FAILED = "Update of Scanner Name on Device failed.\n";

// The scanners of SimulatedLine, and a model 3+ built without Bluetooth at 7;
// the user's settings are the test's own.
class DeviceCommandsTest : public SimulatedLine {
protected:
    static constexpr uint8_t NO_BLUETOOTH_ADDRESS = 7;

    void SetUp() override {
        SimulatedLine::SetUp();
        // NOBT gives a model 3+ without Bluetooth at 7, where passcode reads fail.
        ASSERT_TRUE(bus.add(*sim::parseScannerSetup("7:754321:6.0:NOBT")));
    }

    // The command comes first, then port and address, then any further arguments in order.
    Outcome run(const char* command, int address, std::vector<std::string> more = {}) {
        std::vector<std::string> arguments{command, "--port", link(), "--address", std::to_string(address)};
        arguments.insert(arguments.end(), more.begin(), more.end());
        return sptctl(arguments);
    }
    // Writes SptComm.conf under the XDG_CONFIG_HOME set by the config member; the [Settings]
    // header comes first so every key line falls in that section.
    void writeSettings(const std::string& lines) {
        writeText(folder.path() / "config" / "Talvo" / "SptComm.conf", "[Settings]\n" + lines);
    }
    // Zero-filled first, so shorter names end in zero bytes. The copy has no bound, so the text
    // must fit sim::DeviceName; the tests pass at most 128 bytes.
    static sim::DeviceName deviceName(const std::string& text) {
        sim::DeviceName name{};
        std::copy(text.begin(), text.end(), name.begin());
        return name;
    }

    // Members are built after the base, so folder already exists; XDG_CONFIG_HOME points into this
    // test's folder for the whole test and is put back when the fixture ends.
    EnvironmentValue config{"XDG_CONFIG_HOME", folder.file("config")};
};

TEST_F(DeviceCommandsTest, NameReadPrintsTheNameOrAnEmptyLine) {
    ASSERT_TRUE(bus.setName(4, deviceName("Boiler 4 east")));
    const Outcome named = run("name", 4);
    ASSERT_EQ(named.exitCode, 0) << named.err;
    EXPECT_EQ(named.out, "Boiler 4 east\n");

    // A new scanner's erased field.
    const Outcome unnamed = run("name", 5);
    ASSERT_EQ(unnamed.exitCode, 0) << unnamed.err;
    // An erased field prints as an empty line and exit 0, not as its raw bytes.
    EXPECT_EQ(unnamed.out, "\n");
}

TEST_F(DeviceCommandsTest, NameReadOfAScannerWithoutANameFails) {
    // A model 1 never answers ReadName.
    const Outcome model1 = run("name", 1);
    EXPECT_EQ(model1.exitCode, 1);
    EXPECT_EQ(model1.out, "");
    EXPECT_NE(model1.err.find(NAME_READ_FAILED), std::string::npos) << model1.err;
}

// One row of the table: the argument, the expected exit code and streams, and the name the scanner
// holds afterwards, where nullopt means the field is still erased.
struct NameWriteCase {
    const char* name;
    std::string newName;
    int exitCode;
    std::string out;
    std::string err;
    // What the scanner keeps afterwards, when the write reached it.
    std::optional<std::string> kept;
};

class NameWrites : public DeviceCommandsTest, public ::testing::WithParamInterface<NameWriteCase> {};

// Each case is also judged on the bus, so a name refused before sending must leave scanner 4's
// field erased.
TEST_P(NameWrites, SucceedOnlyWhenTheScannerEchoesTheName) {
    const NameWriteCase& c = GetParam();
    const Outcome written = run("name", 4, {c.newName});
    EXPECT_EQ(written.exitCode, c.exitCode) << written.err;
    EXPECT_EQ(written.out, c.out);
    EXPECT_EQ(written.err, c.err);
    const sim::DeviceName kept = *bus.name(4);
    // Erased bytes are 0xFF.
    sim::DeviceName erased;
    erased.fill(0xFF);
    EXPECT_EQ(kept, c.kept ? deviceName(*c.kept) : erased);
}

INSTANTIATE_TEST_SUITE_P(
    Table, NameWrites,
    ::testing::Values(
        NameWriteCase{"Plain", "Boiler 4 east", 0,
                      "Update of Scanner Name on Device to 'Boiler 4 east' succeeded.\n", "",
                      "Boiler 4 east"},
        NameWriteCase{"WholeField", std::string(128, 'N'), 0,
                      "Update of Scanner Name on Device to '" + std::string(128, 'N') + "' succeeded.\n", "",
                      std::string(128, 'N')},
        // The scanner takes it, but its echo reads as an erased field: not the
        // name that was sent.
        NameWriteCase{"OnlyErasedBytes", "\xFF\xFF", 1, "", NAME_WRITE_FAILED, "\xFF\xFF"},
        NameWriteCase{"OneCharacter", "B", 1, "", "The name must have at least two characters.\n",
                      std::nullopt},
        NameWriteCase{"LongerThanTheField", std::string(129, 'N'), 2, "",
                      "sptctl name: NEW-NAME has 129 bytes; a scanner keeps at most 128\n"
                      "Try 'sptctl name --help'.\n",
                      std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// A model 1 fails the write with exit 1 and prints nothing on stdout.
TEST_F(DeviceCommandsTest, NameWriteToAScannerWithoutANameFails) {
    const Outcome model1 = run("name", 1, {"Boiler 1"});
    EXPECT_EQ(model1.exitCode, 1);
    EXPECT_EQ(model1.out, "");
    EXPECT_NE(model1.err.find(NAME_WRITE_FAILED), std::string::npos) << model1.err;
}

// One frame the simulator heard: when (steady clock, microseconds) and what.
struct HeardFrame {
    long long micros = 0;
    std::vector<uint8_t> bytes;
};

// Each trace line holds a decimal timestamp and then bytes in hex. std::hex is set only after the
// timestamp, and every line gets a fresh stream, so the next timestamp reads as decimal. A line
// without bytes still adds a frame with an empty bytes vector.
std::vector<HeardFrame> heardFrames(const std::filesystem::path& trace) {
    std::vector<HeardFrame> frames;
    std::ifstream file(trace);
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream words(line);
        HeardFrame frame;
        words >> frame.micros;
        unsigned byte = 0;
        while (words >> std::hex >> byte) {
            frame.bytes.push_back(static_cast<uint8_t>(byte));
        }
        frames.push_back(frame);
    }
    return frames;
}

// The function code is the frame's second byte, after the address, as the loop below reads it.
constexpr uint8_t FUNCTION_SET_PASSCODE = 0x58;
constexpr uint8_t FUNCTION_RESTORE_PASSCODE = 0x59;

TEST_F(DeviceCommandsTest, PasscodeReadPrintsBothPasscodes) {
    const Outcome fresh = run("passcode", 4);
    ASSERT_EQ(fresh.exitCode, 0) << fresh.err;
    // The factory gives both the serial number's digits.
    EXPECT_EQ(fresh.out, "Active passcode:  712345\nDefault passcode: 712345\n");

    // Without Bluetooth the read fails with exit 1 and prints nothing on stdout.
    const Outcome noBluetooth = run("passcode", NO_BLUETOOTH_ADDRESS);
    EXPECT_EQ(noBluetooth.exitCode, 1);
    EXPECT_EQ(noBluetooth.out, "");
    EXPECT_NE(noBluetooth.err.find("Failed to read current Active Bluetooth Passcode\n"), std::string::npos)
        << noBluetooth.err;
}

TEST_F(DeviceCommandsTest, PasscodeChangesLeaveTheScannerAloneWhileItRestarts) {
    constexpr auto HOLD = 1500ms;
    writeSettings("DelayForScannerResetAfterBTConfig=1500\n");
    // The 1000 ms restart lies inside the 1500 ms hold, so the gap measured below comes from
    // sptctl waiting out its configured delay.
    bus.setRestartTime(1000ms);
    // Flame off, since a change with flame on is refused by default.
    bus.setFlame(4, false);
    const std::string trace = folder.file("trace");
    ASSERT_TRUE(server.setTrace(trace));

    const Outcome set = run("passcode", 4, {"--set", "012345"});
    ASSERT_EQ(set.exitCode, 0) << set.err;
    EXPECT_EQ(set.out, "Update of Active Bluetooth Passcode to '012345' succeeded.\n");
    // "012345" is stored as three two-digit pairs, {1, 23, 45}; the default from serial 712345 is
    // {71, 23, 45}.
    EXPECT_EQ(bus.activePasscode(4), (sim::Passcode{1, 23, 45}));
    const Outcome afterSet = run("passcode", 4);
    EXPECT_EQ(afterSet.out, "Active passcode:  012345\nDefault passcode: 712345\n") << afterSet.err;

    const Outcome restore = run("passcode", 4, {"--restore-default"});
    ASSERT_EQ(restore.exitCode, 0) << restore.err;
    EXPECT_EQ(restore.out, "Restore Default Bluetooth Passcode succeeded.\n");
    EXPECT_EQ(bus.activePasscode(4), (sim::Passcode{71, 23, 45}));
    const Outcome afterRestore = run("passcode", 4);
    EXPECT_EQ(afterRestore.out, "Active passcode:  712345\nDefault passcode: 712345\n") << afterRestore.err;

    // After each change the next frame to the scanner comes only once the
    // hold has passed, though sptctl ran again at once.
    const std::vector<HeardFrame> frames = heardFrames(trace);
    int changes = 0;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const auto& bytes = frames[i].bytes;
        // Frames shorter than two bytes are skipped before the function byte is read, and so is
        // every frame that is not a set or restore to scanner 4.
        if (bytes.size() < 2 || bytes[0] != 4 ||
            (bytes[1] != FUNCTION_SET_PASSCODE && bytes[1] != FUNCTION_RESTORE_PASSCODE)) {
            continue;
        }
        ++changes;
        ASSERT_LT(i + 1, frames.size()) << "nothing asked after the change";
        EXPECT_EQ(frames[i + 1].bytes[0], 4);
        // The gap is in microseconds: at least 1,500,000 for the 1500 ms hold.
        EXPECT_GE(frames[i + 1].micros - frames[i].micros,
                  std::chrono::duration_cast<std::chrono::microseconds>(HOLD).count());
    }
    // Exactly one set and one restore must be heard; a repeated change frame would raise the
    // count.
    EXPECT_EQ(changes, 2);
}

struct FlameCase {
    const char* name;
    std::string settings;
    std::vector<std::string> change;
    int exitCode;
    std::string err;
};

class PasscodeWhileFlameOn : public DeviceCommandsTest, public ::testing::WithParamInterface<FlameCase> {};

TEST_P(PasscodeWhileFlameOn, IsRefusedUnlessTheSettingsAllowIt) {
    const FlameCase& c = GetParam();
    // A short hold: the scanner and sptctl wait no longer than the test needs.
    writeSettings("DelayForScannerResetAfterBTConfig=200\n" + c.settings);
    bus.setRestartTime(100ms);
    bus.setFlame(4, true);
    // Starting from the default makes any change show as a difference.
    ASSERT_EQ(bus.activePasscode(4), (sim::Passcode{71, 23, 45}));

    const Outcome outcome = run("passcode", 4, c.change);
    EXPECT_EQ(outcome.exitCode, c.exitCode);
    EXPECT_EQ(outcome.err, c.err);
    const bool changed = bus.activePasscode(4) != sim::Passcode{71, 23, 45};
    // Only an allowed --set alters the passcode; an allowed restore writes the default, which
    // equals the start value, so it reads as unchanged.
    EXPECT_EQ(changed, c.exitCode == 0 && c.change[0] == "--set");
}

constexpr const char* REFUSE_SET =
    "Notice: The flame scanner must be in a Flame-off mode to change the Active Bluetooth Passcode\n";
constexpr const char* REFUSE_RESTORE =
    "Notice: The flame scanner must be in a Flame-off mode to Restore the Default Bluetooth Passcode\n";

INSTANTIATE_TEST_SUITE_P(
    Table, PasscodeWhileFlameOn,
    ::testing::Values(
        FlameCase{"SetByDefault", "", {"--set", "123456"}, 1, REFUSE_SET},
        FlameCase{"RestoreByDefault", "", {"--restore-default"}, 1, REFUSE_RESTORE},
        FlameCase{"SetEnforced", "BluetoothFxFlameOffEnforced=1\n", {"--set", "123456"}, 1, REFUSE_SET},
        FlameCase{"SetNotEnforced", "BluetoothFxFlameOffEnforced=0\n", {"--set", "123456"}, 0, ""},
        FlameCase{"RestoreNotEnforced", "BluetoothFxFlameOffEnforced=0\n", {"--restore-default"}, 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct EntryCase {
    const char* name;
    const char* passcode;
    const char* err;
};

class PasscodeEntries : public DeviceCommandsTest, public ::testing::WithParamInterface<EntryCase> {};

// An empty trace shows the entry is checked before any frame, even a read of the current passcode.
TEST_P(PasscodeEntries, AreCheckedBeforeAnythingIsSent) {
    bus.setFlame(4, false);
    const std::string trace = folder.file("trace");
    ASSERT_TRUE(server.setTrace(trace));
    const Outcome refused = run("passcode", 4, {"--set", GetParam().passcode});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, GetParam().err);
    EXPECT_TRUE(heardFrames(trace).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, PasscodeEntries,
    ::testing::Values(EntryCase{"LetterAtTheEnd", "12345a", "The password must consist of only 6 digits.\n"},
                      EntryCase{"FiveDigits", "12345", "The password must have exactly 6 digits.\n"},
                      EntryCase{"SevenDigits", "1234567", "The password must have exactly 6 digits.\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DeviceCommandsTest, PasscodeChangeOfAScannerWithoutBluetoothFails) {
    bus.setFlame(NO_BLUETOOTH_ADDRESS, false);
    // The change fails while reading the current passcode, with the same message as a plain
    // passcode read of scanner 7.
    const Outcome set = run("passcode", NO_BLUETOOTH_ADDRESS, {"--set", "123456"});
    EXPECT_EQ(set.exitCode, 1);
    EXPECT_EQ(set.out, "");
    EXPECT_NE(set.err.find("Failed to read current Active Bluetooth Passcode\n"), std::string::npos)
        << set.err;
}

} // namespace
} // namespace cmdtest
