#include "core/link/CommWorker.h"

#include "core/link/Crc16.h"
#include "core/link/ExchangeTiming.h"
#include "core/link/TransmitSpacing.h"

#include <algorithm>
#include <cerrno>
#include <span>
#include <thread>

namespace core::link {

namespace {

using namespace std::chrono_literals;
using Clock = CommWorker::Clock;

constexpr auto READ_TOTAL_CONSTANT = 1000ms;
constexpr auto WRITE_TOTAL_CONSTANT = 10ms;
constexpr auto PER_BYTE = 1ms;
// The longest the worker sleeps without looking at the queue again. Owners wake
// it when they raise `pending` or `cancel`; this bound only matters for an
// owner that raises a flag without waking it, which is then served late but
// still served.
constexpr auto IDLE_RECHECK = 150ms;

} // namespace

CommWorker::CommWorker(CommLinkState& state, std::chrono::milliseconds readInterval)
    : state_(state), readInterval_(readInterval) {}

void CommWorker::run() {
    state_.line.setDtr(false);
    for (;;) {
        state_.workerState.store(WORKER_RUNNING, std::memory_order_release);
        CommMessage* message = nextMessage();
        if (message == nullptr) {
            state_.workerState.store(WORKER_STOPPED, std::memory_order_release);
            return;
        }
        const Request request{message->requestLength, message->replyLength, message->holdId, message->holdMs};
        if (exchange(*message, request)) {
            extendHold(request);
        }
        state_.exchangeEnded.raise();
        std::this_thread::sleep_for(AFTER_EXCHANGE);
    }
}

CommMessage* CommWorker::nextMessage() {
    int idlePasses = 0;
    for (;;) {
        state_.queue.sweep();
        if (state_.stopRequest.load(std::memory_order_acquire) != 0) {
            return nullptr;
        }
        const auto now = Clock::now();
        if (holdId_ != 0 && holdExpiry_ && now >= *holdExpiry_) {
            holdId_ = 0;
            holdExpiry_.reset();
        }
        if (CommMessage* message = state_.queue.take(rotatingIndex_, holdId_)) {
            return message;
        }
        // A pass looks at one rotating position only; sleep once a whole round
        // has found nothing to serve.
        if (++idlePasses >= std::max(1, state_.queue.count())) {
            auto deadline = now + IDLE_RECHECK;
            if (holdId_ != 0 && holdExpiry_) {
                deadline = std::min(deadline, *holdExpiry_);
            }
            state_.wakeup.waitUntil(deadline);
            idlePasses = 0;
        }
    }
}

bool CommWorker::exchange(CommMessage& message, const Request& request) {
    message.status.store(COMM_NONE, std::memory_order_relaxed);
    message.errorCode.store(0, std::memory_order_relaxed);
    message.bytesRead.store(0, std::memory_order_relaxed);
    message.bytesWritten.store(0, std::memory_order_relaxed);

    constexpr auto bufferSize = static_cast<int32_t>(COMM_BUFFER_SIZE);
    if (request.requestLength < 2 || request.requestLength > bufferSize || request.replyLength < 0 ||
        request.replyLength > bufferSize) {
        // Lengths the buffers cannot hold: nothing goes on the line.
        state_.workerState.store(WORKER_IO_FAILED, std::memory_order_relaxed);
        state_.lastError.store(EINVAL, std::memory_order_relaxed);
        message.errorCode.store(EINVAL, std::memory_order_relaxed);
        message.status.store(COMM_FAILED, std::memory_order_release);
        return false;
    }

    appendCrc(std::span(message.txBuffer).first(static_cast<std::size_t>(request.requestLength)));
    if (!transmit(message, request)) {
        return false;
    }
    if (request.replyLength == 0) {
        message.rxBuffer[0] = message.txBuffer[0];
        message.status.store(COMM_DONE, std::memory_order_release);
        return true;
    }
    return receive(message, request);
}

bool CommWorker::transmit(CommMessage& message, const Request& request) {
    SerialLine& line = state_.line;
    const auto started = TransmitSpacing::programWide().begin([&line] { line.setRts(true); });
    std::this_thread::sleep_until(started + DIRECTION_SWITCH);
    const auto length = static_cast<std::size_t>(request.requestLength);
    const IoResult written = line.write(std::span<const uint8_t>(message.txBuffer).first(length),
                                        WRITE_TOTAL_CONSTANT + PER_BYTE * length);
    // The last use of the request bytes: published so that an owner whose own
    // time limit runs out after a failed write (no status is ever set then)
    // can reuse the message once it has seen this store.
    message.bytesWritten.store(written.count, std::memory_order_release);
    state_.totalMessages.fetch_add(1, std::memory_order_relaxed);
    line.waitUntilSent();
    std::this_thread::sleep_for(DIRECTION_SWITCH);
    line.setRts(false);
    if (written.error != 0) {
        // The outcome stays 0: the owner's own time limit notices.
        state_.workerState.store(WORKER_IO_FAILED, std::memory_order_relaxed);
        state_.lastError.store(written.error, std::memory_order_relaxed);
        clearLineErrors();
        return false;
    }
    return true;
}

bool CommWorker::receive(CommMessage& message, const Request& request) {
    SerialLine& line = state_.line;
    const auto length = static_cast<std::size_t>(request.replyLength);
    const auto total = READ_TOTAL_CONSTANT + PER_BYTE * length;
    std::this_thread::sleep_for(DIRECTION_SWITCH);
    line.setDtr(true);
    const IoResult got =
        line.read(std::span(message.rxBuffer).first(length), ReadLimits{total, readInterval_, total});
    line.setDtr(false);

    if (got.error != 0) {
        state_.lastError.store(got.error, std::memory_order_relaxed);
        state_.workerState.store(WORKER_IO_FAILED, std::memory_order_relaxed);
        state_.totalErrors.fetch_add(1, std::memory_order_relaxed);
        clearLineErrors();
        message.errorCode.store(got.error, std::memory_order_relaxed);
        message.bytesRead.store(got.count + drain(), std::memory_order_relaxed);
        message.status.store(COMM_FAILED, std::memory_order_release);
        return false;
    }
    message.bytesRead.store(got.count, std::memory_order_relaxed);
    if (static_cast<std::size_t>(got.count) < length) {
        state_.totalErrors.fetch_add(1, std::memory_order_relaxed);
        message.errorCode.store(COMM_SHORT_REPLY, std::memory_order_relaxed);
        message.status.store(COMM_SHORT_REPLY, std::memory_order_release);
        return false;
    }
    if (!crcChecks(std::span<const uint8_t>(message.rxBuffer).first(length))) {
        state_.totalErrors.fetch_add(1, std::memory_order_relaxed);
        clearLineErrors();
        message.errorCode.store(COMM_CRC_ERROR, std::memory_order_relaxed);
        message.bytesRead.store(got.count + drain(), std::memory_order_relaxed);
        message.status.store(COMM_CRC_ERROR, std::memory_order_release);
        return false;
    }
    message.status.store(COMM_DONE, std::memory_order_release);
    return true;
}

int32_t CommWorker::drain() {
    // Whatever else the scanner sends follows the reply without a gap; once the
    // line has been quiet for the interval time, the next reply starts clean.
    const auto total = READ_TOTAL_CONSTANT + PER_BYTE * drainBuffer_.size();
    return state_.line.read(drainBuffer_, ReadLimits{total, readInterval_, readInterval_}).count;
}

void CommWorker::clearLineErrors() {
    const LineStatus status = state_.line.clearErrors();
    state_.lineInQueue.store(status.inQueue, std::memory_order_relaxed);
    state_.lineOutQueue.store(status.outQueue, std::memory_order_relaxed);
}

void CommWorker::extendHold(const Request& request) {
    if (holdId_ == 0 && request.holdId != 0) {
        holdId_ = request.holdId;
    }
    if (holdId_ != 0 && holdId_ == request.holdId) {
        holdExpiry_ = Clock::now() + std::chrono::milliseconds(request.holdMs);
    }
}

} // namespace core::link
