#pragma once
// Cuts the byte stream from the line into request frames, the way a scanner's
// receiver does: the function and sub-code tell how long a request is, the CRC
// tells whether it is one. Bytes that do not start a known request with a
// valid CRC are dropped one at a time until a frame lines up again, and a
// pause of more than 50 ms between two bytes ends whatever was in progress.
#include <chrono>
#include <cstdint>
#include <span>
#include <vector>

namespace sim {

class FrameAssembler {
public:
    using Clock = std::chrono::steady_clock;

    static constexpr std::chrono::milliseconds FRAME_GAP{50};

    // Takes bytes that arrived at `now` and returns the complete frames they
    // finish, in order. Never holds more than one request's worth of bytes.
    std::vector<std::vector<uint8_t>> feed(std::span<const uint8_t> bytes, Clock::time_point now);

    // Bytes of an unfinished frame.
    std::size_t pending() const { return buffer_.size(); }
    void reset() { buffer_.clear(); }

private:
    // Drops leading bytes that cannot start a frame; moves complete frames out.
    void extract(std::vector<std::vector<uint8_t>>& frames);

    std::vector<uint8_t> buffer_;
    Clock::time_point lastByte_{};
};

} // namespace sim
