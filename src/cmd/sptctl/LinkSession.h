#pragma once
// One port opened for the command line, with the messages that sptctl's
// commands exchange through the program's own link worker.
#include "core/link/CommMessage.h"
#include "core/link/CommPort.h"
#include "core/protocol/ExchangeProcedure.h"
#include "core/protocol/RequestFrame.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace sptctl {

// The outcome names printed on standard error when an exchange fails.
std::string statusName(int32_t status);

// A port that does not open throws a PortError (exit code 2).
struct PortError {
    std::string message;
    // errno of the failed open; EBUSY when another program holds the port.
    int error = 0;
};

class LinkSession {
public:
    explicit LinkSession(const std::string& portPath);
    ~LinkSession();
    LinkSession(const LinkSession&) = delete;
    LinkSession& operator=(const LinkSession&) = delete;

    // A message registered with `ownerKey`, as a scanner icon registers its own.
    core::link::CommMessage& addMessage(int32_t ownerKey);

    // Sends `request` on `message` with the program's exchange procedure and
    // waits for its result: one attempt unless `attempts` says more.
    core::protocol::ProcedureResult request(core::link::CommMessage& message,
                                            const core::protocol::RequestFrame& request,
                                            core::protocol::Attempts attempts = {1});
    // The procedure that runs the requests of `message` (one of addMessage's).
    core::protocol::ExchangeProcedure& procedure(core::link::CommMessage& message);

    core::link::CommPort& port() { return *m_port; }
    // The device path, as the change record names the port.
    const std::string& portPath() const { return m_portPath; }

private:
    std::string m_portPath;
    std::unique_ptr<core::link::CommPort> m_port;
    struct Registered {
        std::unique_ptr<core::link::CommMessage> message;
        std::unique_ptr<core::protocol::ExchangeProcedure> procedure;
    };
    std::vector<Registered> m_messages;
};

// Explains why a reply was not accepted: a failed exchange, a reply from
// another address or of the wrong length. Empty when the reply is good.
std::string replyProblem(int32_t status, const core::link::CommMessage& message, uint8_t address);

// Sends `request` with the program's usual attempts (five, 200 ms apart) to
// the scanner it is addressed to. The accepted reply (empty for a request the
// scanner never answers), or nothing after telling standard error why.
std::optional<std::span<const uint8_t>> askScanner(LinkSession& session, core::link::CommMessage& message,
                                                   const core::protocol::RequestFrame& request);

} // namespace sptctl
