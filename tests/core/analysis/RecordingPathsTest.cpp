#include "core/analysis/RecordingPaths.h"
#include "core/analysis/ReplayFile.h"

#include "core/CalendarTime.h"
#include "core/TempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace core::analysis;

namespace {

TEST(RecordingPathsTest, TimeTextAndTripName) {
    EXPECT_EQ(recordingTimeText(calendarTime(2024, 5, 1, 9, 30, 5)), "2024-05-01 093005");
    EXPECT_EQ(recordingTimeText(calendarTime(1999, 12, 31, 23, 59, 59)), "1999-12-31 235959");
    EXPECT_EQ(tripFileName("2024-05-01 093005"), "FlameOffTrip 2024-05-01 093005.fsr");
}

TEST(RecordingPathsTest, SampleNamesCarryTheFirstOutTextInAFormAFileNameCanHold) {
    struct Case {
        int seconds;
        const char* firstOut;
        const char* name;
    };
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
        firstOut += "bit " + std::to_string(bit) + "    Some Fault\r\n\t ";
    }
    const std::string name = sampleFileName(60, "2024-05-01 093005", firstOut);
    EXPECT_EQ(name.size(), 200U);
    EXPECT_EQ(name.rfind("FlameRecording60sec 2024-05-01 093005 bit 1    Some Fault bit 2", 0), 0U);
    EXPECT_EQ(name.substr(name.size() - 4), ".fsr");

    // Such a name can really be created.
    const TempFolder folder;
    EXPECT_TRUE(writeReplayFile(folder.file(name), ReplayImage()).ok);
}

TEST(RecordingPathsTest, RecordingsFolderIsCreatedInsideTheDocumentsFolder) {
    EXPECT_FALSE(recordingsFolder({}).has_value());

    const TempFolder home;
    const fs::path documents = home.file("Documents");
    const auto folder = recordingsFolder(documents);
    ASSERT_TRUE(folder.has_value());
    EXPECT_EQ(*folder, documents / "SptComm Flame Signal Recordings");
    EXPECT_TRUE(fs::is_directory(*folder));
    EXPECT_EQ(recordingsFolder(documents), folder); // already there

    // A documents "folder" that is a file: the failure shows when writing.
    const fs::path notAFolder = documents / "plain file";
    ASSERT_TRUE(writeReplayFile(notAFolder, ReplayImage()).ok);
    const auto unusable = recordingsFolder(notAFolder);
    ASSERT_TRUE(unusable.has_value());
    EXPECT_FALSE(writeReplayFile(*unusable / tripFileName("2024-05-01 093005"), ReplayImage()).ok);
}

} // namespace
