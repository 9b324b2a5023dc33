#pragma once
// The File Editor's two messages on the link. The poll message asks for the
// live status over and over (normal priority, re-armed by its owner after each
// outcome, so the line is never flooded); the command message carries the
// editor's own requests (identity reads, setpoint edits) at priority, one at a
// time through the exchange procedure. Both are retired to the port when the
// editor goes: the worker may still hold them, and nothing waits for it.
#include "core/link/CommMessage.h"
#include "core/link/CommPort.h"
#include "core/protocol/CommandSet.h"
#include "core/protocol/ExchangeProcedure.h"
#include "core/protocol/StatusRecord.h"
#include "core/settings/ActiveFileEditRun.h"
#include "core/settings/SettingsImage.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace gui::settings {

class FileEditLink {
public:
    using Clock = core::protocol::ExchangeProcedure::Clock;
    using Register = std::function<void(core::link::CommMessage&, bool priority)>;

    FileEditLink(core::link::CommPort& port, const Register& registerMessage, uint8_t address);
    ~FileEditLink();
    FileEditLink(const FileEditLink&) = delete;
    FileEditLink& operator=(const FileEditLink&) = delete;

    uint8_t address() const { return m_address; }
    // The port the messages were registered with is still open. Once it is
    // not, nothing is asked of the link any more: the port object is gone.
    bool usable() const { return m_portOpen; }
    // The port is about to close and be freed: the poll stops, and every
    // request of the command message, the one under way included, ends as
    // failed on its owner's next tick.
    void portClosing();

    // The poll: asked for again only once its outcome has been taken.
    void armPoll();
    bool pollArmed() const { return m_pollArmed; }
    // The poll's outcome once the worker has given one (COMM_NONE: none yet).
    // Taking it disarms the poll.
    int32_t takePollOutcome();
    // The status record of the outcome just taken, when it was COMM_DONE with
    // a whole record from this scanner.
    std::optional<core::protocol::StatusRecord> polledStatus() const;

    // The command message's requests share one procedure: busy while either
    // runs.
    bool commandBusy() const { return m_procedure->busy() || m_editRun->busy(); }

    // ReadIdentity with two attempts; false while busy.
    bool startIdentityRead(Clock::time_point now);
    bool identityReadRunning() const { return m_identityRunning; }
    // The settings image once the read ended (nullopt inside: it failed).
    std::optional<std::optional<core::settings::SettingsImage>> pollIdentityRead(Clock::time_point now);

    bool startEdit(const core::settings::ActiveFileEdit& edit, std::optional<uint8_t> activeFile,
                   Clock::time_point now);
    // An edit whose block is held for the operator (see ActiveFileEditRun):
    // pollEdit reports it Held; then resume it, or release it unwritten.
    bool startHeldEdit(std::optional<uint8_t> activeFile, Clock::time_point now);
    bool resumeEdit(const std::optional<core::settings::ActiveFileEdit>& edit, Clock::time_point now);
    void releaseEdit() { m_editRun->release(); }
    bool editRunning() const { return m_editRun->busy(); }
    // The command message's procedure, for the Backup commands' requests.
    core::protocol::ExchangeProcedure& commandProcedure() { return *m_procedure; }
    std::optional<core::settings::EditRunResult> pollEdit(Clock::time_point now);
    // What the change record says about the edits' writes.
    void describeWrites(const core::audit::WriteReport& writes) { m_editRun->describeWrites(writes); }

private:
    core::link::CommPort& m_port;
    bool m_portOpen = true;
    uint8_t m_address;
    core::protocol::CommandSet m_commands;
    std::unique_ptr<core::link::CommMessage> m_poll;
    std::unique_ptr<core::link::CommMessage> m_command;
    std::unique_ptr<core::protocol::ExchangeProcedure> m_procedure;
    std::unique_ptr<core::settings::ActiveFileEditRun> m_editRun;
    bool m_pollArmed = false;
    bool m_identityRunning = false;
    int32_t m_pollOutcome = core::link::COMM_NONE;
};

} // namespace gui::settings
