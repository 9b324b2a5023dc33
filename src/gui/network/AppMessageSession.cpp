#include "gui/network/AppMessageSession.h"

#include "gui/services/Intervals.h"

#include <QEventLoop>
#include <QTimer>

#include <chrono>

namespace gui::network {

namespace {

bool sessionOpen = false;

// Waits until `done` holds or `limitMs` has passed, serving the window
// system's events meanwhile so that the windows keep painting and their
// timers keep running.
template <typename Condition> bool waitServingEvents(Condition done, int limitMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        QEventLoop loop;
        QTimer::singleShot(services::intervals().replyPoll, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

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
    core::link::CommMessage& message = *m_message;
    m_queued = waitServingEvents([&message] { return message.queued.load(std::memory_order_acquire) != 0; },
                                 services::intervals().registerWait);
}

AppMessageSession::~AppMessageSession() {
    if (!m_owner) {
        return;
    }
    if (m_message->queued.load(std::memory_order_acquire) != 0) {
        m_port.withdraw(*m_message);
        core::link::CommMessage& message = *m_message;
        if (!waitServingEvents([&message] { return message.queued.load(std::memory_order_acquire) == 0; },
                               services::intervals().removeWait)) {
            // The worker still has it in its table: freeing it now would leave
            // the worker a dangling entry. It stays allocated for good.
            static_cast<void>(m_message.release());
        }
    }
    sessionOpen = false;
}

bool AppMessageSession::active() {
    return sessionOpen;
}

} // namespace gui::network
