#include "gui/network/AppMessageSession.h"

namespace gui::network {

namespace {

bool sessionOpen = false;

} // namespace

AppMessageSession::AppMessageSession(core::link::CommPort& port, const core::protocol::RequestFrame& request)
    : m_port(port), m_message(std::make_unique<core::link::CommMessage>()) {
    if (sessionOpen) {
        return;
    }
    sessionOpen = true;
    m_owner = true;
    core::protocol::fillMessage(*m_message, request);
    m_message->ownerKey = APPLICATION_OWNER_KEY;
    m_port.Register(*m_message, true);
    // Registration happens on this thread under the queue's lock: a message
    // not in the table now never gets there, so there is nothing to wait for.
    m_queued = m_message->queued.load(std::memory_order_acquire) != 0;
}

AppMessageSession::~AppMessageSession() {
    if (!m_owner) {
        return;
    }
    m_port.retire(std::move(m_message));
    sessionOpen = false;
}

bool AppMessageSession::active() {
    return sessionOpen;
}

} // namespace gui::network
