#pragma once
// One request ready to send: its bytes (CRC placeholders still in place), the
// reply length to expect and the link hold it asks for. Held in a fixed buffer
// so that building a poll request allocates nothing.
#include "core/link/CommMessage.h"
#include "core/link/Exchange.h"
#include "core/protocol/RequestTable.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace core::protocol {

// The two bytes that stand for the CRC until the link worker computes it.
inline constexpr uint8_t CRC_PLACEHOLDER = 0xFF;

struct RequestFrame {
    RequestKind kind = RequestKind::ReadStatus;
    std::array<uint8_t, MAX_REQUEST_LENGTH> buffer{};
    int requestLength = 0;
    int replyLength = 0;
    uint16_t holdId = 0;
    uint16_t holdMs = 0;

    // The requestLength bytes of the frame, the two placeholders included. Not
    // offered on a temporary, whose bytes would be gone before they are used.
    std::span<const uint8_t> bytes() const& {
        return std::span<const uint8_t>(buffer).first(static_cast<std::size_t>(requestLength));
    }
    std::span<const uint8_t> bytes() const&& = delete;
};

// Puts the request into a message for the link: the frame into txBuffer and the
// lengths and hold fields. A request without a hold clears them, so that a
// message that once carried a passcode change does not keep holding the line.
// Flags and status are left to the owner, who raises `pending` when ready.
void fillMessage(core::link::CommMessage& message, const RequestFrame& frame);

// Puts the request into the exchange's message and starts the exchange with
// the owner's time limit (none: for as long as it takes). Only while the
// exchange is not busy.
void startExchange(core::link::Exchange& exchange, const RequestFrame& frame,
                   core::link::Exchange::Clock::time_point now,
                   std::optional<core::link::Exchange::Clock::duration> limit);

} // namespace core::protocol
