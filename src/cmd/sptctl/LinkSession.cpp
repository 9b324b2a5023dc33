#include "LinkSession.h"

#include <chrono>
#include <cstring>
#include <thread>

namespace sptctl {

using namespace core::link;
using namespace std::chrono_literals;

namespace {
// Longer than the link's own limit for the longest reply (1000 ms + 1 ms per
// byte), so that the worker always finishes an exchange before we give up.
constexpr auto EXCHANGE_LIMIT = 3000ms;
} // namespace

std::string statusName(int32_t status) {
    switch (status) {
    case COMM_NONE:
        return "COMM_NO_REPLY";
    case COMM_DONE:
        return "COMM_DONE";
    case COMM_FAILED:
        return "COMM_FAILED";
    case COMM_SHORT_REPLY:
        return "COMM_SHORT_REPLY";
    case COMM_CRC_ERROR:
        return "COMM_CRC_ERROR";
    default:
        return "COMM_STATUS_" + std::to_string(status);
    }
}

LinkSession::LinkSession(const std::string& portPath) {
    CommSettings settings;
    settings.portName = portPath;
    m_port = std::make_unique<CommPort>(settings);
    if (m_port->openResult() == CommOpenResult::Running) {
        return;
    }
    const int error = m_port->openError();
    std::string reason = error ? std::strerror(error) : "the line could not be set up";
    if (error == EACCES) {
        reason += " (add your user to the dialout group: sudo usermod -aG dialout $USER, then log in again)";
    } else if (error == ENOTTY) {
        reason = "it is not a serial device";
    } else if (error == EBUSY || error == EWOULDBLOCK) {
        reason += " (another program is using the port)";
    }
    throw PortError{"cannot open " + portPath + ": " + reason};
}

LinkSession::~LinkSession() {
    for (auto& message : m_messages) {
        m_port->withdraw(*message);
    }
    m_port->Close();
}

CommMessage& LinkSession::addMessage(int32_t ownerKey) {
    m_messages.push_back(std::make_unique<CommMessage>());
    CommMessage& message = *m_messages.back();
    message.ownerKey = ownerKey;
    m_port->Register(message, false);
    return message;
}

int32_t LinkSession::exchange(CommMessage& message, const core::protocol::RequestFrame& request) {
    core::protocol::fillMessage(message, request);
    m_port->submit(message);
    const auto deadline = std::chrono::steady_clock::now() + EXCHANGE_LIMIT;
    int32_t status = COMM_NONE;
    while ((status = message.status.load(std::memory_order_acquire)) == COMM_NONE &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(2ms);
    }
    return status;
}

std::string replyProblem(int32_t status, const CommMessage& message, uint8_t address) {
    if (status != COMM_DONE) {
        return statusName(status);
    }
    if (message.rxBuffer[0] != address) {
        return "reply from address " + std::to_string(message.rxBuffer[0]) + " instead of " +
               std::to_string(address);
    }
    if (message.bytesRead.load() != message.replyLength) {
        return "reply of " + std::to_string(message.bytesRead.load()) + " bytes instead of " +
               std::to_string(message.replyLength);
    }
    return {};
}

} // namespace sptctl
