/*
 * Checks the byte layout of a recording frame and of a replay image against fixed offsets. The raw
 * bytes are read with local little-endian helpers rather than the accessors under test, and
 * fromBytes must read them back to an equal frame. The frame layout is five lines of two float
 * points at 0..79, then 128 spectrum points of 8 bytes from 80 to 1104, then a 100-byte text at
 * 1104. Gain, flicker frequency, threshold, bandwidth and file letter follow up to byte 1215,
 * giving 1216 bytes per frame.
 */
#include "core/analysis/RecordingFrame.h"
#include "core/analysis/ReplayImage.h"

#include <bit>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>

using namespace core::analysis;

namespace {

// Reads the bytes as the file format defines them, independently of the
// accessors under test.
uint32_t u32At(std::span<const uint8_t> bytes, std::size_t offset) {
    // Byte 0 is the lowest. The top byte is made unsigned first, because 0x80 or more shifted 24
    // places does not fit the int it would be promoted to.
    return bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16 |
           static_cast<uint32_t>(bytes[offset + 3]) << 24;
}

float floatAt(std::span<const uint8_t> bytes, std::size_t offset) {
    // Reuses the 32 bits unchanged, so the float is read exactly as its raw bits were stored.
    return std::bit_cast<float>(u32At(bytes, offset));
}

} // namespace

TEST(RecordingFrameTest, LinesSitAtTheirDocumentedOffsets) {
    struct Case {
        RecordingLine line;
        std::size_t offset;
    };
    // Each line takes 16 bytes: two points of two 4-byte floats.
    const Case cases[] = {{RecordingLine::FlickerSignal, 0},
                          {RecordingLine::Frequency, 16},
                          {RecordingLine::UpperBandEdge, 32},
                          {RecordingLine::LowerBandEdge, 48},
                          {RecordingLine::Threshold, 64}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        RecordingFrame frame;
        frame.setLine(c.line, {{{25.0F, -54.0F}, {31.5F, 0.25F}}});
        const auto bytes = frame.bytes();
        EXPECT_EQ(floatAt(bytes, c.offset), 25.0F);
        EXPECT_EQ(floatAt(bytes, c.offset + 4), -54.0F);
        EXPECT_EQ(floatAt(bytes, c.offset + 8), 31.5F);
        EXPECT_EQ(floatAt(bytes, c.offset + 12), 0.25F);
        // Nothing else was touched.
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            // A default frame is all zero bytes, so any non-zero byte outside the line's 16 would
            // mean setLine wrote too far.
            if (i < c.offset || i >= c.offset + 16) {
                ASSERT_EQ(bytes[i], 0) << "byte " << i;
            }
        }
        EXPECT_EQ(RecordingFrame::fromBytes(bytes).line(c.line)[1], (RecordingPoint{31.5F, 0.25F}));
    }
}

TEST(RecordingFrameTest, SpectrumAndValuesSitAtTheirDocumentedOffsets) {
    RecordingFrame frame;
    RecordingSpectrum spectrum;
    for (std::size_t i = 0; i < spectrum.size(); ++i) {
        spectrum[i] = {2.0F * static_cast<float>(i), -static_cast<float>(i)};
    }
    frame.setSpectrum(spectrum);
    frame.setGain(1000.0F);
    frame.setFlickerFrequency(28);
    frame.setThreshold(-28);
    frame.setBandwidth(7);
    frame.setFileLetter('C');

    const auto bytes = frame.bytes();
    EXPECT_EQ(floatAt(bytes, 80), 0.0F);
    // Point i has x at 80 + 8i and y 4 bytes later, so point 10 gives 20 and -10.
    EXPECT_EQ(floatAt(bytes, 80 + 8 * 10), 20.0F);
    EXPECT_EQ(floatAt(bytes, 80 + 8 * 10 + 4), -10.0F);
    EXPECT_EQ(floatAt(bytes, 80 + 8 * 127), 254.0F);
    EXPECT_EQ(floatAt(bytes, 1204), 1000.0F);
    EXPECT_EQ(bytes[1208] | bytes[1209] << 8, 28);
    // -28 is stored as the 16-bit two's complement 0xFFE4, low byte first.
    EXPECT_EQ(bytes[1210], 0xE4);
    EXPECT_EQ(bytes[1211], 0xFF);
    EXPECT_EQ(bytes[1212] | bytes[1213] << 8, 7);
    EXPECT_EQ(bytes[1214], 'C');
    EXPECT_EQ(bytes[1215], 0);

    const RecordingFrame copy = RecordingFrame::fromBytes(bytes);
    EXPECT_EQ(copy.spectrum(), spectrum);
    EXPECT_EQ(copy.threshold(), -28);
    EXPECT_EQ(copy, frame);
}

TEST(RecordingFrameTest, TextFieldsStayTerminatedAndAreReadWithinTheirField) {
    RecordingFrame frame;
    frame.setTopLine(std::string(150, 'x'));
    // The 100-byte field keeps one byte for the terminator, so 150 characters become 99.
    EXPECT_EQ(frame.topLine(), std::string(99, 'x'));
    EXPECT_EQ(frame.bytes()[1104 + 99], 0);
    EXPECT_EQ(frame.bytes()[1204], 0); // the gain after the field is untouched

    frame.setTopLine("  Flame On     DC =   12.3 dB");
    EXPECT_EQ(frame.topLine(), "  Flame On     DC =   12.3 dB");
    EXPECT_EQ(frame.bytes()[1104 + 40], 0); // the longer text before left nothing behind

    // A frame from a file may fill its text field without a terminator.
    RecordingFrame::Bytes raw{};
    std::fill(raw.begin() + 1104, raw.begin() + 1204, uint8_t{'y'});
    raw[1204] = 0x41; // gain bytes right after the field must not leak into the text
    // All 100 bytes are read as text, but reading stops at the field's end, so the gain byte 0x41
    // is not appended.
    EXPECT_EQ(RecordingFrame::fromBytes(raw).topLine(), std::string(100, 'y'));

    ReplayImage image;
    image.setTitle(std::string(120, 't'));
    image.setFirstOutText("1. Total Flame Loss: Ave Signal Below -54dB");
    EXPECT_EQ(image.title(), std::string(99, 't'));
    EXPECT_EQ(image.firstOutText(), "1. Total Flame Loss: Ave Signal Below -54dB");
    // The first-out field starts at 296816 = 112 + 244 * 1216.
    EXPECT_EQ(image.bytes()[296816], '1');
}

TEST(RecordingFrameTest, ReplayImageHeaderAndFrameSlotsSitAtTheirDocumentedOffsets) {
    ReplayImage image;
    image.setLowerAxis(-54);
    image.setMarker(40);
    image.setFrameCount(160);
    RecordingFrame frame;
    frame.setFileLetter('B');
    image.setFrame(0, frame);
    image.setFrame(243, frame);

    const auto bytes = image.bytes();
    // 112 header bytes (a 100-byte title, then 4-byte ints at 100, 104 and 108), plus 244 slots of
    // 1216 bytes, plus a 100-byte first-out text.
    ASSERT_EQ(bytes.size(), 296916U);
    EXPECT_EQ(static_cast<int32_t>(u32At(bytes, 100)), -54);
    EXPECT_EQ(u32At(bytes, 104), 40U);
    EXPECT_EQ(u32At(bytes, 108), 160U);
    EXPECT_EQ(bytes[112 + 1214], 'B');
    // Slot 243 is the last of the 244 and starts at 112 + 243 * 1216.
    EXPECT_EQ(bytes[112 + 243 * 1216 + 1214], 'B');
    EXPECT_EQ(image.frame(243), frame);
}
