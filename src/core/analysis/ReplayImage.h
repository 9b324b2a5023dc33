#pragma once
// The image of one recording as a replay file (".fsr") holds it: always
// 296916 bytes, whatever the number of frames, written and read in one piece.
#include "core/analysis/RecordingFrame.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace core::analysis {

inline constexpr std::size_t REPLAY_TITLE_OFFSET = 0;
inline constexpr std::size_t REPLAY_LOWER_AXIS_OFFSET = 100;
inline constexpr std::size_t REPLAY_MARKER_OFFSET = 104;
inline constexpr std::size_t REPLAY_FRAME_COUNT_OFFSET = 108;
inline constexpr std::size_t REPLAY_FRAMES_OFFSET = 112;
inline constexpr int REPLAY_MAX_FRAMES = 244;
inline constexpr std::size_t REPLAY_FIRST_OUT_OFFSET = 296816;
inline constexpr std::size_t REPLAY_IMAGE_SIZE = 296916;

static_assert(REPLAY_FIRST_OUT_OFFSET == REPLAY_FRAMES_OFFSET + REPLAY_MAX_FRAMES * RECORDING_FRAME_SIZE);
static_assert(REPLAY_IMAGE_SIZE == REPLAY_FIRST_OUT_OFFSET + RECORDING_TEXT_SIZE);

class ReplayImage {
public:
    ReplayImage(); // all zero

    // Copies the bytes as they are; readReplayFile() is where they are checked.
    static ReplayImage fromBytes(std::span<const uint8_t, REPLAY_IMAGE_SIZE> bytes);
    std::span<const uint8_t, REPLAY_IMAGE_SIZE> bytes() const;

    // Title of the spectrum window at the end of the recording (at most 99 characters kept).
    std::string title() const;
    void setTitle(std::string_view text);

    // Bottom of the spectrum window's dB scale; carried, not used by the playback.
    int32_t lowerAxis() const;
    void setLowerAxis(int32_t decibels);

    // Trip capture: the number of frames before the trip (index of the first
    // frame after it). Manual sample: index of the last frame.
    int32_t marker() const;
    void setMarker(int32_t index);

    int32_t frameCount() const;
    void setFrameCount(int32_t count);

    // Frame slots 0 to REPLAY_MAX_FRAMES - 1; an index outside them reads as
    // an empty frame and is not written.
    RecordingFrame frame(int index) const;
    void setFrame(int index, const RecordingFrame& frame);

    // Manual samples: the first-out text remembered at the last trip capture.
    std::string firstOutText() const;
    void setFirstOutText(std::string_view text);

private:
    std::span<uint8_t> writable() { return bytes_; }

    // Held on the heap: the image is far too large for a stack.
    std::vector<uint8_t> bytes_;
};

} // namespace core::analysis
