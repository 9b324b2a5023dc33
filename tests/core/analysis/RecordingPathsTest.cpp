/*
 * Checks how recordings are named and stored. This covers the time text and trip names, the
 * numbering of a name already taken, first-out text shaped to fit a file name, and the recordings
 * folder under a documents folder. It also covers writeNewReplayFile, which must never overwrite a
 * file of the same name, even when several writers race. Files go to a temporary folder and are
 * read back with readReplayFile, and each file's title tells which write made it.
 */
#include "core/analysis/RecordingPaths.h"
#include "core/analysis/ReplayFile.h"

#include "core/CalendarTime.h"
#include "core/TempFolder.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using namespace core::analysis;

namespace {

TEST(RecordingPathsTest, TimeTextAndTripName) {
    // Fields are zero-padded, and the time of day has no separators.
    EXPECT_EQ(recordingTimeText(calendarTime(2024, 5, 1, 9, 30, 5)), "2024-05-01 093005");
    EXPECT_EQ(recordingTimeText(calendarTime(1999, 12, 31, 23, 59, 59)), "1999-12-31 235959");
    EXPECT_EQ(tripFileName("2024-05-01 093005"), "FlameOffTrip 2024-05-01 093005.fsr");
}

TEST(RecordingPathsTest, ATakenNameIsNumberedBeforeItsExtension) {
    struct Case {
        const char* name;
        int number;
        const char* numbered;
    };
    // Number 1 leaves the name as it is; higher numbers go before the last dot, so "Boiler
    // 1.v2.fsr" keeps ".v2". A name with no dot, or whose only dot is its first character, gets
    // the number at its end.
    const Case cases[] = {
        {"FlameOffTrip 2024-05-01 093005.fsr", 1, "FlameOffTrip 2024-05-01 093005.fsr"},
        {"FlameOffTrip 2024-05-01 093005.fsr", 2, "FlameOffTrip 2024-05-01 093005 (2).fsr"},
        {"FlameOffTrip 2024-05-01 093005.fsr", 12, "FlameOffTrip 2024-05-01 093005 (12).fsr"},
        {"Boiler 1.v2.fsr", 3, "Boiler 1.v2 (3).fsr"},
        {"no extension", 2, "no extension (2)"},
        {".fsr", 2, ".fsr (2)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(numberedFileName(c.name, c.number), c.numbered);
    }
}

// One frame, because a replay file with frame count 0 is refused when read.
ReplayImage titled(const std::string& title) {
    ReplayImage image;
    image.setFrameCount(1);
    image.setTitle(title);
    return image;
}

std::string titleOf(const fs::path& file) {
    const ReplayReadResult read = readReplayFile(file);
    // Gives the read failure's reason, so a failed comparison shows why.
    return read.ok() ? read.image->title() : "unreadable: " + read.reason;
}

// A trip in the same second as another keeps its own recording beside it.
TEST(RecordingPathsTest, TripRecordingsNeverReplaceOneAnother) {
    const TempFolder folder;
    const std::string name = tripFileName("2024-05-01 093005");
    for (const char* burner : {"Burner 1", "Burner 2", "Burner 3"}) {
        // The same base name each time: each writer must take the next free number.
        const auto written = writeNewReplayFile(folder.path(), name, titled(burner));
        ASSERT_TRUE(written.result.ok) << written.result.error;
    }
    EXPECT_EQ(folder.entries(), 3u);
    EXPECT_EQ(titleOf(folder.path() / "FlameOffTrip 2024-05-01 093005.fsr"), "Burner 1");
    EXPECT_EQ(titleOf(folder.path() / "FlameOffTrip 2024-05-01 093005 (2).fsr"), "Burner 2");
    EXPECT_EQ(titleOf(folder.path() / "FlameOffTrip 2024-05-01 093005 (3).fsr"), "Burner 3");

    const auto next = writeNewReplayFile(folder.path(), name, titled("Burner 4"));
    ASSERT_TRUE(next.result.ok);
    // The returned path is the name actually used.
    EXPECT_EQ(next.path, folder.path() / "FlameOffTrip 2024-05-01 093005 (4).fsr");
}

// Windows of two running copies of the program may save at the same moment:
// the name is taken in one step, so none of them replaces another's file.
TEST(RecordingPathsTest, WritersAtTheSameMomentEachKeepTheirRecording) {
    const TempFolder folder;
    const std::string name = tripFileName("2024-05-01 093005");
    constexpr int WRITERS = 6;
    std::vector<fs::path> paths(WRITERS);
    std::vector<std::thread> writers;
    for (int i = 0; i < WRITERS; ++i) {
        // Each thread writes only its own element of paths.
        writers.emplace_back([&, i] {
            const auto written =
                writeNewReplayFile(folder.path(), name, titled("Burner " + std::to_string(i)));
            paths[static_cast<std::size_t>(i)] = written.result.ok ? written.path : fs::path();
        });
    }
    for (std::thread& writer : writers) {
        writer.join();
    }
    // One file per writer and nothing else in the folder.
    EXPECT_EQ(folder.entries(), static_cast<std::size_t>(WRITERS)); // no temporary left behind
    // All paths differ: no two writers were given the same name.
    EXPECT_EQ(std::set<fs::path>(paths.begin(), paths.end()).size(), static_cast<std::size_t>(WRITERS));
    for (int i = 0; i < WRITERS; ++i) {
        // Each file holds its own writer's title, so none was replaced by another.
        EXPECT_EQ(titleOf(paths[static_cast<std::size_t>(i)]), "Burner " + std::to_string(i));
    }
}

TEST(RecordingPathsTest, ANewRecordingThatCannotBeWrittenSaysWhy) {
    const TempFolder folder;
    const auto written = writeNewReplayFile(folder.path() / "no such folder", "trip.fsr", ReplayImage());
    EXPECT_FALSE(written.result.ok);
    // The error names the missing folder.
    EXPECT_NE(written.result.error.find("no such folder"), std::string::npos) << written.result.error;
    EXPECT_EQ(folder.entries(), 0u);
}

TEST(RecordingPathsTest, SampleNamesCarryTheFirstOutTextInAFormAFileNameCanHold) {
    struct Case {
        int seconds;
        const char* firstOut;
        const char* name;
    };
    // Trailing CR/LF is dropped, an inner "\r\n\t " becomes one space, "/" becomes "-" and
    // trailing spaces are kept. An empty first-out text still leaves a space before ".fsr".
    const Case cases[] = {
        {30, "", "FlameRecording30sec 2024-05-01 093005 .fsr"},
        {60, "Power Mains Signal Detected (50,60 or 100,120 Hz) ",
         "FlameRecording60sec 2024-05-01 093005 Power Mains Signal Detected (50,60 or 100,120 Hz) .fsr"},
        {30, "1. Total Flame Loss: Ave Signal Below -54dB\r\n\r\n",
         "FlameRecording30sec 2024-05-01 093005 1. Total Flame Loss: Ave Signal Below -54dB.fsr"},
        {30, "1. bit 11    Hi/Low Gain Error\r\n\t bit 12    Shutter Check Fail\r\n\r\n",
         "FlameRecording30sec 2024-05-01 093005 1. bit 11    Hi-Low Gain Error bit 12    Shutter Check "
         "Fail.fsr"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firstOut);
        EXPECT_EQ(sampleFileName(c.seconds, "2024-05-01 093005", c.firstOut), c.name);
    }
}

TEST(RecordingPathsTest, ALongFirstOutTextIsShortenedToALegalFileName) {
    std::string firstOut;
    for (int bit = 1; bit <= 31; ++bit) {
        // Thirty-one fault lines, far more than a file name can hold.
        firstOut += "bit " + std::to_string(bit) + "    Some Fault\r\n\t ";
    }
    const std::string name = sampleFileName(60, "2024-05-01 093005", firstOut);
    // Cut to 200 characters, extension included, keeping the start of the text.
    EXPECT_EQ(name.size(), 200U);
    EXPECT_EQ(name.rfind("FlameRecording60sec 2024-05-01 093005 bit 1    Some Fault bit 2", 0), 0U);
    EXPECT_EQ(name.substr(name.size() - 4), ".fsr");

    // Such a name can really be created.
    const TempFolder folder;
    EXPECT_TRUE(writeReplayFile(folder.file(name), ReplayImage()).ok);
}

TEST(RecordingPathsTest, RecordingsFolderIsCreatedInsideTheDocumentsFolder) {
    // An empty documents path gives no folder.
    EXPECT_FALSE(recordingsFolder({}).has_value());

    const TempFolder home;
    const fs::path documents = home.file("Documents");
    const auto folder = recordingsFolder(documents);
    ASSERT_TRUE(folder.has_value());
    EXPECT_EQ(*folder, documents / "SptComm Flame Signal Recordings");
    EXPECT_TRUE(fs::is_directory(*folder));
    // A second call with the folder already there gives the same path.
    EXPECT_EQ(recordingsFolder(documents), folder); // already there

    // A documents "folder" that is a file: the failure shows when writing.
    const fs::path notAFolder = documents / "plain file";
    ASSERT_TRUE(writeReplayFile(notAFolder, ReplayImage()).ok);
    // A path is still returned when the documents path is a plain file; the failure only shows
    // when writing.
    const auto unusable = recordingsFolder(notAFolder);
    ASSERT_TRUE(unusable.has_value());
    EXPECT_FALSE(writeReplayFile(*unusable / tripFileName("2024-05-01 093005"), ReplayImage()).ok);
}

} // namespace
