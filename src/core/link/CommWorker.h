#pragma once
// The link worker: the one thread per open port that performs every exchange.
// It serves the registered messages one at a time, the priority entry first on
// every pass and the others in rotation, and keeps the line quiet for all but
// one hold id while a scanner restarts.
#include "core/link/CommLinkState.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>

namespace core::link {

inline constexpr std::size_t COMM_DRAIN_SIZE = 2048;

class CommWorker {
public:
    using Clock = std::chrono::steady_clock;

    CommWorker(CommLinkState& state, std::chrono::milliseconds readInterval);

    // Runs until the port's stop request; the worker state is WORKER_STOPPED
    // when it returns.
    void run();

private:
    // The request fields the worker needs after it has published the outcome;
    // copied when the message is taken, because from then on the owner may
    // already be preparing its next request.
    struct Request {
        int32_t requestLength;
        int32_t replyLength;
        uint16_t holdId;
        uint16_t holdMs;
    };

    // Sweeps, checks the stop request and the hold, and takes the next message;
    // sleeps while a whole round of the table finds nothing. nullptr on stop.
    CommMessage* nextMessage();
    bool exchange(CommMessage& message, const Request& request);
    bool transmit(CommMessage& message, const Request& request);
    bool receive(CommMessage& message, const Request& request);
    int32_t drain();
    void clearLineErrors();
    void extendHold(const Request& request);

    CommLinkState& state_;
    std::chrono::milliseconds readInterval_;
    uint16_t holdId_ = 0;
    std::optional<Clock::time_point> holdExpiry_;
    int rotatingIndex_ = -1;
    std::array<uint8_t, COMM_DRAIN_SIZE> drainBuffer_{};
};

} // namespace core::link
