#include "gui/settings/CommandExchange.h"

#include "core/audit/ChangeRecorder.h"

#include <QPointer>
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
    Request request{frame, attempts, std::move(then)};
    // Asked for by the continuation of the request just ended (also from a
    // dialog it holds open), it is that command's next request: it goes at
    // once, before the ones waiting.
    if (!m_current && (m_continuing > 0 || m_waiting.empty())) {
        start(std::move(request));
        return;
    }
    m_waiting.push_back(std::move(request));
}

void CommandExchange::start(Request request) {
    m_current = std::move(request);
    m_started = false;
    m_tick->start();
    onTick();
}

void CommandExchange::runWrite(const core::protocol::RequestFrame& frame, core::protocol::Attempts attempts,
                               std::string action, std::vector<core::audit::FieldChange> changes,
                               std::function<void(bool accepted)> then, Judge judge) {
    run(frame, attempts,
        [this, action = std::move(action), changes = std::move(changes), then = std::move(then),
         judge = std::move(judge)](bool accepted) {
            core::audit::WriteReport report = m_describe ? m_describe() : core::audit::WriteReport{};
            report.action = action;
            report.changes = changes;
            report.outcome = judge ? judge(accepted)
                                   : (accepted ? core::audit::WriteOutcome::Confirmed : core::audit::WriteOutcome::Failed);
            core::audit::recordWrite(report);
            then(accepted);
        });
}

void CommandExchange::onTick() {
    if (!m_current) {
        return;
    }
    const auto now = core::protocol::ExchangeProcedure::Clock::now();
    if (!m_started) {
        m_started = m_procedure.start(m_current->frame, now, m_current->attempts);
        return;
    }
    const auto result = m_procedure.poll(now);
    if (!result) {
        return;
    }
    m_tick->stop();
    std::function<void(bool)> then = std::move(m_current->then);
    m_current.reset();
    const QPointer<CommandExchange> alive(this);
    ++m_continuing;
    then(result->accepted);
    if (!alive) {
        return;
    }
    --m_continuing;
    // The waiting ones go once no continuation holds a dialog open.
    if (!m_current && m_continuing == 0 && !m_waiting.empty()) {
        Request next = std::move(m_waiting.front());
        m_waiting.pop_front();
        start(std::move(next));
    }
}

} // namespace gui::settings
