#include "gui/settings/CommandExchange.h"

#include <QTimer>

#include <utility>

namespace gui::settings {

namespace {

// How often the procedure is looked at while a request is in flight.
constexpr int TICK_MS = 5;

} // namespace

CommandExchange::CommandExchange(core::protocol::ExchangeProcedure& procedure, QObject* parent)
    : QObject(parent), m_procedure(procedure), m_tick(new QTimer(this)) {
    m_tick->setObjectName("commandExchangeTick");
    m_tick->setInterval(TICK_MS);
    connect(m_tick, &QTimer::timeout, this, &CommandExchange::onTick);
}

void CommandExchange::run(const core::protocol::RequestFrame& frame, core::protocol::Attempts attempts,
                          std::function<void(bool accepted)> then) {
    if (m_then) {
        then(false);
        return;
    }
    m_frame = frame;
    m_attempts = attempts;
    m_then = std::move(then);
    m_started = false;
    m_tick->start();
    onTick();
}

void CommandExchange::onTick() {
    if (!m_started) {
        m_started = m_procedure.start(m_frame, core::protocol::ExchangeProcedure::Clock::now(), m_attempts);
        return;
    }
    const auto result = m_procedure.poll(core::protocol::ExchangeProcedure::Clock::now());
    if (!result) {
        return;
    }
    m_tick->stop();
    std::exchange(m_then, nullptr)(result->accepted);
}

} // namespace gui::settings
