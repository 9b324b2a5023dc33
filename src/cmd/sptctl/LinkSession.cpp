/*
 * Opens one serial port and keeps the messages exchanged on it, each paired with the exchange
 * procedure that drives it. addMessage registers a message and builds its procedure. request and
 * askScanner run that procedure to its end, and replyProblem turns a rejected reply into the text
 * printed on standard error. A port that will not open throws a PortError carrying its errno, so a
 * caller can tell a busy port from other failures.
 */
#include "LinkSession.h"

#include <cstring>
#include <iostream>
#include <stdexcept>

namespace sptctl {

using namespace core::link;

// Unknown codes keep their number, so a status of 7 prints as COMM_STATUS_7.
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

LinkSession::LinkSession(const std::string& portPath) : m_portPath(portPath) {
    CommSettings settings;
    settings.portName = portPath;
    m_port = std::make_unique<CommPort>(settings);
    if (m_port->openResult() == CommOpenResult::Running) {
        return;
    }
    const int error = m_port->openError();
    // An errno of 0 means the setup failed without a system error, so a generic reason is used.
    // EACCES gets a hint appended, ENOTTY replaces the reason entirely, and a busy port gets a
    // note appended.
    std::string reason = error ? std::strerror(error) : "the line could not be set up";
    if (error == EACCES) {
        reason += " (add your user to the dialout group: sudo usermod -aG dialout $USER, then log in again)";
    } else if (error == ENOTTY) {
        reason = "it is not a serial device";
    } else if (error == EBUSY || error == EWOULDBLOCK) {
        reason += " (another program is using the port)";
    }
    throw PortError{"cannot open " + portPath + ": " + reason, error};
}

LinkSession::~LinkSession() {
    // Each message is withdrawn while it still exists: m_messages is destroyed only after this
    // body has run and the port is closed.
    for (auto& registered : m_messages) {
        m_port->withdraw(*registered.message);
    }
    m_port->Close();
}

CommMessage& LinkSession::addMessage(int32_t ownerKey) {
    // Heap-allocated so its address survives growth of m_messages, since the port, the procedure
    // and the caller all keep referring to this object.
    auto message = std::make_unique<CommMessage>();
    message->ownerKey = ownerKey;
    m_port->Register(*message, false);
    auto procedure = std::make_unique<core::protocol::ExchangeProcedure>(*m_port, *message);
    m_messages.push_back({std::move(message), std::move(procedure)});
    return *m_messages.back().message;
}

core::protocol::ExchangeProcedure& LinkSession::procedure(CommMessage& message) {
    // Matched by address, so only the very object addMessage returned is found, never a copy.
    for (auto& registered : m_messages) {
        if (registered.message.get() == &message) {
            return *registered.procedure;
        }
    }
    throw std::logic_error("a message this session did not register");
}

core::protocol::ProcedureResult LinkSession::request(CommMessage& message,
                                                     const core::protocol::RequestFrame& request,
                                                     core::protocol::Attempts attempts) {
    return core::protocol::runToEnd(procedure(message), request, attempts);
}

std::string replyProblem(int32_t status, const CommMessage& message, uint8_t address) {
    if (core::protocol::replyAccepted(status, message, address)) {
        return {};
    }
    // The checks run in this order, so rxBuffer is read only after a completed exchange. For
    // example, a completed reply from the right scanner with 3 of 7 bytes yields "reply of 3 bytes
    // instead of 7".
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

std::optional<std::span<const uint8_t>> askScanner(LinkSession& session, CommMessage& message,
                                                   const core::protocol::RequestFrame& request) {
    const uint8_t address = request.buffer[0];
    const core::protocol::ProcedureResult result =
        session.request(message, request, core::protocol::Attempts{});
    if (!result.accepted) {
        std::cerr << "scanner " << int(address) << ": " << replyProblem(result.lastStatus, message, address)
                  << "\n";
        return std::nullopt;
    }
    return session.procedure(message).reply();
}

} // namespace sptctl
