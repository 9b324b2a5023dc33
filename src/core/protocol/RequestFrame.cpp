#include "core/protocol/RequestFrame.h"

#include <algorithm>

namespace core::protocol {

void fillMessage(core::link::CommMessage& message, const RequestFrame& frame) {
    // Pairs with the worker's release of `bytesWritten`: after a failed write no
    // status is ever published, and this keeps the worker's last reading of the
    // old request ordered before the new one is copied in.
    (void)message.bytesWritten.load(std::memory_order_acquire);
    const auto bytes = frame.bytes();
    std::copy(bytes.begin(), bytes.end(), message.txBuffer.begin());
    message.requestLength = frame.requestLength;
    message.replyLength = frame.replyLength;
    message.holdId = frame.holdId;
    message.holdMs = frame.holdMs;
}

void startExchange(core::link::Exchange& exchange, const RequestFrame& frame,
                   core::link::Exchange::Clock::time_point now,
                   std::optional<core::link::Exchange::Clock::duration> limit) {
    fillMessage(exchange.message(), frame);
    exchange.start(now, limit);
}

} // namespace core::protocol
