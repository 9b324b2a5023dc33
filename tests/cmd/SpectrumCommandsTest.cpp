// spectrum and record against simulated scanners: the spectrum window's
// decisions without the window, and a sample recording that the playback
// window and "fsr show" read.
#include "CmdTestSupport.h"

#include "core/analysis/ReplayFile.h"

#include <algorithm>

namespace cmdtest {
namespace {

class SpectrumCommandsTest : public SimulatedLine {};

// The bin with the highest level.
long long peakHz(const JsonValue& bins) {
    const auto& items = bins.items();
    const auto peak =
        std::max_element(items.begin(), items.end(), [](const JsonValue& a, const JsonValue& b) {
            return a["db"].integer() < b["db"].integer();
        });
    return (*peak)["hz"].integer();
}

TEST_F(SpectrumCommandsTest, SpectrumJsonHasTheLevelsAndTheWindowsReadings) {
    const Outcome run = sptctl({"spectrum", "--port", link(), "--address", "4", "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const JsonValue spectrum = run.json();
    EXPECT_EQ(spectrum["address"].integer(), 4);
    EXPECT_TRUE(spectrum["flameOn"].boolean());
    // The factory's file A: 28 Hz, 6 Hz wide, -20 dB; a model 3+ scanner's scale.
    EXPECT_EQ(spectrum["frequencyHz"].integer(), 28);
    EXPECT_EQ(spectrum["bandwidthHz"].integer(), 6);
    EXPECT_EQ(spectrum["thresholdDb"].integer(), -20);
    // The text test at address 1 expects -42, so this value depends on the unit.
    EXPECT_EQ(spectrum["lowerAxis"].integer(), -66);
    EXPECT_EQ(spectrum["topLine"].text().rfind("  Flame On     DC = ", 0), 0u) << spectrum["topLine"].text();
    const JsonValue& bins = spectrum["bins"];
    // 128 bins from 0 to 254 Hz put them 2 Hz apart: bin 127 is 127 × 2 = 254.
    ASSERT_EQ(bins.items().size(), 128u);
    EXPECT_EQ(bins[0]["hz"].integer(), 0);
    EXPECT_EQ(bins[127]["hz"].integer(), 254);
    // The flame's flicker peak sits on the file's frequency.
    EXPECT_NEAR(static_cast<double>(peakHz(bins)), 28.0, 6.0);
}

TEST_F(SpectrumCommandsTest, SpectrumTextListsEveryBinUnderTheReadings) {
    // Switches the flame off, so the top line is expected to read "Flame Off".
    ASSERT_TRUE(bus.setFlame(1, false));
    const Outcome run = sptctl({"spectrum", "--port", link(), "--address", "1"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> lines = linesOf(run.out);
    // Seven header lines (title, top line, readings, lower axis, column header) are followed by
    // one line per bin, 135 in all.
    ASSERT_EQ(lines.size(), 7u + 128u);
    EXPECT_EQ(lines[0], "Spectrum of scanner 1");
    EXPECT_EQ(lines[1].rfind("    Flame Off     DC = ", 0), 0u) << lines[1];
    EXPECT_EQ(lines[5], "  Lower axis:        -42 dB");
    EXPECT_EQ(lines[6], "   Hz   dB");
    // The first seven characters hold the right-aligned Hz column and its gap.
    EXPECT_EQ(lines[7].substr(0, 7), "    0  ");
    EXPECT_EQ(lines.back().substr(0, 7), "  254  ");
}

TEST_F(SpectrumCommandsTest, SilentScannerExitsOne) {
    // The error is expected to name the silent unit's address as "scanner 9".
    const Outcome run = sptctl({"spectrum", "--port", link(), "--address", std::to_string(SILENT_ADDRESS)});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("scanner 9"), std::string::npos) << run.err;
}

TEST_F(SpectrumCommandsTest, RecordWritesASampleThatThePlaybackReads) {
    const std::string file = folder.file("sample.fsr");
    const Outcome run = sptctl(
        {"record", "--port", link(), "--address", "4", "--seconds", "30", "-o", file, "--interval", "0"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Not a terminal: no progress line, only the result.
    EXPECT_EQ(run.out, "Recorded 120 frames to " + file + "\n");

    const core::analysis::ReplayReadResult read = core::analysis::readReplayFile(file);
    ASSERT_TRUE(read.ok()) << read.reason;
    EXPECT_EQ(read.image->frameCount(), 120);
    // The marker is the index of the last frame: 120 frames give 119.
    EXPECT_EQ(read.image->marker(), 119);
    EXPECT_EQ(read.image->lowerAxis(), -66);
    EXPECT_EQ(read.image->title(), "Flame Frequency Response  -  Address 4");
    // Only the first and last frames are checked; both carry file A's readings.
    for (const int index : {0, 119}) {
        const core::analysis::RecordingFrame frame = read.image->frame(index);
        EXPECT_EQ(frame.flickerFrequency(), 28);
        EXPECT_EQ(frame.bandwidth(), 6);
        EXPECT_EQ(frame.threshold(), -20);
        EXPECT_EQ(frame.fileLetter(), 'A');
        EXPECT_EQ(frame.topLine().rfind("  Flame On     DC = ", 0), 0u);
    }

    // The same file read back through sptctl, to check that "fsr show" agrees with the library
    // reader.
    const Outcome shown = sptctl({"fsr", "show", file, "--json"});
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    EXPECT_EQ(shown.json()["frameCount"].integer(), 120);
    EXPECT_EQ(shown.json()["marker"].integer(), 119);
}

// Every case must fail with usage exit code 2 and an error holding the given text. Only 30 or 60
// seconds are allowed, -o is required, and a missing folder is reported as a file access error.
TEST_F(SpectrumCommandsTest, RecordRefusesWrongUsageAndAMissingFolder) {
    const std::string file = folder.file("sample.fsr");
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        const char* error;
    };
    const std::vector<Case> cases{
        {"other length", {"--address", "4", "--seconds", "45", "-o", file}, "--seconds must be 30 or 60"},
        {"no file", {"--address", "4", "--seconds", "30"}, "-o"},
        {"missing folder",
         {"--address", "4", "--seconds", "30", "-o", folder.file("missing/sample.fsr"), "--interval", "0"},
         "File Access Error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> arguments{"record", "--port", link()};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const Outcome run = sptctl(arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
    }
    // No case created sample.fsr, including the one with the wrong length, whose -o named it.
    EXPECT_FALSE(std::filesystem::exists(file));
}

} // namespace
} // namespace cmdtest
