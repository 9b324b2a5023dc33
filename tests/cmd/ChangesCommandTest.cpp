// The change record from the command line: each kind of write sptctl sends
// leaves one record with the right fields and outcome, `changes` shows and
// filters them, and `changes --verify` names the line that was tampered with.
#include "CmdTestSupport.h"

#include "core/audit/ChangeLogFile.h"
#include "core/audit/ChangeRecordText.h"

#include <fstream>
#include <sstream>

namespace cmdtest {
namespace {

using core::audit::ChangeRecord;
using core::audit::FieldChange;
using core::audit::WriteOutcome;

class ChangesCommandTest : public SimulatedLine {
protected:
    void SetUp() override {
        SimulatedLine::SetUp();
        // Writes SptComm.conf under the config folder that the config member gives as
        // XDG_CONFIG_HOME, with DelayForScannerResetAfterBTConfig set to 200.
        writeText(folder.path() / "config" / "Talvo" / "SptComm.conf",
                  "[Settings]\nDelayForScannerResetAfterBTConfig=200\n");
        bus.setFlame(4, false);
    }

    // Builds the command, port and address, followed by the command's own arguments.
    std::vector<std::string> onScanner(const std::string& command, int address,
                                       std::vector<std::string> more = {}) const {
        std::vector<std::string> arguments{command, "--port", link(), "--address", std::to_string(address)};
        arguments.insert(arguments.end(), more.begin(), more.end());
        return arguments;
    }

    // Reads the change log through the library's reader, failing the test if the read fails, and
    // parses the text into records in file order.
    std::vector<ChangeRecord> records() const {
        std::string text;
        EXPECT_TRUE(core::audit::readChangeLog(changeLog(), text).ok);
        return core::audit::parseChangeLog(text);
    }

    // The log's raw bytes, used in failure messages and as the base for the tampering edits.
    std::string logText() const {
        std::ifstream in(changeLog(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Truncates the log and writes the given text in its place, to stand for a record edited or
    // cut outside sptctl.
    void writeLog(const std::string& text) const {
        std::ofstream(changeLog(), std::ios::binary | std::ios::trunc) << text;
    }

    // Points XDG_CONFIG_HOME at the test folder's config directory, which SetUp fills in.
    EnvironmentValue config{"XDG_CONFIG_HOME", folder.file("config")};
};

// One parameterised case: the command, its target scanner, and the single record it must leave.
// exitCode defaults to 0.
struct WriteCase {
    const char* name;
    // The command's arguments after the port and address.
    std::string command;
    int address;
    std::vector<std::string> more;
    std::string action;
    // The changes the record must hold, in its order (every one of them).
    std::vector<FieldChange> changes;
    WriteOutcome outcome;
    bool scannerKnown;
    int exitCode = 0;
};

class EachWrite : public ChangesCommandTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(EachWrite, LeavesOneRecordWithItsChangesAndOutcome) {
    const WriteCase& c = GetParam();
    const Outcome run = sptctl(onScanner(c.command, c.address, c.more));
    ASSERT_EQ(run.exitCode, c.exitCode) << run.err;
    const auto written = records();
    // Each command leaves exactly one record, the failed model 1 name write included.
    ASSERT_EQ(written.size(), 1u) << logText();
    const ChangeRecord& record = written.front();
    EXPECT_EQ(record.write.action, c.action);
    EXPECT_EQ(record.write.changes, c.changes);
    EXPECT_EQ(record.write.outcome, c.outcome);
    EXPECT_EQ(record.write.port, link());
    EXPECT_EQ(record.write.scanner.address, c.address);
    EXPECT_EQ(record.program, "sptctl " SPT_VERSION);
    EXPECT_FALSE(record.user.empty());
    EXPECT_FALSE(record.host.empty());
    // scannerKnown is false for the name and passcode cases. Only the edit and set-active-file
    // cases on scanner 4 check its serial and firmware.
    if (c.scannerKnown) {
        EXPECT_EQ(record.write.scanner.serial, c.address == 4 ? "712345" : "123456");
        EXPECT_EQ(record.write.scanner.firmware, "6.0");
    }
    // The passcode case sets 123456. That text followed by a quote in the log would mean the
    // passcode itself reached the record, instead of the ****** it must show.
    EXPECT_EQ(logText().find("123456\""), std::string::npos) << "a passcode reached the record";
}

// Each case is named by its name field. Passcode writes are Unconfirmed and show both values as
// ******. The model 1 name write fails with exit 1, and its old value is "(not read)".
INSTANTIATE_TEST_SUITE_P(
    Sptctl, EachWrite,
    ::testing::Values(
        WriteCase{"threshold", "edit", 4, {"--threshold", "-10"}, "edit",
                  {{"Threshold (File A)", "-20.0", "-10.0"}}, WriteOutcome::Confirmed, true},
        WriteCase{"manual_gain", "edit", 4, {"--auto-gain", "off"}, "edit",
                  {{"Gain Configuration (File A)", "Auto", "Manual"}}, WriteOutcome::Confirmed, true},
        WriteCase{"active_file", "set-active-file", 4, {"--file", "C"}, "set-active-file",
                  {{"Last Active File", "A", "C"}}, WriteOutcome::Confirmed, true},
        WriteCase{"name", "name", 4, {"Boiler 4"}, "name", {{"Name", "", "Boiler 4"}}, WriteOutcome::Confirmed,
                  false},
        // A model 1 answers no name request: the write goes out and fails.
        WriteCase{"refused_name", "name", 1, {"Boiler 1"}, "name", {{"Name", "(not read)", "Boiler 1"}},
                  WriteOutcome::Failed, false, 1},
        WriteCase{"passcode", "passcode", 4, {"--set", "123456"}, "passcode",
                  {{"Bluetooth Passcode", "******", "******"}}, WriteOutcome::Unconfirmed, false},
        WriteCase{"default_passcode", "passcode", 4, {"--restore-default"}, "passcode",
                  {{"Bluetooth Passcode", "******", "******"}}, WriteOutcome::Unconfirmed, false}),
    [](const ::testing::TestParamInfo<WriteCase>& info) { return std::string(info.param.name); });

TEST_F(ChangesCommandTest, ARestoreRecordsTheFieldsThatDiffer) {
    // Backs up scanner 5, edits scanner 4's threshold to -10, then restores 5's file into 4 with
    // --yes. That gives two records, the restore second.
    ASSERT_EQ(sptctl({"backup", "--port", link(), "--address", "5", "-o", folder.file("five.spt")}).exitCode, 0);
    ASSERT_EQ(sptctl(onScanner("edit", 4, {"--threshold", "-10"})).exitCode, 0);
    const Outcome restore = sptctl(onScanner("restore", 4, {"--yes", folder.file("five.spt")}));
    ASSERT_EQ(restore.exitCode, 0) << restore.err;
    const auto written = records();
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[1].write.action, "restore");
    EXPECT_EQ(written[1].write.outcome, WriteOutcome::Confirmed);
    EXPECT_EQ(written[1].write.scanner.serial, "712345");
    // The threshold edited before goes back to the other scanner's.
    const auto& changes = written[1].write.changes;
    // Among the restore's changes, the threshold goes from -10.0 back to scanner 5's -20.0.
    EXPECT_NE(std::find(changes.begin(), changes.end(), FieldChange{"Threshold (File A)", "-10.0", "-20.0"}),
              changes.end())
        << core::audit::recordLine(written[1]);
}

TEST_F(ChangesCommandTest, AWriteNotRecordedIsReportedTruthfullyAndEndsWithExitCode2) {
    // A folder where the record's file should be.
    std::filesystem::create_directories(changeLog());
    const Outcome run = sptctl(onScanner("name", 4, {"Boiler 4"}));
    // The write itself succeeded, and stdout says so. Exit 2, with stderr naming the log path,
    // reports that the record was not kept.
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "Update of Scanner Name on Device to 'Boiler 4' succeeded.\n") << run.err;
    EXPECT_NE(run.err.find("the write is not in the change record"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(changeLog()), std::string::npos) << run.err;
}

TEST_F(ChangesCommandTest, ListsFiltersAndVerifiesTheRecord) {
    ASSERT_EQ(sptctl(onScanner("name", 4, {"Boiler 4"})).exitCode, 0);
    ASSERT_EQ(sptctl(onScanner("name", 5, {"Boiler 5"})).exitCode, 0);
    ASSERT_EQ(sptctl(onScanner("edit", 5, {"--threshold", "-10"})).exitCode, 0);

    const Outcome all = sptctl({"changes"});
    ASSERT_EQ(all.exitCode, 0) << all.err;
    const auto lines = linesOf(all.out);
    // One header line starting with "Time", then one line for each of the three records, in the
    // order written.
    ASSERT_EQ(lines.size(), 4u) << all.out;
    EXPECT_EQ(lines[0].substr(0, 4), "Time");
    EXPECT_NE(lines[1].find("name"), std::string::npos);
    EXPECT_NE(lines[1].find("Name:  -> Boiler 4"), std::string::npos) << lines[1];
    // The scanner appears as its address with the serial in brackets, "5 (798765)".
    EXPECT_NE(lines[3].find("5 (798765)"), std::string::npos) << lines[3];
    EXPECT_NE(lines[3].find("Threshold (File A): -20.0 -> -10.0"), std::string::npos) << lines[3];

    struct Filter {
        std::vector<std::string> options;
        std::size_t records;
    };
    // Address 5 has two records. Serial 798765 matches only the edit, because a name write records
    // no serial. JSON output has no header line, and a far-future --since leaves nothing.
    for (const Filter& f : std::vector<Filter>{{{"--address", "5"}, 2},
                                               {{"--serial", "798765"}, 1},
                                               {{"--address", "4", "--json"}, 1},
                                               {{"--since", "2999-01-01"}, 0}}) {
        std::vector<std::string> arguments{"changes"};
        arguments.insert(arguments.end(), f.options.begin(), f.options.end());
        const Outcome filtered = sptctl(arguments);
        ASSERT_EQ(filtered.exitCode, 0) << filtered.err;
        const bool json = f.options.back() == "--json";
        // Text output adds one header line on top of the records; JSON adds none.
        EXPECT_EQ(linesOf(filtered.out).size(), f.records + (json ? 0 : 1)) << f.options[0];
        if (json) {
            EXPECT_TRUE(core::audit::parseRecordLine(linesOf(filtered.out)[0])) << filtered.out;
        }
    }
    // A date written in this form is refused with exit 2.
    EXPECT_EQ(sptctl({"changes", "--since", "13.12.2026"}).exitCode, 2);

    const Outcome intact = sptctl({"changes", "--verify"});
    EXPECT_EQ(intact.exitCode, 0) << intact.err;
    EXPECT_EQ(intact.out, changeLog() + ": 3 records, the chain is intact.\n");

    const std::string text = logText();
    const auto logLines = linesOf(text);
    // One byte of the second record's new name, then that line removed.
    std::string changed = text;
    changed[logLines[0].size() + 1 + logLines[1].find("Boiler 5")] = 'C';
    writeLog(changed);
    const Outcome tampered = sptctl({"changes", "--verify"});
    EXPECT_EQ(tampered.exitCode, 1);
    // Verification names the line whose hash no longer matches its text and exits 1.
    EXPECT_EQ(tampered.err, changeLog() + ": line 2: changed (its hash does not match its text)\n");

    writeLog(logLines[0] + "\n" + logLines[2] + "\n");
    const Outcome removed = sptctl({"changes", "--verify"});
    EXPECT_EQ(removed.exitCode, 1);
    EXPECT_NE(removed.err.find("line 2: a record before this line was removed"), std::string::npos) << removed.err;
}

} // namespace
} // namespace cmdtest
