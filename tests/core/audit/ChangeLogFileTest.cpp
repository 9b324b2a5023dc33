// Where the change record lives, and appends by several processes at once.
#include "core/TempFolder.h"

#include "core/audit/ChangeChain.h"
#include "core/audit/ChangeLogFile.h"
#include "core/audit/ChangeRecorder.h"
#include "core/audit/ChangeRecordText.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace core::audit;

// Saves the variable's prior value (nullopt if it was unset) and then sets or unsets it; the
// destructor puts the prior state back. Only the name pointer is kept, so the string must outlive
// the object; a literal or a constant is used each time.
class Environment {
public:
    Environment(const char* name, const std::optional<std::string>& value) : m_name(name) {
        if (const char* old = std::getenv(name)) {
            m_old = old;
        }
        set(value);
    }
    ~Environment() { set(m_old); }
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;

private:
    void set(const std::optional<std::string>& value) {
        if (value) {
            ::setenv(m_name, value->c_str(), 1);
        } else {
            ::unsetenv(m_name);
        }
    }
    const char* m_name;
    std::optional<std::string> m_old;
};

// HOME stays fixed for the whole loop, while the two per-case objects restore their variables at
// the end of each pass. The expectations are as follows. A non-empty variable wins. An empty one
// counts as unset. XDG_DATA_HOME is used only when it is an absolute path, and otherwise the home
// fallback applies.
TEST(ChangeLogPath, ComesFromTheVariableThenTheDataFolderThenHome) {
    struct Case {
        const char* name;
        std::optional<std::string> chosen;
        std::optional<std::string> data;
        std::string expected;
    };
    const std::vector<Case> cases{
        {"chosen file", "/plant/changes.jsonl", "/data", "/plant/changes.jsonl"},
        {"data folder", std::nullopt, "/data", "/data/Talvo/SptComm/changes.jsonl"},
        {"empty variable", "", "/data", "/data/Talvo/SptComm/changes.jsonl"},
        {"home", std::nullopt, std::nullopt, "/home/op/.local/share/Talvo/SptComm/changes.jsonl"},
        {"relative data folder", std::nullopt, "data", "/home/op/.local/share/Talvo/SptComm/changes.jsonl"},
    };
    const Environment home("HOME", "/home/op");
    for (const Case& c : cases) {
        const Environment chosen(CHANGE_LOG_VARIABLE, c.chosen);
        const Environment data("XDG_DATA_HOME", c.data);
        EXPECT_EQ(changeLogPath(), c.expected) << c.name;
    }
}

// Three forked children each append 15 records through recordWrite, which finds the file through
// the variable set above. Children leave with _exit, status 1 if a write fails. The parent waits
// for each child and then expects one intact chain of 45 records.
TEST(ChangeLogFile, ProcessesAppendingAtOnceKeepOneChain) {
    TempFolder folder;
    const std::string path = (folder.path() / "changes.jsonl").string();
    const Environment chosen(CHANGE_LOG_VARIABLE, path);
    constexpr int WRITERS = 3;
    constexpr int RECORDS = 15;
    std::vector<pid_t> children;
    for (int writer = 0; writer < WRITERS; ++writer) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int n = 0; n < RECORDS; ++n) {
                WriteReport report{"/dev/ttyUSB" + std::to_string(writer), {writer + 1, std::nullopt, std::nullopt},
                                   "edit", {{"Threshold", "-20 dB", "-" + std::to_string(n) + " dB"}},
                                   WriteOutcome::Confirmed};
                if (!recordWrite(report).ok) {
                    ::_exit(1);
                }
            }
            ::_exit(0);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    std::string text;
    ASSERT_TRUE(readChangeLog(path, text).ok);
    const ChainVerdict verdict = verifyChain(text);
    EXPECT_TRUE(verdict.intact) << verdictText(verdict);
    EXPECT_EQ(verdict.count, static_cast<std::size_t>(WRITERS * RECORDS));
    const auto records = parseChangeLog(text);
    ASSERT_FALSE(records.empty());
    // The program field must end, after its first space, with SPT_VERSION.
    EXPECT_NE(records[0].user, "");
    EXPECT_EQ(records[0].program.substr(records[0].program.find(' ')), " " SPT_VERSION);
}

// A directory sits at the file's path, so the append cannot write there. The error text must
// include the path.
TEST(ChangeLogFile, AFileThatCannotBeWrittenIsAnErrorInWords) {
    TempFolder folder;
    // A folder where the file should be.
    const auto path = folder.path() / "changes.jsonl";
    std::filesystem::create_directory(path);
    ChangeRecord record;
    const auto result = appendChangeRecord(path, record);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find(path.string()), std::string::npos) << result.error;
    EXPECT_EQ(recordFailureNotice(result.error).caption, "Change Record");
}

// Milliseconds since the epoch must print in UTC with exactly three fraction digits and a trailing
// Z.
TEST(ChangeRecorder, TimesAreUtcWithMilliseconds) {
    const auto time = std::chrono::system_clock::time_point(std::chrono::milliseconds(1797273476123));
    EXPECT_EQ(utcTimeText(time), "2026-12-14T18:37:56.123Z");
}

} // namespace
