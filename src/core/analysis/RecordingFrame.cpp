/*
 * Stores one recorded frame as a fixed-size byte image and reads or writes its fields in place at
 * fixed offsets. Five plot segments of two points each come first, then the spectrum points, a
 * top-line text field, the gain float, and the 16-bit and single-byte fields at the end. The
 * static_asserts tie these offsets to the sizes declared with the frame, so a change to a count or
 * size fails to compile instead of shifting fields.
 */
#include "core/analysis/RecordingFrame.h"

#include "core/analysis/RecordingBytes.h"
#include "core/io/ByteOrder.h"

#include <algorithm>

namespace core::analysis {

namespace {

// Each segment is two points of two 4-byte floats, 16 bytes in all.
constexpr std::size_t SEGMENT_SIZE = 16;
constexpr std::size_t SPECTRUM_OFFSET = 80;
constexpr std::size_t TOP_LINE_OFFSET = 1104;
constexpr std::size_t GAIN_OFFSET = 1204;
constexpr std::size_t FREQUENCY_OFFSET = 1208;
constexpr std::size_t THRESHOLD_OFFSET = 1210;
constexpr std::size_t BANDWIDTH_OFFSET = 1212;
constexpr std::size_t FILE_LETTER_OFFSET = 1214;

static_assert(SPECTRUM_OFFSET == 5 * SEGMENT_SIZE);
static_assert(TOP_LINE_OFFSET == SPECTRUM_OFFSET + RECORDING_SPECTRUM_POINTS * 8);
static_assert(GAIN_OFFSET == TOP_LINE_OFFSET + RECORDING_TEXT_SIZE);
static_assert(RECORDING_FRAME_SIZE == FILE_LETTER_OFFSET + 2); // one unused byte at the end
static_assert(sizeof(RecordingFrame::Bytes) == RECORDING_FRAME_SIZE);

std::size_t lineOffset(RecordingLine which) {
    switch (which) {
    case RecordingLine::FlickerSignal:
        return 0;
    case RecordingLine::Frequency:
        return 16;
    case RecordingLine::UpperBandEdge:
        return 32;
    case RecordingLine::LowerBandEdge:
        return 48;
    case RecordingLine::Threshold:
        return 64;
    }
    // This is reached only for a value outside the enumerators, which then reads and writes the
    // flicker signal segment.
    return 0;
}

RecordingPoint getPoint(std::span<const uint8_t> bytes, std::size_t offset) {
    return {getRecordingFloat(bytes, offset), getRecordingFloat(bytes, offset + 4)};
}

void putPoint(std::span<uint8_t> bytes, std::size_t offset, RecordingPoint point) {
    putRecordingFloat(bytes, offset, point.x);
    putRecordingFloat(bytes, offset + 4, point.y);
}

} // namespace

RecordingFrame RecordingFrame::fromBytes(std::span<const uint8_t, RECORDING_FRAME_SIZE> bytes) {
    RecordingFrame frame;
    // The bytes are copied as they are and no field is checked; values are decoded only when an
    // accessor reads them.
    std::copy(bytes.begin(), bytes.end(), frame.bytes_.begin());
    return frame;
}

RecordingSegment RecordingFrame::line(RecordingLine which) const {
    const std::size_t offset = lineOffset(which);
    return {getPoint(bytes_, offset), getPoint(bytes_, offset + 8)};
}

void RecordingFrame::setLine(RecordingLine which, const RecordingSegment& points) {
    const std::size_t offset = lineOffset(which);
    putPoint(bytes_, offset, points[0]);
    putPoint(bytes_, offset + 8, points[1]);
}

RecordingSpectrum RecordingFrame::spectrum() const {
    RecordingSpectrum points;
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Point i starts at byte 80 + 8 i, so point 3 starts at byte 104.
        points[i] = getPoint(bytes_, SPECTRUM_OFFSET + 8 * i);
    }
    return points;
}

void RecordingFrame::setSpectrum(const RecordingSpectrum& points) {
    for (std::size_t i = 0; i < points.size(); ++i) {
        putPoint(bytes_, SPECTRUM_OFFSET + 8 * i, points[i]);
    }
}

std::string RecordingFrame::topLine() const {
    return getRecordingText(std::span<const uint8_t>(bytes_).subspan(TOP_LINE_OFFSET, RECORDING_TEXT_SIZE));
}

void RecordingFrame::setTopLine(std::string_view text) {
    // The text is cut to RECORDING_TEXT_SIZE - 1 characters and the rest is zero-filled, so
    // topLine always finds a terminator inside the field.
    putRecordingText(std::span<uint8_t>(bytes_).subspan(TOP_LINE_OFFSET, RECORDING_TEXT_SIZE), text);
}

float RecordingFrame::gain() const {
    return getRecordingFloat(bytes_, GAIN_OFFSET);
}

void RecordingFrame::setGain(float value) {
    putRecordingFloat(bytes_, GAIN_OFFSET, value);
}

uint16_t RecordingFrame::flickerFrequency() const {
    return core::io::getU16(bytes_, FREQUENCY_OFFSET);
}

void RecordingFrame::setFlickerFrequency(uint16_t hertz) {
    core::io::putU16(bytes_, FREQUENCY_OFFSET, hertz);
}

int16_t RecordingFrame::threshold() const {
    return core::io::getS16(bytes_, THRESHOLD_OFFSET);
}

void RecordingFrame::setThreshold(int16_t decibels) {
    // The value is written through the unsigned helper and read back with getS16, so the bit
    // pattern round-trips: -42 is stored as 65494 and read back as -42.
    core::io::putU16(bytes_, THRESHOLD_OFFSET, static_cast<uint16_t>(decibels));
}

uint16_t RecordingFrame::bandwidth() const {
    return core::io::getU16(bytes_, BANDWIDTH_OFFSET);
}

void RecordingFrame::setBandwidth(uint16_t hertz) {
    core::io::putU16(bytes_, BANDWIDTH_OFFSET, hertz);
}

char RecordingFrame::fileLetter() const {
    return static_cast<char>(bytes_[FILE_LETTER_OFFSET]);
}

void RecordingFrame::setFileLetter(char letter) {
    // fileLetter returns this byte as a char, so the letter round-trips unchanged.
    bytes_[FILE_LETTER_OFFSET] = static_cast<uint8_t>(letter);
}

} // namespace core::analysis
