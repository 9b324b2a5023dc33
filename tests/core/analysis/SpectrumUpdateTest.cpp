// The spectrum window's decisions for one 192-byte reply: the points of its
// nine lines, its scale, its texts and where they go, and the frame it records.
#include "core/analysis/SpectrumUpdate.h"
#include "core/analysis/DetailedStatus.h"
#include "core/io/ByteOrder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using namespace core::analysis;
using core::protocol::StatusWithData;

// Starts from an all-zero reply of FILE_STATUS_SIZE bytes plus the baseline set in the
// constructor. The setters return *this, so a test can chain its changes on a temporary and finish
// with update().
struct Reply {
    std::vector<uint8_t> bytes = std::vector<uint8_t>(core::protocol::FILE_STATUS_SIZE, 0);

    Reply() {
        bytes[0] = 4;
        bytes[1] = 0x41;
        status(4, 0x1068); // flicker 10 dB
        status(6, 2046);   // DC 20 dB
        status(18, 2122);  // AC
        // The tests read status byte 8 as the gain code, 9 as the threshold code, 10 as flags, 20
        // as the flicker frequency (28 Hz) and 21 as the bandwidth (7 Hz).
        statusByte(8, 200);
        statusByte(9, 240);
        statusByte(10, 0x01);
        statusByte(20, 28);
        statusByte(21, 7);
    }
    Reply& statusByte(std::size_t index, uint8_t value) {
        bytes[core::protocol::DATA_STATUS + index] = value;
        return *this;
    }
    Reply& status(std::size_t index, uint16_t value) {
        // Indexes count from DATA_STATUS, the same base statusByte uses, so status(6, ...) and
        // statusByte(6, ...) address the same place.
        core::io::putU16(bytes, core::protocol::DATA_STATUS + index, value);
        return *this;
    }
    Reply& bin(std::size_t index, uint8_t value) {
        bytes[core::protocol::DATA_SPECTRUM + index] = value;
        return *this;
    }
    // fromBytes's result is dereferenced directly, so every reply built here must be one that
    // fromBytes accepts.
    SpectrumUpdate update() const { return spectrumUpdate(*StatusWithData::fromBytes(bytes)); }
};

// The setpoint series are two-point lines, so a segment is the expected value for each of them.
RecordingSegment segment(float x0, float y0, float x1, float y1) {
    return {RecordingPoint{x0, y0}, RecordingPoint{x1, y1}};
}

// Bins are read as signed bytes: 0xE2 is -30. Bin i is plotted at x = 2*i, so bin 10 is at 20 and
// bin 127 is at 254. Untouched bins stay at 0 dB.
TEST(SpectrumUpdateTest, SpectrumBinsArePlottedAtTwoHertzAsSignedDecibels) {
    const SpectrumUpdate update = Reply().bin(10, 0xE2).bin(127, 0x05).update();
    EXPECT_EQ(update.series.spectrum[10], (RecordingPoint{20.0F, -30.0F}));
    EXPECT_EQ(update.series.spectrum[127], (RecordingPoint{254.0F, 5.0F}));
    EXPECT_EQ(update.series.spectrum[0], (RecordingPoint{0.0F, 0.0F}));
}

// With flicker 28 and half-band 3, the edges fall at 25 and 31 and the vertical lines run from the
// lower axis (-42) up to 0. The threshold line sits at y 2, the value the baseline code 240 gives
// as "Threshold = 2 dB". The flicker line spans the band at the 10 dB of status 4.
TEST(SpectrumUpdateTest, SetpointLinesSitOnTheBandAroundTheFlickerFrequency) {
    const SpectrumUpdate update = Reply().update();
    // Bandwidth 7: half of it is 3.
    EXPECT_EQ(update.series.frequency, segment(28, -42, 28, 0));
    EXPECT_EQ(update.series.upperEdge, segment(31, -42, 31, 0));
    EXPECT_EQ(update.series.lowerEdge, segment(25, -42, 25, 0));
    EXPECT_EQ(update.series.threshold, segment(20, 2, 36, 2));
    EXPECT_EQ(update.series.flicker, segment(25, 10, 31, 10));
    EXPECT_EQ(update.series.failureLevel, segment(0, -36, 20, -36));
    EXPECT_EQ(update.series.failureEdge, segment(20, -42, 20, -36));
}

struct ScaleCase {
    const char* name;
    uint8_t hardware;
    int lowerAxis;
    float failureLevel;
};

class SpectrumScaleTest : public ::testing::TestWithParam<ScaleCase> {};

// Only the high nibble of status byte 11 matters here: 0x05 behaves like 0x00, and nibbles 2 and 3
// give the same scale. The failure edge is a vertical line at x 20 from the lower axis up to the
// failure level.
TEST_P(SpectrumScaleTest, TheHardwareByteGivesTheLowerAxisAndTheFailureLevel) {
    const ScaleCase& c = GetParam();
    const SpectrumUpdate update = Reply().statusByte(11, c.hardware).update();
    EXPECT_EQ(update.lowerAxis, c.lowerAxis);
    EXPECT_EQ(update.series.frequency[0].y, static_cast<float>(c.lowerAxis));
    EXPECT_EQ(update.series.failureLevel[0].y, c.failureLevel);
    EXPECT_EQ(update.series.failureEdge, segment(20, static_cast<float>(c.lowerAxis), 20, c.failureLevel));
}

// The name lambda makes each instance show under its case name when it fails.
INSTANTIATE_TEST_SUITE_P(
    Hardware, SpectrumScaleTest,
    ::testing::Values(ScaleCase{"Nibble0", 0x00, -42, -36}, ScaleCase{"Nibble0Low5", 0x05, -42, -36},
                      ScaleCase{"Nibble1", 0x10, -54, -48}, ScaleCase{"Nibble1Low5", 0x15, -54, -48},
                      ScaleCase{"Nibble2", 0x20, -66, -54}, ScaleCase{"Nibble3", 0x30, -66, -54}),
    [](const auto& info) { return std::string(info.param.name); });

struct ReadingCase {
    const char* name;
    uint8_t thresholdCode;
    uint8_t gainCode;
    uint8_t flags;
    const char* threshold;
    const char* gain;
};

class SpectrumColumnTest : public ::testing::TestWithParam<ReadingCase> {};

// Both codes are changed together with the flags. In the cases, flag 0x02 marks the high gain
// channel and flag 0x04 adds the "Auto " label, which shortens the trailing padding.
TEST_P(SpectrumColumnTest, ThresholdAndGainFollowTheirConversions) {
    const ReadingCase& c = GetParam();
    const SpectrumUpdate update =
        Reply().statusByte(9, c.thresholdCode).statusByte(8, c.gainCode).statusByte(10, c.flags).update();
    EXPECT_EQ(update.column.threshold, c.threshold);
    EXPECT_EQ(update.column.gain, c.gain);
}

INSTANTIATE_TEST_SUITE_P(
    Readings, SpectrumColumnTest,
    ::testing::Values(
        // 120 is -28 dB; 233 is 0.25 dB, truncated to 0.
        ReadingCase{"ThresholdBelowZero", 120, 200, 0x00, "Threshold = -28 dB   ",
                    "Gain =   21.5            "},
        ReadingCase{"ThresholdTruncated", 233, 200, 0x00, "Threshold = 0   dB   ",
                    "Gain =   21.5            "},
        // 1002.5 on the high channel is limited to 1000, -1.0 on the low one to 0.
        ReadingCase{"HighGainLimited", 240, 25, 0x02, "Threshold = 2   dB   ", "Gain = 1000.0            "},
        ReadingCase{"LowGainLimited", 240, 250, 0x00, "Threshold = 2   dB   ", "Gain =    0.0            "},
        ReadingCase{"AutoGain", 240, 200, 0x04, "Threshold = 2   dB   ", "Auto Gain =   21.5      "}),
    [](const auto& info) { return std::string(info.param.name); });

// The baseline gives DC 20.0, AC 0.0 and FS 10.0. In the second reply, flags 0 turn the line to
// "Flame Off" and FS status -2100 reads as -5.0.
TEST(SpectrumUpdateTest, TopLineAndColumnUseTheWindowsFormats) {
    SpectrumUpdate update = Reply().statusByte(3, 1).update();
    EXPECT_EQ(update.topLine, "  Flame On     DC =   20.0 dB     AC =    0.0 dB     FS =   10.0 dB      ");
    EXPECT_EQ(update.column.flickerFrequency, "Flicker Freq = 28  Hz   ");
    EXPECT_EQ(update.column.bandwidth, "Bandwidth = 7   Hz   ");
    EXPECT_EQ(update.column.file, "File B  ");

    update = Reply().statusByte(10, 0x00).status(4, static_cast<uint16_t>(-2100)).update();
    EXPECT_EQ(update.topLine, "  Flame Off     DC =   20.0 dB     AC =    0.0 dB     FS =   -5.0 dB      ");
}

// A reading of 0 or below has no logarithm; both windows show the one value
// the detailed status gives it rather than -inf or nan.
TEST(SpectrumUpdateTest, ReadingsWithoutALogarithmShowWhatTheDetailedStatusShows) {
    // DC is written at status 6 and AC at status 18 as signed 16-bit values. Zero, negatives,
    // INT16_MIN and also 1 must all show the same floor text in both windows.
    struct Case {
        const char* name;
        int16_t dc;
        int16_t ac;
        const char* dcText;
        const char* acText;
    };
    const Case cases[] = {
        {"zero", 0, 0, " -46.2", " -66.5"},
        {"negative", -300, -1, " -46.2", " -66.5"},
        {"most negative", INT16_MIN, INT16_MIN, " -46.2", " -66.5"},
        {"one", 1, 1, " -46.2", " -66.5"},
        {"ordinary", 2046, 21216, "  20.0", "  20.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Reply reply =
            Reply().status(6, static_cast<uint16_t>(c.dc)).status(18, static_cast<uint16_t>(c.ac));
        const SpectrumUpdate update = reply.update();
        EXPECT_EQ(update.topLine, std::string("  Flame On     DC = ") + c.dcText +
                                      " dB     AC = " + c.acText + " dB     FS =   10.0 dB      ");
        DetailedStatusInput status;
        status.status = StatusWithData::fromBytes(reply.bytes)->status();
        const DetailedStatusLines lines = detailedStatusLines(status);
        EXPECT_EQ(lines[16].text, std::string("DC Flame Signal =") + c.dcText + " dB");
        EXPECT_EQ(lines[17].text, std::string("AC Flame Signal =") + c.acText + " dB");
    }
}

// In a 601 by 301 area, the top line starts at x = 601/2 - 150 + 10 = 160, using integer division,
// and y 10. The five column lines sit 200 from the right edge at x 401, with y 40, 60, 80, 100 and
// 120.
TEST(SpectrumUpdateTest, TextsSitCentredAtTheTopAndInTheRightThird) {
    const SpectrumTextLayout layout = spectrumTextLayout(601, 301);
    EXPECT_EQ(layout.topLine, (core::analysis::DevicePoint{300 - 150 + 10, 10}));
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(layout.column[static_cast<std::size_t>(i)],
                  (core::analysis::DevicePoint{601 - 200, 40 + 20 * i}));
    }
}

// Status byte 3 set to 2 is expected to give file letter 'C'; in the other test, 1 gives 'B'. The
// flicker frequency, bandwidth and threshold come from the baseline bytes 20, 21 and 9.
TEST(SpectrumUpdateTest, TheRecordedFrameHoldsWhatTheWindowDrew) {
    const SpectrumUpdate update = Reply().bin(10, 0xE2).statusByte(3, 2).update();
    const RecordingFrame frame = update.frame();
    EXPECT_EQ(frame.line(RecordingLine::FlickerSignal), update.series.flicker);
    EXPECT_EQ(frame.line(RecordingLine::Frequency), update.series.frequency);
    EXPECT_EQ(frame.line(RecordingLine::UpperBandEdge), update.series.upperEdge);
    EXPECT_EQ(frame.line(RecordingLine::LowerBandEdge), update.series.lowerEdge);
    EXPECT_EQ(frame.line(RecordingLine::Threshold), update.series.threshold);
    EXPECT_EQ(frame.spectrum(), update.series.spectrum);
    EXPECT_EQ(frame.topLine(), update.topLine);
    EXPECT_EQ(frame.flickerFrequency(), 28);
    EXPECT_EQ(frame.bandwidth(), 7);
    EXPECT_EQ(frame.threshold(), 2);
    EXPECT_EQ(frame.gain(), update.readings.gain);
    EXPECT_EQ(frame.fileLetter(), 'C');
}

} // namespace
