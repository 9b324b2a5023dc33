#include "gui/network/IconMessage.h"

#include <utility>

namespace gui::network {

using core::link::CommMessage;
using core::link::CommPort;

IconLink IconLink::forPort(CommPort& port) {
    IconLink link;
    link.registerMessage = [&port](CommMessage& message) { port.Register(message, false); };
    link.port = [&port] { return &port; };
    return link;
}

IconMessage::IconMessage(IconLink link)
    : m_link(std::move(link)), m_message(std::make_unique<CommMessage>()) {}

IconMessage::~IconMessage() {
    if (CommPort* open = port()) {
        open->retire(std::move(m_message));
    } else if (m_message->queued.load(std::memory_order_acquire) != 0) {
        // No port is open, yet a table holds the message: that of a port
        // whose worker did not stop in time. Withdrawn and left to that
        // worker rather than freed under it.
        core::link::markWithdrawn(*m_message);
        static_cast<void>(m_message.release());
    }
}

CommPort* IconMessage::port() const {
    return m_link.port ? m_link.port() : nullptr;
}

void IconMessage::registerMessage() {
    if (m_link.registerMessage) {
        m_link.registerMessage(*m_message);
        m_registered = true;
        m_refusedAsDuplicate = m_message->duplicate.load(std::memory_order_acquire) != 0;
    }
    wakeWorker();
}

void IconMessage::registerAgainIfDropped() {
    if (m_registered && !m_refusedAsDuplicate && m_message->queued.load(std::memory_order_acquire) == 0) {
        registerMessage();
    }
}

void IconMessage::wakeWorker() {
    if (CommPort* open = port()) {
        open->wake();
    }
}

bool IconMessage::mainWindowClosing() const {
    return m_link.mainWindowClosing && m_link.mainWindowClosing();
}

} // namespace gui::network
