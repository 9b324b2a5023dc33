#pragma once
// One exchange of a message whose owner looks at it from its own timers
// rather than waiting on the spot: start it, then poll() it on later ticks
// until it reports the outcome. It says what the owner's time limit means
// once the request is on its way, and when the message is free for the next
// request. Every call runs on the owner's thread, which never blocks.
//
// A time limit that passes before the worker has taken the request withdraws
// the request, so it can never go out later behind the owner's back. Once the
// worker has taken it, the exchange is waited for to its end, however long the
// limit was: its reply is about to arrive, and refilling the message while the
// worker still writes into it would mix two exchanges. Only an exchange the
// worker never finishes (a failed write leaves no outcome) is given up after
// EXCHANGE_BOUND.
//
// A procedure of several attempts (a pause after a failure, an acceptance
// rule on the reply) is a state of its owner around one Exchange: each
// attempt starts it and each tick polls it, so nothing ever waits.
#include "core/link/CommMessage.h"
#include "core/link/CommPort.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>

namespace core::link {

// Longer than the worker can spend on one exchange it has started: the write,
// the read of the longest reply and the drain after a bad one.
inline constexpr std::chrono::milliseconds EXCHANGE_BOUND{6000};

class Exchange {
public:
    using Clock = std::chrono::steady_clock;

    Exchange(CommPort& port, CommMessage& message);

    // Asks for one exchange of the request the owner has put into the message
    // (the bytes, both lengths and the hold): clears the reply buffer over the
    // reply's length (so that no earlier reply can be taken for this one) and
    // raises `pending`. `limit`: how long the owner waits for the outcome;
    // none means for as long as the exchange takes. Only while not busy().
    void start(Clock::time_point now, std::optional<Clock::duration> limit);

    // The outcome, once there is one: the status the worker set, or COMM_NONE
    // when the limit passed before the worker took the request or the worker
    // never finished it. nullopt while the exchange goes on. After an outcome
    // the message is the owner's again.
    std::optional<int32_t> poll(Clock::time_point now);

    // Drops a request the worker has not taken yet. One it has taken stays
    // busy until poll() sees it end.
    void abandon();

    // The port is about to close and be freed: nothing is asked of it from
    // now on. The exchange under way ends at its next poll with no outcome
    // (the worker stops before the port goes, so no reply can come), and so
    // does every later one, without a request going out.
    void portClosing() { port_ = nullptr; }
    bool portOpen() const { return port_ != nullptr; }

    bool busy() const { return busy_; }

    CommMessage& message() const { return message_; }
    // The reply bytes received by the last exchange.
    std::span<const uint8_t> received() const;

private:
    std::optional<int32_t> finish(int32_t outcome);

    CommPort* port_;
    CommMessage& message_;
    bool busy_ = false;
    std::optional<Clock::time_point> deadline_;
    std::optional<Clock::time_point> takenAt_;
};

} // namespace core::link
