// sptctl diff against simulated scanners: a backup agrees with its scanner
// until a setpoint changes, and the changed row is shown file beside scanner.
#include "CmdTestSupport.h"

namespace cmdtest {
namespace {

class DiffCommandTest : public SimulatedLine {
protected:
    Outcome diff(int address, const std::string& file) {
        return sptctl({"diff", "--port", link(), "--address", std::to_string(address), folder.file(file)});
    }
};

TEST_F(DiffCommandTest, ABackupAgreesUntilAnEditChangesASetpoint) {
    ASSERT_EQ(sptctl({"backup", "--port", link(), "--address", "4", "-o", folder.file("kiln.spt")}).exitCode,
              0);
    // The scanner has warmed up since: a measurement, not a setpoint.
    ASSERT_TRUE(bus.setTemperature(4, 71));
    const Outcome agree = diff(4, "kiln.spt");
    ASSERT_EQ(agree.exitCode, 0) << agree.err;
    EXPECT_EQ(agree.out, "The scanner's setpoints agree with " + folder.file("kiln.spt") + "\n");

    const Outcome edited = sptctl({"edit", "--port", link(), "--address", "4", "--threshold", "3"});
    ASSERT_EQ(edited.exitCode, 0) << edited.err;
    const Outcome differ = diff(4, "kiln.spt");
    EXPECT_EQ(differ.exitCode, 1) << differ.err;
    // File A's threshold, -20 dB from the factory, is now 3 dB.
    EXPECT_EQ(
        linesOf(differ.out),
        (std::vector<std::string>{
            "File                                                | Scanner",
            "Threshold =           -20.0   -20.0   -20.0   -20.0 | Threshold =           3.0     -20.0   "
            "-20.0   -20.0",
        }));
}

TEST_F(DiffCommandTest, AFileOrScannerThatCannotBeReadIsAnError) {
    ASSERT_EQ(sptctl({"backup", "--port", link(), "--address", "1", "-o", folder.file("old.spt")}).exitCode,
              0);
    std::vector<uint8_t> damaged = readBytes(folder.path() / "old.spt");
    damaged.pop_back();
    writeBytes(folder.path() / "short.spt", damaged);

    const Outcome shortFile = diff(1, "short.spt");
    EXPECT_EQ(shortFile.exitCode, 2);
    EXPECT_EQ(linesOf(shortFile.err).front(), "File CRC Error. Could not read file from disk.");

    const Outcome silent = diff(SILENT_ADDRESS, "old.spt");
    EXPECT_EQ(silent.exitCode, 2);
    EXPECT_EQ(linesOf(silent.err).front(), "Communications Error");
}

} // namespace
} // namespace cmdtest
