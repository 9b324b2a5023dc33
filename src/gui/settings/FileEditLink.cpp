/*
 * Runs the editor's two messages on one scanner's port: a status poll that its owner re-arms, and
 * a priority command message that an exchange procedure and an edit run share. The owner
 * alternates armPoll and takePollOutcome, and calls polledStatus after a COMM_DONE. Identity reads
 * and edits start only while neither user of the command message is busy.
 */
#include "gui/settings/FileEditLink.h"

#include <span>

namespace gui::settings {

using core::link::COMM_DONE;
using core::link::COMM_NONE;
using core::link::CommMessage;

// Members are built in declaration order, so m_command exists before the procedure that refers to
// it, and the procedure exists before the edit run built on it.
FileEditLink::FileEditLink(core::link::CommPort& port, const Register& registerMessage, uint8_t address)
    : m_port(port), m_address(address),
      m_poll(std::make_unique<CommMessage>()), m_command(std::make_unique<CommMessage>()),
      m_procedure(std::make_unique<core::protocol::ExchangeProcedure>(port, *m_command)),
      m_editRun(std::make_unique<core::settings::ActiveFileEditRun>(*m_procedure, address)) {
    const core::protocol::RequestFrame status = m_commands.readStatus(address);
    // The read-status request is written into the poll message only here, and every later armPoll
    // resubmits the same bytes.
    core::protocol::fillMessage(*m_poll, status);
    // With an empty callback neither message is registered.
    if (registerMessage) {
        registerMessage(*m_poll, false);
        registerMessage(*m_command, true);
    }
}

FileEditLink::~FileEditLink() {
    // A request the worker has not taken is withdrawn; one it has taken ends
    // on its side, and the port frees both messages once it lets go of them.
    m_editRun.reset();
    m_procedure->abandon();
    m_procedure.reset();
    if (usable()) {
        m_port.retire(std::move(m_poll));
        m_port.retire(std::move(m_command));
        return;
    }
    // The port closed under the editor: its table let go of the messages,
    // unless its worker did not stop in time and still holds them; those are
    // withdrawn and left to that worker rather than freed under it.
    for (std::unique_ptr<CommMessage>* message : {&m_poll, &m_command}) {
        // A nonzero queued count means the worker still holds the message. A message at zero is
        // freed by its unique_ptr when the destructor ends.
        if ((*message)->queued.load(std::memory_order_acquire) != 0) {
            core::link::markWithdrawn(**message);
            // After release the unique_ptr no longer deletes the message.
            static_cast<void>(message->release());
        }
    }
}

void FileEditLink::portClosing() {
    m_portOpen = false;
    m_pollArmed = false;
    m_procedure->portClosing();
}

void FileEditLink::armPoll() {
    if (!usable()) {
        return;
    }
    m_pollArmed = true;
    m_port.submit(*m_poll);
}

int32_t FileEditLink::takePollOutcome() {
    if (!m_pollArmed || !usable()) {
        return COMM_NONE;
    }
    // This acquire load pairs with the worker's store of the outcome. The value is kept for
    // polledStatus.
    m_pollOutcome = m_poll->status.load(std::memory_order_acquire);
    // While the outcome is still COMM_NONE the poll stays armed, so the next tick looks again and
    // submits nothing new.
    if (m_pollOutcome != COMM_NONE) {
        m_pollArmed = false;
    }
    return m_pollOutcome;
}

std::optional<core::protocol::StatusRecord> FileEditLink::polledStatus() const {
    if (m_pollOutcome != COMM_DONE) {
        return std::nullopt;
    }
    const auto length = static_cast<std::size_t>(m_poll->replyLength);
    // A reply counts only when every expected byte has arrived, it is at least one status record
    // long, and its first byte is this scanner's address. For address 7, a reply starting with 3
    // is dropped.
    if (static_cast<std::size_t>(m_poll->bytesRead.load(std::memory_order_acquire)) < length ||
        length < core::protocol::STATUS_RECORD_SIZE || m_poll->rxBuffer[0] != m_address) {
        return std::nullopt;
    }
    return core::protocol::StatusRecord::fromBytes(
        std::span<const uint8_t>(m_poll->rxBuffer).first(core::protocol::STATUS_RECORD_SIZE));
}

bool FileEditLink::startIdentityRead(Clock::time_point now) {
    if (commandBusy() || !usable()) {
        return false;
    }
    const core::protocol::RequestFrame identity = m_commands.readIdentity(m_address);
    m_identityRunning = m_procedure->start(identity, now, core::protocol::Attempts{2});
    return m_identityRunning;
}

std::optional<std::optional<core::settings::SettingsImage>>
FileEditLink::pollIdentityRead(Clock::time_point now) {
    if (!m_identityRunning) {
        return std::nullopt;
    }
    const std::optional<core::protocol::ProcedureResult> result = m_procedure->poll(now);
    if (!result) {
        return std::nullopt;
    }
    m_identityRunning = false;
    // A rejected read gives an engaged outer optional with an empty inner one, which the caller
    // can tell apart from a read still running.
    if (!result->accepted) {
        return std::optional<core::settings::SettingsImage>{};
    }
    return core::settings::SettingsImage::fromBytes(m_procedure->reply());
}

bool FileEditLink::startEdit(const core::settings::ActiveFileEdit& edit, std::optional<uint8_t> activeFile,
                             Clock::time_point now) {
    if (commandBusy() || !usable()) {
        return false;
    }
    return m_editRun->start(edit, activeFile, now);
}

bool FileEditLink::startHeldEdit(std::optional<uint8_t> activeFile, Clock::time_point now) {
    if (commandBusy() || !usable()) {
        return false;
    }
    return m_editRun->startHeld(activeFile, now);
}

bool FileEditLink::resumeEdit(const std::optional<core::settings::ActiveFileEdit>& edit,
                              Clock::time_point now) {
    // Unlike the start calls, resume runs without the busy and usable checks.
    return m_editRun->resume(edit, now);
}

std::optional<core::settings::EditRunResult> FileEditLink::pollEdit(Clock::time_point now) {
    if (!m_editRun->busy()) {
        return std::nullopt;
    }
    return m_editRun->poll(now);
}

} // namespace gui::settings
