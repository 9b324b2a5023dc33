/*
 * Keeps a whole replay file as one fixed-size byte vector and reads and writes its fields in place
 * at the header's offsets, so bytes() is always ready to write out. Header integers go through
 * getS32/putS32, and the two text fields through getRecordingText/putRecordingText over 100 bytes.
 * Frames are copied as 1216-byte blocks.
 */
#include "core/analysis/ReplayImage.h"

#include "core/analysis/RecordingBytes.h"
#include "core/io/ByteOrder.h"

#include <algorithm>
#include <cassert>

namespace core::analysis {

namespace {

bool isFrameSlot(int index) {
    return index >= 0 && index < REPLAY_MAX_FRAMES;
}

// Slot 2 starts at 112 + 2 * 1216 = 2544. The last slot, 243, ends at 296816, where the first-out
// text begins.
std::size_t frameOffset(int index) {
    return REPLAY_FRAMES_OFFSET + static_cast<std::size_t>(index) * RECORDING_FRAME_SIZE;
}

} // namespace

// The vector's length is set here and no member changes it afterward, which lets bytes() hand out
// a fixed-extent span.
ReplayImage::ReplayImage() : bytes_(REPLAY_IMAGE_SIZE, 0) {}

ReplayImage ReplayImage::fromBytes(std::span<const uint8_t, REPLAY_IMAGE_SIZE> bytes) {
    ReplayImage image;
    std::copy(bytes.begin(), bytes.end(), image.bytes_.begin());
    return image;
}

std::span<const uint8_t, REPLAY_IMAGE_SIZE> ReplayImage::bytes() const {
    return std::span<const uint8_t, REPLAY_IMAGE_SIZE>(bytes_.data(), REPLAY_IMAGE_SIZE);
}

std::string ReplayImage::title() const {
    return getRecordingText(bytes().subspan(REPLAY_TITLE_OFFSET, RECORDING_TEXT_SIZE));
}

void ReplayImage::setTitle(std::string_view text) {
    putRecordingText(writable().subspan(REPLAY_TITLE_OFFSET, RECORDING_TEXT_SIZE), text);
}

int32_t ReplayImage::lowerAxis() const {
    return core::io::getS32(bytes_, REPLAY_LOWER_AXIS_OFFSET);
}

void ReplayImage::setLowerAxis(int32_t decibels) {
    core::io::putS32(bytes_, REPLAY_LOWER_AXIS_OFFSET, decibels);
}

int32_t ReplayImage::marker() const {
    return core::io::getS32(bytes_, REPLAY_MARKER_OFFSET);
}

void ReplayImage::setMarker(int32_t index) {
    core::io::putS32(bytes_, REPLAY_MARKER_OFFSET, index);
}

int32_t ReplayImage::frameCount() const {
    return core::io::getS32(bytes_, REPLAY_FRAME_COUNT_OFFSET);
}

void ReplayImage::setFrameCount(int32_t count) {
    core::io::putS32(bytes_, REPLAY_FRAME_COUNT_OFFSET, count);
}

RecordingFrame ReplayImage::frame(int index) const {
    assert(isFrameSlot(index));
    // The assert stops only debug builds; otherwise this check turns a bad index into an all-zero
    // frame instead of a read past the slots.
    if (!isFrameSlot(index)) {
        return {};
    }
    return RecordingFrame::fromBytes(bytes().subspan(frameOffset(index)).first<RECORDING_FRAME_SIZE>());
}

void ReplayImage::setFrame(int index, const RecordingFrame& frame) {
    assert(isFrameSlot(index));
    // A bad index writes nothing, so the header and the text fields next to the slots stay intact.
    if (!isFrameSlot(index)) {
        return;
    }
    const auto source = frame.bytes();
    std::copy(source.begin(), source.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(frameOffset(index)));
}

std::string ReplayImage::firstOutText() const {
    return getRecordingText(bytes().subspan(REPLAY_FIRST_OUT_OFFSET, RECORDING_TEXT_SIZE));
}

void ReplayImage::setFirstOutText(std::string_view text) {
    putRecordingText(writable().subspan(REPLAY_FIRST_OUT_OFFSET, RECORDING_TEXT_SIZE), text);
}

} // namespace core::analysis
