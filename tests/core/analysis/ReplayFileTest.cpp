/*
 * Checks reading and writing of replay files. A sample made by a real Recorder must survive a
 * write and a read unchanged. readReplayFile must refuse files of the wrong size, or with a frame
 * count or marker outside the image, and must report an access error for files it cannot open. It
 * must also read text fields that fill their whole 100 bytes. Spoilt files are written directly
 * with writeFileAtomically, so any byte pattern can be put on disk.
 */
#include "core/analysis/ReplayFile.h"
#include "core/analysis/Recorder.h"
#include "core/analysis/ReplaySummary.h"
#include "core/io/AtomicFile.h"

#include "core/TempFolder.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace fs = std::filesystem;
using namespace core::analysis;

namespace {

class ReplayFileTest : public ::testing::Test {
protected:
    // A 30-second sample made by the recorder, as the window would save it.
    static ReplayImage recordedSample() {
        Recorder recorder;
        recorder.startSample(SampleLength::Short);
        RecorderUpdate update;
        update.flameOn = true;
        update.windowTitle = "Flame Frequency Response  -  Kiln";
        update.lowerAxis = -66;
        // Runs until the recorder hands back the sample; a short sample finishes after 120 frames.
        for (int i = 0;; ++i) {
            RecordingFrame frame;
            // Frame i's top line carries i, so the summary's first and last frame texts can be
            // checked.
            frame.setTopLine("  Flame On     DC = " + std::to_string(i));
            frame.setFileLetter('D');
            RecorderOutput output = recorder.addFrame(frame, update);
            if (output.sample) {
                return std::move(output.sample->image);
            }
        }
    }

    static std::vector<uint8_t> bytesOf(const ReplayImage& image) {
        return {image.bytes().begin(), image.bytes().end()};
    }

    void writeRaw(const fs::path& path, const std::vector<uint8_t>& bytes) {
        ASSERT_TRUE(core::io::writeFileAtomically(path, bytes).ok);
    }

    TempFolder folder;
};

TEST_F(ReplayFileTest, ARecordingSurvivesTheRoundTripThroughADisk) {
    const ReplayImage image = recordedSample();
    const fs::path path = folder.file("FlameRecording30sec 2024-05-01 093031 .fsr");
    ASSERT_TRUE(writeReplayFile(path, image).ok);
    // Every file has the full size of 244 frame slots, whatever its frame count.
    EXPECT_EQ(fs::file_size(path), 296916U);

    const ReplayReadResult read = readReplayFile(path);
    ASSERT_TRUE(read.ok()) << read.reason;
    ASSERT_TRUE(read.image.has_value());
    EXPECT_EQ(bytesOf(*read.image), bytesOf(image));

    const ReplaySummary summary = summarizeReplay(*read.image);
    EXPECT_EQ(summary.title, "Flame Frequency Response  -  Kiln");
    EXPECT_EQ(summary.lowerAxis, -66);
    // 120 frames, with the marker on the last one, index 119.
    EXPECT_EQ(summary.marker, 119);
    EXPECT_EQ(summary.frameCount, 120);
    EXPECT_EQ(summary.firstFrameText, "  Flame On     DC = 0");
    EXPECT_EQ(summary.lastFrameText, "  Flame On     DC = 119");

    // Writing again replaces the file as a whole.
    ReplayImage other = image;
    other.setTitle("second");
    ASSERT_TRUE(writeReplayFile(path, other).ok);
    EXPECT_EQ(readReplayFile(path).image->title(), "second");
}

TEST_F(ReplayFileTest, RefusesFilesThatAreNoPlayableRecording) {
    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> spoil;
        const char* reasonPart;
    };
    // Writes little-endian two's complement, so negative values land as a stored int32; offset 104
    // is the marker and 108 is the frame count.
    const auto setS32 = [](std::vector<uint8_t>& bytes, std::size_t offset, int32_t value) {
        for (int i = 0; i < 4; ++i) {
            bytes[offset + static_cast<std::size_t>(i)] =
                static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
        }
    };
    // Accepted are exactly 296916 bytes, a frame count of 1..244 and a marker of 0..count - 1.
    // Marker 120 is one past the last of 120 frames, and each reason quotes the bad value.
    const Case cases[] = {
        {"empty file", [](auto& b) { b.clear(); }, "0 bytes"},
        {"one byte short", [](auto& b) { b.pop_back(); }, "296915 bytes"},
        {"one byte long", [](auto& b) { b.push_back(0); }, "296917 bytes"},
        {"much too long", [](auto& b) { b.resize(3'000'000); }, "3000000 bytes"},
        {"no frames", [&](auto& b) { setS32(b, 108, 0); }, "frame count 0"},
        {"negative frame count", [&](auto& b) { setS32(b, 108, -5); }, "frame count -5"},
        {"more frames than the file holds", [&](auto& b) { setS32(b, 108, 245); }, "frame count 245"},
        {"negative marker", [&](auto& b) { setS32(b, 104, -1); }, "marker frame -1"},
        {"marker after the last frame", [&](auto& b) { setS32(b, 104, 120); }, "marker frame 120"},
        {"marker far beyond", [&](auto& b) { setS32(b, 104, 0x7FFFFFFF); }, "marker frame 2147483647"},
    };
    // Each case spoils a fresh copy of the same good file.
    const std::vector<uint8_t> good = bytesOf(recordedSample());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = good;
        c.spoil(bytes);
        const fs::path path = folder.file("spoilt.fsr");
        writeRaw(path, bytes);
        const ReplayReadResult read = readReplayFile(path);
        EXPECT_EQ(read.status, ReplayReadStatus::Refused);
        EXPECT_NE(read.reason.find(c.reasonPart), std::string::npos) << read.reason;
        EXPECT_FALSE(read.image.has_value());
    }
}

TEST_F(ReplayFileTest, AcceptsTheExtremesOfTheFormat) {
    struct Case {
        int32_t frameCount;
        int32_t marker;
    };
    // Smallest count, and the largest count with its marker at both ends.
    const Case cases[] = {{1, 0}, {244, 0}, {244, 243}, {160, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frameCount);
        ReplayImage image;
        image.setFrameCount(c.frameCount);
        image.setMarker(c.marker);
        // Text fields filled to the brim, without terminators.
        std::vector<uint8_t> bytes = bytesOf(image);
        std::fill_n(bytes.begin(), 100, uint8_t{'T'});
        // Offsets 0 and 296816 are the title and first-out fields; without terminators, the reader
        // must keep all 100 characters.
        std::fill_n(bytes.begin() + 296816, 100, uint8_t{'F'});
        const fs::path path = folder.file("edge.fsr");
        writeRaw(path, bytes);
        const ReplayReadResult read = readReplayFile(path);
        ASSERT_TRUE(read.ok()) << read.reason;
        const ReplaySummary summary = summarizeReplay(*read.image);
        EXPECT_EQ(summary.title, std::string(100, 'T'));
        EXPECT_EQ(read.image->firstOutText(), std::string(100, 'F'));
        EXPECT_EQ(summary.marker, c.marker);
        EXPECT_EQ(summary.frameCount, c.frameCount);
    }
}

TEST_F(ReplayFileTest, FilesThatCannotBeReadOrWrittenAreAccessErrors) {
    const ReplayReadResult missing = readReplayFile(folder.file("absent.fsr"));
    // A missing file is an access error, not a refusal, and the reason names the file.
    EXPECT_EQ(missing.status, ReplayReadStatus::AccessError);
    EXPECT_NE(missing.reason.find("absent.fsr"), std::string::npos);

    fs::create_directories(folder.file("a folder.fsr"));
    // A folder with the file's name is an access error as well.
    EXPECT_EQ(readReplayFile(folder.file("a folder.fsr")).status, ReplayReadStatus::AccessError);

    const auto write = writeReplayFile(folder.path() / "no such folder" / "trip.fsr", ReplayImage());
    EXPECT_FALSE(write.ok);
    EXPECT_FALSE(write.error.empty());
}

} // namespace
