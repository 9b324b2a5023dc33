#include "core/protocol/RequestFrame.h"

#include <algorithm>

namespace core::protocol {

void fillMessage(core::link::CommMessage& message, const RequestFrame& frame) {
    const auto bytes = frame.bytes();
    std::copy(bytes.begin(), bytes.end(), message.txBuffer.begin());
    message.requestLength = frame.requestLength;
    message.replyLength = frame.replyLength;
    message.holdId = frame.holdId;
    message.holdMs = frame.holdMs;
}

} // namespace core::protocol
