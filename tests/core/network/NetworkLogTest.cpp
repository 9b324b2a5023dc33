/*
 * Tests the network scanner log in two layers: free functions that build its file name, time
 * stamps and fixed-column entry text and decide whether a status change is due, and a NetworkLog
 * object that writes those lines through an injected clock. Each fixture test enables the log,
 * starts it for a network file in a temporary folder, writes entries and finishes it. It then
 * checks both the in-memory line list and the file on disk. The clock lambda reads the fixture's
 * now member on every call, so a test moves time by changing its fields between calls.
 */
#include "TempFolderTest.h"
#include "core/CalendarTime.h"

#include "core/network/NetworkLog.h"
#include "core/network/NetworkLogEntry.h"

#include <gtest/gtest.h>
#include <string>

using namespace core::network;
using core::Notice;
using core::NoticeIcon;
namespace fs = std::filesystem;

namespace {

// Counts overlapping matches: the search resumes one character after each hit, not after the whole
// match, so "\n\n\n" holds "\n\n" twice.
std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t found = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++found;
    }
    return found;
}

// A log whose clock shows a fixed time the test can move.
class NetworkLogTest : public TempFolderTest {
protected:
    // Declared before log so it is initialised first. The lambda captures this, so each clock read
    // sees the field's current value, not a copy taken at construction.
    std::tm now = calendarTime(2024, 3, 5, 14, 7, 9);
    NetworkLog log{[this] { return now; }};

    // A log that was never enabled answers startOrMove with NotEnabled and creates no file, so
    // every test that needs a file goes through here.
    NetworkLog& enabledLog() {
        log.setEnabled(true);
        return log;
    }
};

// The created line for the fixture's starting clock: hour 14 is written as 02 PM, with two spaces
// between date and time.
const std::string CREATED = "Scanner Log file created: 03-05-24  02:07:09 PM";

} // namespace

// Only a .grf extension, in any case, is replaced; any other extension or none gets .log appended.
// So a.b.grf keeps a.b and a dot in a folder name is left alone.
TEST(NetworkLogEntry, TheLogLivesBesideTheNetworkFile) {
    EXPECT_EQ(logFileName("/plant/Boiler.grf"), fs::path("/plant/Boiler.log"));
    EXPECT_EQ(logFileName("/plant/Boiler.GRF"), fs::path("/plant/Boiler.log"));
    EXPECT_EQ(logFileName("/plant/my.site/Boiler"), fs::path("/plant/my.site/Boiler.log"));
    EXPECT_EQ(logFileName("/plant/a.b.grf"), fs::path("/plant/a.b.log"));
    // Never the network file itself.
    EXPECT_EQ(logFileName("/plant/Odd.log"), fs::path("/plant/Odd.log.log"));
}

// Hour 0 prints as 12 AM, hour 12 as 12 PM and 14 as 02 PM; the year keeps its last two digits.
// Entry times put four spaces between date and time where log times put two. The closing text is
// two lines joined by one newline with none at the end.
TEST(NetworkLogEntry, TimesAreWrittenInTwelveHourForm) {
    EXPECT_EQ(logTimeText(calendarTime(2024, 3, 5, 14, 7, 9)), "03-05-24  02:07:09 PM");
    EXPECT_EQ(entryTimeText(calendarTime(2024, 3, 5, 14, 7, 9)), "03-05-24    02:07:09 PM");
    EXPECT_EQ(logTimeText(calendarTime(2009, 12, 31, 0, 0, 0)), "12-31-09  12:00:00 AM");
    EXPECT_EQ(logTimeText(calendarTime(2030, 1, 1, 12, 59, 59)), "01-01-30  12:59:59 PM");
    EXPECT_EQ(logTimeText(calendarTime(2030, 1, 1, 11, 5, 0)), "01-01-30  11:05:00 AM");
    EXPECT_EQ(createdLine(calendarTime(2024, 3, 5, 14, 7, 9)), CREATED);
    EXPECT_EQ(closedLines(calendarTime(2024, 3, 5, 14, 7, 10)),
              "Scanner Log file closed: 03-05-24  02:07:10 PM\nEnd of Log File");
}

// Layout traced from the expected text: number and padding fill 27 columns, the name 25, the time
// 28 and the flame text 22. The reason is padded to at least 20, but the 22-character reason is
// written whole.
TEST(NetworkLogEntry, EntriesHaveFixedColumns) {
    const std::tm time = calendarTime(2024, 3, 5, 14, 7, 9);
    const std::string columns = "  12   " + std::string(20, ' ') + "Burner 1" + std::string(17, ' ') +
                                "03-05-24    02:07:09 PM" + std::string(5, ' ');
    ASSERT_EQ(columns.size(), 27U + 25U + 28U);

    // The reason column is left out when the state number equals FLAME_STATE_ON. The test compares
    // states, so the flame text alone does not decide it.
    EXPECT_EQ(statusEntryText(12, "Burner 1", 2, "Flame Off", "Signal Below Threshold", time),
              columns + "Flame Off" + std::string(13, ' ') + "Signal Below Threshold");
    // Flame on: no reason column.
    EXPECT_EQ(statusEntryText(12, "Burner 1", FLAME_STATE_ON, "Flame On", "Signal Below Threshold", time),
              columns + "Flame On" + std::string(14, ' '));
    // A short reason is padded to its 20 characters.
    EXPECT_EQ(statusEntryText(12, "Burner 1", 4, "Fault", "Reset", time),
              columns + "Fault" + std::string(17, ' ') + "Reset" + std::string(15, ' '));
    // File-change entries put their text straight after the first three columns, with no flame or
    // reason columns. A NUL previous file prints as '?'.
    EXPECT_EQ(fileChangeEntryText(12, "Burner 1", 'A', 'C', time),
              columns + "Config File changed from A to C");
    EXPECT_EQ(fileChangeEntryText(12, "Burner 1", '\0', 'B', time),
              columns + "Config File changed from ? to B");

    // A three-digit address and a 25-character name fill their columns exactly: the number starts
    // at offset 2 and ends with two spaces, and the name starts at offset 27.
    const std::string wide = statusEntryText(127, "A name of 25 characters!!", 2, "Flame Off", "", time);
    EXPECT_EQ(wide.substr(0, 7), "  127  ");
    EXPECT_EQ(wide.substr(27, 25), "A name of 25 characters!!");
}

// Traced from the cases: leaving a communication error such as CRC is always due, while entering
// one or moving between two is due only with logCommErrors set. "TOUT " with its trailing space
// counts as an ordinary text. An unchanged flame text is due only when the reason changed, and an
// unchanged error is never due.
TEST(NetworkLogEntry, OnlyChangesAndWantedCommErrorsAreLogged) {
    struct Case {
        const char* before;
        const char* after;
        const char* reasonBefore;
        const char* reasonAfter;
        bool logCommErrors;
        bool due;
    };
    const Case cases[] = {
        {"CRC", "Flame On", "", "", false, true},
        {"Flame On", "CRC", "", "", false, false},
        {"CRC", "TOUT", "", "", false, false},
        {"Flame On", "Undefined Comm Error", "", "", false, false},
        {"Flame On", "CRC", "", "", true, true},
        {"Flame On", "TOUT ", "", "", false, true},
        {"Flame On", "Flame On", "", "", false, false},
        {"Flame Off", "Flame Off", "Reason A", "Reason B", false, true},
        {"CRC", "CRC", "", "", true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(statusEntryDue(c.before, c.reasonBefore, c.after, c.reasonAfter, c.logCommErrors), c.due)
            << c.before << " -> " << c.after;
    }
}

// The 50 stale bytes are gone afterwards because the file is truncated on start, not appended to.
// The list-changed callback fires once per added line: the created line plus two entries gives 3.
TEST_F(NetworkLogTest, AStartedLogHoldsTheCreatedLineAndEveryEntry) {
    const fs::path network = folder.file("Boiler.grf");
    // An old log of that name is emptied.
    writeBytes(folder.file("Boiler.log"), std::vector<uint8_t>(50, 'x'));
    int changes = 0;
    log.setListChanged([&] { ++changes; });

    const LogStartResult started = enabledLog().startOrMove(network);
    EXPECT_EQ(started.outcome, LogStart::Started);
    EXPECT_EQ(started.notice, std::nullopt);
    EXPECT_TRUE(log.running());
    EXPECT_EQ(log.logPath(), folder.file("Boiler.log"));
    EXPECT_EQ(log.lastLine(), CREATED);

    log.statusEntry(12, "Burner 1", 2, "Flame Off", "Signal Below Threshold");
    // Only the seconds move, so the second entry carries 14:07:30; each line takes the clock as
    // read when it is written.
    now.tm_sec = 30;
    log.fileChangeEntry(12, "Burner 1", 'A', 'B');
    const std::string status = statusEntryText(12, "Burner 1", 2, "Flame Off", "Signal Below Threshold",
                                               calendarTime(2024, 3, 5, 14, 7, 9));
    const std::string change =
        fileChangeEntryText(12, "Burner 1", 'A', 'B', calendarTime(2024, 3, 5, 14, 7, 30));
    EXPECT_EQ(log.lastLine(), change);
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(std::vector<std::string>(log.list().lines().begin(), log.list().lines().end()),
              (std::vector<std::string>{CREATED, status, change}));

    // Restarting for the same network changes nothing.
    EXPECT_EQ(log.startOrMove(folder.path() / "." / "Boiler.grf").outcome, LogStart::Unchanged);

    // Seconds are still 30, so the closing time becomes 14:08:30.
    now.tm_min = 8;
    ASSERT_TRUE(log.finish(std::nullopt).ok);
    EXPECT_FALSE(log.running());
    // On disk the created line ends with one newline and each entry with two. The closed lines
    // follow last.
    EXPECT_EQ(readText(folder.file("Boiler.log")),
              CREATED + "\n" + status + "\n\n" + change + "\n\n" +
                  "Scanner Log file closed: 03-05-24  02:08:30 PM\nEnd of Log File");
    // The closed lines are not in the list; entries after closing go nowhere.
    EXPECT_EQ(log.list().lines().size(), 3U);
    log.statusEntry(12, "Burner 1", 1, "Flame On", "");
    EXPECT_EQ(log.list().lines().size(), 3U);
}

// Drives the list past its cap: 600 entries plus the created line.
TEST_F(NetworkLogTest, TheListKeepsTheLatest511LinesAndTheFileKeepsAll) {
    enabledLog().startOrMove(folder.file("Big.grf"));
    for (int i = 1; i <= 600; ++i) {
        log.statusEntry(3, "Line" + std::to_string(i), 2, "Flame Off", "Reason");
    }
    const auto& lines = log.list().lines();
    // The list holds at most 511 lines and drops the oldest first.
    ASSERT_EQ(lines.size(), 511U);
    // 601 lines went in (the created line and 600 entries): the first 90 went.
    EXPECT_NE(lines.front().find("Line90 "), std::string::npos) << lines.front();
    EXPECT_NE(lines.back().find("Line600 "), std::string::npos);
    log.finish(std::nullopt);
    const std::string text = readText(folder.file("Big.log"));
    // The file still has every entry, one "\n\n" each, and the created line at offset 0.
    EXPECT_EQ(occurrences(text, "Flame Off"), 600U);
    EXPECT_EQ(occurrences(text, "\n\n"), 600U);
    EXPECT_EQ(text.find(CREATED), 0U);

    // Clearing touches only the in-memory list; the file stays byte for byte as it was finished.
    log.list().clear();
    EXPECT_TRUE(log.list().lines().empty());
    EXPECT_EQ(readText(folder.file("Big.log")), text);
}

TEST_F(NetworkLogTest, CollectingLinesForAScannerKeepsTheLogsOwnLines) {
    enabledLog().startOrMove(folder.file("Plant.grf"));
    log.statusEntry(4, "Kiln", 2, "Flame Off", "Lockout");
    log.statusEntry(5, "Dryer", 1, "Flame On", "");
    log.statusEntry(4, "Kiln", 1, "Flame On", "");
    const auto& lines = log.list().lines();
    // lines[0] is the created line and lines[2] is the Dryer entry. Collecting for Kiln joins each
    // kept line with a trailing newline and skips the other scanner, but the created line comes
    // back even when no scanner matches.
    EXPECT_EQ(log.list().collect("Kiln"), lines[0] + "\n" + lines[1] + "\n" + lines[3] + "\n");
    EXPECT_EQ(log.list().collect("Nobody"), CREATED + "\n");
}

TEST_F(NetworkLogTest, SavingUnderAnotherNameMovesTheLog) {
    enabledLog().startOrMove(folder.file("Boiler.grf"));
    log.statusEntry(1, "Old", 2, "Flame Off", "Before");
    const std::string before = readText(folder.file("Boiler.log"));

    // Moving the hour to 9 shows that the new file's created line takes the time of the move,
    // 09:07:09 AM.
    now.tm_hour = 9;
    EXPECT_EQ(log.startOrMove(folder.file("Boiler2.grf")).outcome, LogStart::Started);
    log.statusEntry(1, "Old", 1, "Flame On", "");
    // The old log is closed as it stood, without closed lines.
    EXPECT_EQ(readText(folder.file("Boiler.log")), before);
    EXPECT_EQ(before.find("closed"), std::string::npos);
    const std::string moved = readText(folder.file("Boiler2.log"));
    EXPECT_EQ(moved.find("Scanner Log file created: 03-05-24  09:07:09 AM\n"), 0U);
    EXPECT_NE(moved.find("Flame On"), std::string::npos);
    // The new created line plus the one Flame On entry make 2.
    EXPECT_EQ(log.list().lines().size(), 2U) << "the list starts again with the new file";
}

TEST_F(NetworkLogTest, FinishingMovesTheLogWhereTheOperatorChose) {
    enabledLog().startOrMove(folder.file("Boiler.grf"));
    log.statusEntry(1, "Old", 2, "Flame Off", "Before");
    fs::create_directories(folder.file("archive"));
    const fs::path chosen = folder.path() / "archive" / "Monday.log";
    // Finishing with a chosen path writes the closed lines, moves the file there and points
    // logPath at it, so the default .log no longer exists.
    ASSERT_TRUE(log.finish(chosen).ok);
    EXPECT_FALSE(fs::exists(folder.file("Boiler.log")));
    EXPECT_EQ(log.logPath(), chosen);
    const std::string text = readText(chosen);
    EXPECT_EQ(text.find(CREATED), 0U);
    EXPECT_NE(text.find("End of Log File"), std::string::npos);

    // Choosing the same path keeps it there.
    NetworkLog again([this] { return now; });
    again.setEnabled(true);
    again.startOrMove(folder.file("Kiln.grf"));
    ASSERT_TRUE(again.finish(folder.file("Kiln.log")).ok);
    EXPECT_TRUE(fs::exists(folder.file("Kiln.log")));

    // A move that cannot be made says so and leaves the finished log in place.
    NetworkLog third([this] { return now; });
    third.setEnabled(true);
    third.startOrMove(folder.file("Dryer.grf"));
    // The target folder does not exist, so the move fails. The error names the target file, while
    // the finished log keeps its closed lines and its old path.
    const auto failed = third.finish(folder.path() / "no such folder" / "Dryer.log");
    EXPECT_FALSE(failed.ok);
    EXPECT_NE(failed.error.find("Dryer.log"), std::string::npos);
    EXPECT_NE(readText(folder.file("Dryer.log")).find("End of Log File"), std::string::npos);
    EXPECT_EQ(third.logPath(), folder.file("Dryer.log"));
}

TEST_F(NetworkLogTest, ALogThatCannotBeOpenedTurnsLoggingOff) {
    // Never enabled, so nothing is created.
    EXPECT_EQ(log.startOrMove(folder.file("Off.grf")).outcome, LogStart::NotEnabled);
    EXPECT_FALSE(fs::exists(folder.file("Off.log")));

    const fs::path missing = folder.path() / "gone" / "Net.grf";
    // The network's folder does not exist, so opening fails. The result carries a warning notice
    // naming the .log path, and the log disables itself.
    const LogStartResult failed = enabledLog().startOrMove(missing);
    EXPECT_EQ(failed.outcome, LogStart::Failed);
    EXPECT_EQ(failed.notice, (Notice{"Log File Notice",
                                     (folder.path() / "gone" / "Net.log").string() +
                                         " failed to open\nMake sure the file is not already opened",
                                     NoticeIcon::Warning}));
    EXPECT_FALSE(log.enabled());
    // With logging off, entries are dropped and finishing still reports ok.
    log.statusEntry(1, "x", 2, "Flame Off", "y");
    EXPECT_TRUE(log.list().lines().empty());
    EXPECT_TRUE(log.finish(std::nullopt).ok);
}

TEST_F(NetworkLogTest, ARunningLogIsNeitherEmptiedNorOpenedBySomeoneElse) {
    enabledLog().startOrMove(folder.file("Shared.grf"));
    log.statusEntry(2, "Kept", 2, "Flame Off", "Entry");
    const std::string running = readText(folder.file("Shared.log"));
    EXPECT_TRUE(logFileInUse(folder.file("Shared.log")));

    // The same network opened a second time.
    NetworkLog second([this] { return now; });
    second.setEnabled(true);
    // A second log for the same network is refused while the first holds the file, and the refusal
    // does not truncate the running file.
    const LogStartResult refused = second.startOrMove(folder.file("Shared.grf"));
    EXPECT_EQ(refused.outcome, LogStart::Failed);
    ASSERT_TRUE(refused.notice.has_value());
    EXPECT_EQ(readText(folder.file("Shared.log")), running);

    log.finish(std::nullopt);
    // In use only while a running log holds the file; false after finishing, and false for a file
    // that does not exist.
    EXPECT_FALSE(logFileInUse(folder.file("Shared.log")));
    EXPECT_FALSE(logFileInUse(folder.file("absent.log")));
    EXPECT_EQ(logInUseNotice(folder.file("Shared.log")).text,
              folder.file("Shared.log") + " is currently opened and in use.\n\nSelect 'view\\Log File'");
}
