/*
 * feed adds bytes one at a time and calls extract after each. extract works out the request kind
 * from the leading bytes, waits for the whole length, and emits the frame when its CRC checks;
 * otherwise it drops one byte and tries again.
 */
#include "sim/FrameAssembler.h"

#include "core/link/Crc16.h"
#include "core/protocol/RequestTable.h"

namespace sim {

std::vector<std::vector<uint8_t>> FrameAssembler::feed(std::span<const uint8_t> bytes,
                                                       Clock::time_point now) {
    std::vector<std::vector<uint8_t>> frames;
    if (bytes.empty()) {
        return frames;
    }
    // The gap is measured once per call, against the previous call's time, not between the bytes
    // within one call.
    if (!buffer_.empty() && now - lastByte_ > FRAME_GAP) {
        buffer_.clear();
    }
    lastByte_ = now;
    for (const uint8_t byte : bytes) {
        buffer_.push_back(byte);
        // Extracting after every byte removes a frame as soon as it is complete, which keeps the
        // buffer no longer than one request.
        extract(frames);
    }
    return frames;
}

void FrameAssembler::extract(std::vector<std::vector<uint8_t>>& frames) {
    while (!buffer_.empty()) {
        if (buffer_.size() < 3) {
            // Too short to tell the request yet.
            return;
        }
        const auto info = core::protocol::requestKindOf(buffer_);
        // With three or more bytes, an unknown kind falls through and loses its first byte.
        if (info) {
            const auto length = static_cast<std::size_t>(info->requestLength);
            if (buffer_.size() < length) {
                return;
            }
            if (core::link::crcChecks(std::span<const uint8_t>(buffer_).first(length))) {
                frames.emplace_back(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(length));
                buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(length));
                continue;
            }
        }
        // Not the start of a frame: a frame may begin at the next byte.
        buffer_.erase(buffer_.begin());
    }
}

} // namespace sim
