#pragma once
// The File Editor's commands ask their scanner one request after another
// through the editor's command message: each request runs with the engine's
// exchange procedure, polled from a short timer, and what follows it is handed
// over as a continuation. The window and every other one stay live meanwhile.
//
//     m_exchange.run(commands.readIdentity(address), {1}, [this](bool accepted) { ... });
#include "core/protocol/ExchangeProcedure.h"
#include "core/protocol/RequestFrame.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <span>

class QTimer;

namespace gui::settings {

class CommandExchange : public QObject {
    Q_OBJECT
public:
    CommandExchange(core::protocol::ExchangeProcedure& procedure, QObject* parent = nullptr);

    // Runs `frame` with `attempts`, then `then` with whether it was accepted.
    // While the procedure is busy with the editor's own requests (a settings
    // refresh), the request waits for it; those end within their attempts.
    // One request at a time: a second run while one waits or runs is refused,
    // as not accepted.
    void run(const core::protocol::RequestFrame& frame, core::protocol::Attempts attempts,
             std::function<void(bool accepted)> then);

    // The accepted reply of the request that just ended.
    std::span<const uint8_t> reply() const { return m_procedure.reply(); }
    bool busy() const { return m_then != nullptr; }

private:
    void onTick();

    core::protocol::ExchangeProcedure& m_procedure;
    QTimer* m_tick;
    core::protocol::RequestFrame m_frame;
    core::protocol::Attempts m_attempts;
    bool m_started = false;
    std::function<void(bool)> m_then;
};

} // namespace gui::settings
