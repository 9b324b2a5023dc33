/*
 * Runs one owner-side exchange as a small state machine: start() clears the reply area and submits
 * the message, and poll() reads the worker's status, notes when `pending` falls to mark the
 * worker's take, and ends the exchange on a status, a withdrawal or EXCHANGE_BOUND.
 */
#include "core/link/Exchange.h"

#include <algorithm>

namespace core::link {

Exchange::Exchange(CommPort& port, CommMessage& message) : port_(&port), message_(message) {}

void Exchange::start(Clock::time_point now, std::optional<Clock::duration> limit) {
    // With the port closing, nothing is submitted, and the next poll ends the exchange with
    // COMM_NONE.
    if (!port_) {
        busy_ = true;
        return;
    }
    // A negative replyLength clears nothing, and one beyond the buffer clears the whole buffer.
    const auto cleared = std::clamp<std::size_t>(static_cast<std::size_t>(std::max(message_.replyLength, 0)),
                                                 0, message_.rxBuffer.size());
    std::fill_n(message_.rxBuffer.begin(), cleared, uint8_t{0});
    message_.bytesRead.store(0, std::memory_order_relaxed);
    busy_ = true;
    deadline_.reset();
    if (limit) {
        deadline_ = now + *limit;
    }
    takenAt_.reset();
    port_->submit(message_);
}

std::optional<int32_t> Exchange::poll(Clock::time_point now) {
    if (!busy_) {
        return std::nullopt;
    }
    if (!port_) {
        return finish(COMM_NONE);
    }
    const int32_t status = message_.status.load(std::memory_order_acquire);
    if (status != COMM_NONE) {
        return finish(status);
    }
    // `pending` at 0 with no status yet means the worker has taken the request, so from here only
    // its status or the bound ends the wait.
    if (!takenAt_ && message_.pending.load(std::memory_order_acquire) == 0) {
        takenAt_ = now;
    }
    if (!takenAt_ && deadline_ && now >= *deadline_) {
        int32_t expected = 1;
        // Withdrawal succeeds only while `pending` is still 1; if the worker took it first, the
        // limit no longer applies and the bound counts from now.
        if (message_.pending.compare_exchange_strong(expected, 0, std::memory_order_acq_rel)) {
            return finish(COMM_NONE);
        }
        takenAt_ = now;
    }
    if (takenAt_ && now - *takenAt_ >= EXCHANGE_BOUND) {
        return finish(COMM_NONE);
    }
    return std::nullopt;
}

void Exchange::abandon() {
    if (!busy_) {
        return;
    }
    int32_t expected = 1;
    if (message_.pending.compare_exchange_strong(expected, 0, std::memory_order_acq_rel)) {
        busy_ = false;
    }
}

std::span<const uint8_t> Exchange::received() const {
    // After a bad reply the worker also counts the bytes it drained, which it
    // never put into the buffer.
    const int32_t limit =
        std::clamp<int32_t>(message_.replyLength, 0, static_cast<int32_t>(message_.rxBuffer.size()));
    const auto count = static_cast<std::size_t>(
        std::clamp<int32_t>(message_.bytesRead.load(std::memory_order_relaxed), 0, limit));
    return std::span<const uint8_t>(message_.rxBuffer).first(count);
}

std::optional<int32_t> Exchange::finish(int32_t outcome) {
    busy_ = false;
    return outcome;
}

} // namespace core::link
