/*
 * Carries one read-modify-write of the active file's block over the shared exchange procedure as a
 * step machine. begin sends ReadStatus or ReadFile, poll moves on as each exchange finishes,
 * readFileDone either holds the block or goes on to write, and end sets the outcome and returns to
 * Idle. result_ gathers the read and written blocks, heldBlock_ carries the block from read to
 * write, and ended_ passes a result made outside poll to the next poll. Each confirmed or failed
 * write goes to the change record. runEditToEnd drives the same steps with a sleeping loop.
 */
#include "core/settings/ActiveFileEditRun.h"

#include "core/audit/ChangeRecorder.h"
#include "core/settings/SettingsChanges.h"

#include <thread>
#include <utility>

namespace core::settings {

namespace {

// Byte of the status record that holds the active file.
constexpr std::size_t STATUS_ACTIVE_FILE = 3;
// Sleep between polls of the blocking loop, short so a finished exchange is picked up soon after
// it ends.
constexpr std::chrono::milliseconds BLOCKING_POLL{2};

} // namespace

// edit_ starts as a placeholder; start() replaces it before any write, and a held run writes the
// edit that resume() passes instead.
ActiveFileEditRun::ActiveFileEditRun(protocol::ExchangeProcedure& procedure, uint8_t address)
    : procedure_(procedure), address_(address), edit_(ManualGainEdit{0}) {}

bool ActiveFileEditRun::start(const ActiveFileEdit& edit, std::optional<uint8_t> activeFile,
                              Clock::time_point now) {
    if (busy() || procedure_.busy()) {
        return false;
    }
    // Clearing holding_ makes readFileDone go straight on to the write instead of stopping at
    // Held.
    edit_ = edit;
    holding_ = false;
    return begin(activeFile, now);
}

bool ActiveFileEditRun::startHeld(std::optional<uint8_t> activeFile, Clock::time_point now) {
    if (busy() || procedure_.busy()) {
        return false;
    }
    // The edit is not known yet; it arrives later through resume().
    holding_ = true;
    return begin(activeFile, now);
}

bool ActiveFileEditRun::resume(const std::optional<ActiveFileEdit>& edit, Clock::time_point now) {
    // Only a run stopped at Held can resume, and only once the procedure is free for the write.
    if (step_ != Step::Held || procedure_.busy()) {
        return false;
    }
    // A write refused before anything is sent ends the run at once; its result
    // waits for the next poll like any other.
    ended_ = write(edit, now);
    // True means the write was taken on, even when it ended at once; the outcome always comes from
    // poll.
    return true;
}

void ActiveFileEditRun::release() {
    // A run in any other step carries on; only a held block is dropped.
    if (step_ == Step::Held) {
        step_ = Step::Idle;
    }
}

bool ActiveFileEditRun::begin(std::optional<uint8_t> activeFile, Clock::time_point now) {
    // Clears the previous run's blocks and flags so nothing from it shows in this run's result.
    result_ = {};
    // A known file skips the status read: 2 sends ReadFile for file 2 at once, while nullopt or a
    // value above LAST_FILE reads the status first.
    if (activeFile && *activeFile <= LAST_FILE) {
        activeFile_ = *activeFile;
        step_ = Step::ReadingFile;
        return request(commands_.readFile(address_, activeFile_), now);
    }
    step_ = Step::ReadingStatus;
    return request(commands_.readStatus(address_), now);
}

bool ActiveFileEditRun::request(const protocol::RequestFrame& frame, Clock::time_point now) {
    // A refused start puts the run back to Idle, so busy() turns false and start can be tried
    // again.
    if (!procedure_.start(frame, now)) {
        step_ = Step::Idle;
        return false;
    }
    return true;
}

std::optional<EditRunResult> ActiveFileEditRun::poll(Clock::time_point now) {
    // A result set by resume() is handed out exactly once and then cleared.
    if (ended_) {
        return std::exchange(ended_, std::nullopt);
    }
    // Idle and Held have no exchange under way, so the procedure is not polled.
    if (step_ == Step::Idle || step_ == Step::Held) {
        return std::nullopt;
    }
    const auto done = procedure_.poll(now);
    if (!done) {
        return std::nullopt;
    }
    switch (step_) {
    case Step::ReadingStatus:
        if (!done->accepted) {
            return end(EditRunOutcome::ReadFailed);
        }
        activeFile_ = procedure_.reply()[STATUS_ACTIVE_FILE];
        // A status naming no file of the scanner's four leaves nothing to
        // read; the write's own check would refuse it anyway.
        if (activeFile_ > LAST_FILE) {
            return end(EditRunOutcome::LogicError);
        }
        step_ = Step::ReadingFile;
        request(commands_.readFile(address_, activeFile_), now);
        return std::nullopt;
    case Step::ReadingFile:
        if (!done->accepted) {
            return end(EditRunOutcome::ReadFailed);
        }
        return readFileDone(now);
    case Step::Writing:
        // The audit record is made for both a confirmed and a failed write, before end() resets
        // the step.
        recordWrite(done->accepted);
        return end(done->accepted ? EditRunOutcome::Written : EditRunOutcome::WriteFailed);
    case Step::Idle:
    case Step::Held:
        break;
    }
    return std::nullopt;
}

std::optional<EditRunResult> ActiveFileEditRun::readFileDone(Clock::time_point now) {
    // A reply of the wrong size counts as a failed read, not a logic error.
    auto block = ActiveFileBlock::fromBytes(procedure_.reply());
    if (!block) {
        return end(EditRunOutcome::ReadFailed);
    }
    result_.read = *block;
    // A held run stops here with outcome Held and the read block; an ordinary run writes at once
    // with the edit given to start.
    if (holding_) {
        heldBlock_ = *block;
        step_ = Step::Held;
        EditRunResult held = result_;
        held.outcome = EditRunOutcome::Held;
        return held;
    }
    heldBlock_ = *block;
    return write(edit_, now);
}

std::optional<EditRunResult> ActiveFileEditRun::write(const std::optional<ActiveFileEdit>& edit,
                                                      Clock::time_point now) {
    // Works on heldBlock_ in place, so the header, the edit and the write marker all land in the
    // block that result_.written copies.
    ActiveFileBlock& block = heldBlock_;
    // The header goes first so a SetActiveFileEdit can still overwrite the active file byte after
    // it.
    prepareBlockHeader(block, address_, activeFile_);
    // With no edit the block goes back with only the header and write marker changed.
    if (edit) {
        const EditResult applied = applyEdit(block, *edit);
        if (!applied.applied) {
            return end(EditRunOutcome::OutOfLimits);
        }
        result_.multipleFuelsCleared = applied.multipleFuelsCleared;
    }
    if (prepareBlockWrite(block) != BlockWriteCheck::Ready) {
        return end(EditRunOutcome::LogicError);
    }
    result_.written = block;
    step_ = Step::Writing;
    request(commands_.writeFile(address_, block.bytes), now);
    return std::nullopt;
}

EditRunResult ActiveFileEditRun::end(EditRunOutcome outcome) {
    step_ = Step::Idle;
    result_.outcome = outcome;
    // Multiple fuels went off only if the scanner took the block that says so.
    result_.multipleFuelsCleared = result_.multipleFuelsCleared && outcome == EditRunOutcome::Written;
    return result_;
}

void ActiveFileEditRun::recordWrite(bool confirmed) {
    // Starts from the owner's context; the address and action are filled in only where that
    // context leaves them empty.
    audit::WriteReport report = recordContext_;
    if (!report.scanner.address) {
        report.scanner.address = address_;
    }
    if (report.action.empty()) {
        // Only an unheld SetActiveFileEdit counts as "set-active-file"; a held run is always
        // recorded as "edit".
        report.action = std::holds_alternative<SetActiveFileEdit>(edit_) && !holding_ ? "set-active-file" : "edit";
    }
    // Both blocks are set by now: read in readFileDone, written just before the Writing step.
    report.changes = blockChanges(*result_.read, *result_.written);
    report.outcome = confirmed ? audit::WriteOutcome::Confirmed : audit::WriteOutcome::Failed;
    audit::recordWrite(report);
}

EditRunResult runEditToEnd(protocol::ExchangeProcedure& procedure, uint8_t address,
                           const ActiveFileEdit& edit, std::optional<uint8_t> activeFile,
                           const audit::WriteReport& writes) {
    ActiveFileEditRun run(procedure, address);
    run.describeWrites(writes);
    // Start fails while the procedure is still busy, so the leftover exchange is polled to its end
    // before trying again.
    while (!run.start(edit, activeFile, ActiveFileEditRun::Clock::now())) {
        // An abandoned request still ending on the worker's side.
        procedure.poll(ActiveFileEditRun::Clock::now());
        std::this_thread::sleep_for(BLOCKING_POLL);
    }
    // The run was not started held, so the first result is the final one.
    for (;;) {
        if (const auto result = run.poll(ActiveFileEditRun::Clock::now())) {
            return *result;
        }
        std::this_thread::sleep_for(BLOCKING_POLL);
    }
}

} // namespace core::settings
