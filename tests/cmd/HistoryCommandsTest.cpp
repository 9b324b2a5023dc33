// sptctl detailed-status and history against simulated scanners: the same
// lines and report texts as the windows, from the scanner's own bytes, and
// the service-information file saved as the File Editor saves it.
#include "CmdTestSupport.h"

#include <fstream>
#include <sstream>

namespace cmdtest {
namespace {

// Each command reaches its scanner by address over the link the simulated line provides.
class HistoryCommandsTest : public SimulatedLine {
protected:
    // Builds: <command> --port <link> --address N, then appends any extra arguments, so a report
    // name or -o path always follows the address.
    Outcome run(const std::string& command, int address, std::vector<std::string> more = {}) {
        std::vector<std::string> arguments{command, "--port", link(), "--address", std::to_string(address)};
        arguments.insert(arguments.end(), more.begin(), more.end());
        return sptctl(arguments);
    }
};

TEST_F(HistoryCommandsTest, DetailedStatusOfAModel1) {
    const Outcome outcome = run("detailed-status", 1, {"--name", "Boiler 1"});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    const std::vector<std::string> lines = linesOf(outcome.out);
    // Both models print 28 lines, and the checks below read fixed indexes in that layout.
    ASSERT_EQ(lines.size(), 28u) << outcome.out;
    EXPECT_EQ(lines[0], "Scanner Name:  Boiler 1");
    EXPECT_EQ(lines[1], "Mdl: Talvo1 SN: 123456 FW: 5.5");
    EXPECT_EQ(lines[3], "Address = 1");
    EXPECT_EQ(lines[4], "Active File = A");
    // Firmware 5.5 has no smoothing value.
    EXPECT_EQ(lines[19], "");
    EXPECT_EQ(lines[25], "No Faults Detected");
    // On this scanner both supply readings print N/A; the model 3+ test expects a real voltage on
    // the same line.
    EXPECT_EQ(lines[26], "Input Voltage = N/A");
    EXPECT_EQ(lines[27], "Input Current = N/A");
}

TEST_F(HistoryCommandsTest, DetailedStatusOfAModel3PlusWithFaults) {
    ASSERT_TRUE(bus.setFaultWord(4, 0x00000082));
    const Outcome outcome = run("detailed-status", 4);
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    const std::vector<std::string> lines = linesOf(outcome.out);
    ASSERT_EQ(lines.size(), 28u) << outcome.out;
    EXPECT_EQ(lines[1], "Mdl: Talvo3+ SN: 712345 FW: 6.0");
    // rfind(x, 0) == 0 checks only that the line starts with x; the product code and smoothing
    // value themselves are not fixed here.
    EXPECT_EQ(lines[2].rfind("Product Code: ", 0), 0u) << lines[2];
    EXPECT_EQ(lines[19].rfind("Smoothing Value = ", 0), 0u) << lines[19];
    EXPECT_EQ(lines[25], "Fault(s) Detected !");
    EXPECT_EQ(lines[26].rfind("Input Voltage = ", 0), 0u);
    EXPECT_NE(lines[26], "Input Voltage = N/A");
}

TEST_F(HistoryCommandsTest, SilentScannerFails) {
    const Outcome outcome = run("detailed-status", SILENT_ADDRESS);
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_NE(outcome.err.find("Communications Error"), std::string::npos) << outcome.err;
}

TEST_F(HistoryCommandsTest, ReportTexts) {
    // With bits 1 and 7 set, the faults report has three lines: the critical heading, then one
    // line per bit.
    ASSERT_TRUE(bus.setFaultWord(1, 0x00000082));
    const Outcome identity = run("history", 1, {"identity"});
    ASSERT_EQ(identity.exitCode, 0) << identity.err;
    EXPECT_EQ(identity.out.rfind("Talvo1 \nAddress = 1 \nSerial Number = 123456 \nScanner Model = MB\n", 0),
              0u)
        << identity.out;

    const Outcome faults = run("history", 1, {"faults"});
    ASSERT_EQ(faults.exitCode, 0) << faults.err;
    const std::vector<std::string> faultLines = linesOf(faults.out);
    ASSERT_EQ(faultLines.size(), 3u) << faults.out;
    EXPECT_EQ(faultLines[0], "Critical Error Detected");

    const Outcome older = run("history", 1, {"first-outs"});
    // Scanner 1 has first-out messages to list; scanner 4 prints a single line saying it has none.
    EXPECT_EQ(older.out.rfind("First Out Message:  Reason for last Flame-out\n\n", 0), 0u) << older.out;
    const Outcome newer = run("history", 4, {"first-outs"});
    EXPECT_EQ(newer.out, "No First Out messages\n");

    const Outcome temperature = run("history", 4, {"--name", "Boiler 4", "temperature"});
    EXPECT_EQ(temperature.out.rfind("Scanner Name: Boiler 4\nCurrent Temperature: ", 0), 0u)
        << temperature.out;

    // With no report named, history prints every report, starting with the identity text and then
    // a blank line.
    const Outcome all = run("history", 1);
    ASSERT_EQ(all.exitCode, 0) << all.err;
    EXPECT_EQ(all.out.rfind(identity.out + "\n", 0), 0u);
    EXPECT_NE(all.out.find("Maximum Temperature Limit = 80 C"), std::string::npos);
}

TEST_F(HistoryCommandsTest, ServiceInformationFile) {
    TempFolder folder;
    const auto path = folder.path() / "service.txt";
    // -o sends the whole service-information text to the file, and standard output stays empty.
    const Outcome outcome = run("history", 4, {"--name", "Boiler 4", "-o", path.string()});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(outcome.out, "");
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_EQ(text.str().rfind("Scanner Service Information. Created by Talvo Software version 7.1 \n\n"
                               "Scanner Name: Boiler 4 \nSerial Number: 712345 \nProduct Code: MB  \n"
                               "Firmware: 6.0 \n\n",
                               0),
              0u)
        << text.str();
    // The file must end exactly at "Logging disabled.", with no trailing newline.
    EXPECT_TRUE(text.str().ends_with("No First Out Messages\n\nLogging disabled."));

    // A path under a folder that does not exist cannot be written, which gives exit code 2, not
    // the exit code 1 of a line failure.
    const Outcome unwritable = run("history", 4, {"-o", (folder.path() / "missing" / "x.txt").string()});
    EXPECT_EQ(unwritable.exitCode, 2);
}

TEST_F(HistoryCommandsTest, UnknownReportIsAUsageError) {
    EXPECT_EQ(run("history", 1, {"everything"}).exitCode, 2);
}

} // namespace
} // namespace cmdtest
