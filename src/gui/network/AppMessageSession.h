#pragma once
// The application's own temporary message, around one dialog that talks to the
// scanners through it (Find Connected Scanners, Set Scanner Address, the
// replacement's serial-number dialog): allocated zero-filled with its first
// request and registered with priority at once; retired to the port when the
// session ends, which frees it once the worker has let go of it.
//
// Only one session exists at a time: the application has one such message,
// and a second priority registration would take the priority away from the
// first. A session asked for while another is open is simply not queued.
#include "core/link/CommMessage.h"
#include "core/link/CommPort.h"
#include "core/protocol/CommandSet.h"

#include <memory>

namespace gui::network {

// The application's message registers under this key.
inline constexpr int32_t APPLICATION_OWNER_KEY = 1;

class AppMessageSession {
public:
    // Fills the message from `request` (pending not raised) and registers it
    // with priority. The queue takes it in or refuses it within the call, so
    // queued() holds the answer as soon as the session exists.
    AppMessageSession(core::link::CommPort& port, const core::protocol::RequestFrame& request);
    // Hands the message to the port to be withdrawn and freed once the worker
    // has let go of it; nothing waits for that.
    ~AppMessageSession();
    AppMessageSession(const AppMessageSession&) = delete;
    AppMessageSession& operator=(const AppMessageSession&) = delete;

    // False when the message did not get into the queue (full queue, no
    // worker, or another session open): the dialog must not run.
    bool queued() const { return m_queued; }

    core::link::CommPort& port() const { return m_port; }
    core::link::CommMessage& message() const { return *m_message; }
    // The requests of the application's message.
    const core::protocol::CommandSet& commands() const { return m_commands; }

    // True while a session is open.
    static bool active();

private:
    core::link::CommPort& m_port;
    std::unique_ptr<core::link::CommMessage> m_message;
    core::protocol::CommandSet m_commands;
    bool m_owner = false;
    bool m_queued = false;
};

} // namespace gui::network
