#pragma once
// One exchange of a message whose owner looks at it from its own timers rather
// than waiting on the spot: what the owner's time limit means once the request
// is on its way, and when the message is free for the next request.
//
// A time limit that passes before the worker has taken the request withdraws
// the request, so it can never go out later behind the owner's back. Once the
// worker has taken it, the exchange is waited for to its end, however long the
// limit was: its reply is about to arrive, and refilling the message while the
// worker still writes into it would mix two exchanges. Only an exchange the
// worker never finishes (a failed write leaves no outcome) is given up after
// SCAN_EXCHANGE_BOUND.
#include "core/link/CommMessage.h"
#include "core/link/CommPort.h"
#include "core/protocol/RequestFrame.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>

namespace core::network {

// Longer than the worker can spend on one exchange it has started: the write,
// the read of the longest reply and the drain after a bad one.
inline constexpr std::chrono::milliseconds SCAN_EXCHANGE_BOUND{6000};

class ScanExchange {
public:
    using Clock = std::chrono::steady_clock;

    ScanExchange(core::link::CommPort& port, core::link::CommMessage& message);

    // Puts the request into the message, clears the reply buffer over the
    // reply's length (so that no earlier reply can be taken for this one),
    // and raises `pending`. `limit`: how long the owner waits for the
    // outcome; none means for as long as the exchange takes. Only while not
    // busy().
    void send(const core::protocol::RequestFrame& frame, Clock::time_point now,
              std::optional<Clock::duration> limit);

    // The outcome, once there is one: the status the worker set, or COMM_NONE
    // when the limit passed before the worker took the request or the worker
    // never finished it. nullopt while the exchange goes on. After an outcome
    // the message is the owner's again.
    std::optional<int32_t> poll(Clock::time_point now);

    // Drops a request the worker has not taken yet. One it has taken stays
    // busy until poll() sees it end.
    void abandon();

    bool busy() const { return busy_; }

    // The reply bytes received by the last exchange.
    std::span<const uint8_t> received() const;

private:
    std::optional<int32_t> finish(int32_t outcome);

    core::link::CommPort& port_;
    core::link::CommMessage& message_;
    bool busy_ = false;
    std::optional<Clock::time_point> deadline_;
    std::optional<Clock::time_point> takenAt_;
};

} // namespace core::network
