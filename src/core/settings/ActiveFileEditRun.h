#pragma once
// One live setpoint change carried out on the scanner: while the active file
// is not known, ReadStatus learns it; ReadFile reads that file's block; the
// edit changes one field; the block is checked and sent back with WriteFile.
// Each request runs with the exchange procedure's attempts. Like the
// procedure, it is polled from its owner's ticks and never waits.
#include "core/audit/ChangeRecord.h"
#include "core/protocol/CommandSet.h"
#include "core/protocol/ExchangeProcedure.h"
#include "core/settings/ActiveFileBlock.h"
#include "core/settings/ActiveFileEdit.h"

#include <cstdint>
#include <optional>
#include <string>

namespace core::settings {

enum class EditRunOutcome {
    Written,
    // The status or the block could not be read.
    ReadFailed,
    // The block's record failed the check before the write; nothing was sent.
    LogicError,
    WriteFailed,
    // The edit's value is outside its limits; nothing was sent.
    OutOfLimits,
    // A held run read its block and waits for resume().
    Held,
};

struct EditRunResult {
    EditRunOutcome outcome = EditRunOutcome::ReadFailed;
    // A manual gain switched multiple fuels off; the operator is to be told.
    bool multipleFuelsCleared = false;
    // The block as the scanner sent it, and as it was written back.
    std::optional<ActiveFileBlock> read;
    std::optional<ActiveFileBlock> written;
};

class ActiveFileEditRun {
public:
    using Clock = protocol::ExchangeProcedure::Clock;

    ActiveFileEditRun(protocol::ExchangeProcedure& procedure, uint8_t address);

    // Starts `edit`. `activeFile`: the active file the status last showed;
    // nullopt while it is not known. False, and nothing sent, while a run or
    // another request of the procedure is under way.
    bool start(const ActiveFileEdit& edit, std::optional<uint8_t> activeFile, Clock::time_point now);

    // A run whose edit is chosen by the operator while the block is held: it
    // stops after the read (outcome Held, with `read`) until resume() gives the
    // edit, or nothing to write the block back unchanged.
    bool startHeld(std::optional<uint8_t> activeFile, Clock::time_point now);
    bool resume(const std::optional<ActiveFileEdit>& edit, Clock::time_point now);
    // Lets a held block go without writing it.
    void release();
    bool held() const { return step_ == Step::Held; }

    // The result once the write (or the failure) is over, or once a held run
    // has its block.
    std::optional<EditRunResult> poll(Clock::time_point now);

    bool busy() const { return step_ != Step::Idle; }

    // What the change record says about the writes of this run: the port, the
    // scanner as its owner knows it, and the action when it is not the edit's
    // own ("learn", "replace-smoothing"). Without it a record names the
    // address only.
    void describeWrites(const audit::WriteReport& context) { recordContext_ = context; }

private:
    enum class Step { Idle, ReadingStatus, ReadingFile, Held, Writing };

    bool request(const protocol::RequestFrame& frame, Clock::time_point now);
    bool begin(std::optional<uint8_t> activeFile, Clock::time_point now);
    std::optional<EditRunResult> readFileDone(Clock::time_point now);
    std::optional<EditRunResult> write(const std::optional<ActiveFileEdit>& edit, Clock::time_point now);
    EditRunResult end(EditRunOutcome outcome);
    void recordWrite(bool confirmed);

    protocol::ExchangeProcedure& procedure_;
    uint8_t address_;
    protocol::CommandSet commands_;
    Step step_ = Step::Idle;
    ActiveFileEdit edit_;
    bool holding_ = false;
    ActiveFileBlock heldBlock_;
    std::optional<EditRunResult> ended_;
    uint8_t activeFile_ = 0;
    EditRunResult result_;
    audit::WriteReport recordContext_;
};

// Runs one edit to its end on the calling thread (the command line).
EditRunResult runEditToEnd(protocol::ExchangeProcedure& procedure, uint8_t address,
                           const ActiveFileEdit& edit, std::optional<uint8_t> activeFile,
                           const audit::WriteReport& writes = {});

} // namespace core::settings
