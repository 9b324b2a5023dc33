#pragma once
// The File Editor's commands ask their scanner one request after another
// through the editor's command message: each request runs with the engine's
// exchange procedure, polled from a short timer, and what follows it is handed
// over as a continuation. The window and every other one stay live meanwhile.
//
//     m_exchange.run(commands.readIdentity(address), {1}, [this](bool accepted) { ... });
#include "core/audit/ChangeRecord.h"
#include "core/protocol/ExchangeProcedure.h"
#include "core/protocol/RequestFrame.h"

#include <QObject>

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

class QTimer;

namespace gui::settings {

class CommandExchange : public QObject {
    Q_OBJECT
public:
    CommandExchange(core::protocol::ExchangeProcedure& procedure, QObject* parent = nullptr);

    // Runs `frame` with `attempts`, then `then` with whether it was accepted.
    // While the procedure is busy with the editor's own requests (a settings
    // refresh), the request waits for it; those end within their attempts.
    // One request at a time: a run asked for while another waits or runs
    // waits its turn. A request asked for by the continuation of the one
    // before goes first, so that one command's requests keep together.
    void run(const core::protocol::RequestFrame& frame, core::protocol::Attempts attempts,
             std::function<void(bool accepted)> then);

    // A write to the scanner: run as run() is, and before `then` learns the
    // outcome the change record gets `action` and `changes` with the outcome
    // `judge` makes of it (without one: confirmed when the reply was accepted,
    // else failed). Every write of the editor's commands goes through here.
    using Judge = std::function<core::audit::WriteOutcome(bool accepted)>;
    void runWrite(const core::protocol::RequestFrame& frame, core::protocol::Attempts attempts,
                  std::string action, std::vector<core::audit::FieldChange> changes,
                  std::function<void(bool accepted)> then, Judge judge = {});
    // The port and the scanner as the owner knows them when a write ends.
    void setWriteDescription(std::function<core::audit::WriteReport()> describe) {
        m_describe = std::move(describe);
    }

    // The accepted reply of the request that just ended.
    std::span<const uint8_t> reply() const { return m_procedure.reply(); }
    bool busy() const { return m_current.has_value() || !m_waiting.empty(); }

private:
    struct Request {
        core::protocol::RequestFrame frame;
        core::protocol::Attempts attempts;
        std::function<void(bool)> then;
    };

    void start(Request request);
    void onTick();

    core::protocol::ExchangeProcedure& m_procedure;
    QTimer* m_tick;
    std::optional<Request> m_current;
    bool m_started = false;
    // Continuations running (one may ask for its command's next request, or
    // hold a dialog open in which another request ends and continues).
    int m_continuing = 0;
    std::deque<Request> m_waiting;
    std::function<core::audit::WriteReport()> m_describe;
};

} // namespace gui::settings
