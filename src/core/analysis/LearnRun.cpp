/*
 * Runs one learning session (flame-on, flame-off or a gain reset) as a state machine driven by
 * repeated poll calls, with one exchange on the shared procedure at a time. Each tick reads the
 * status, then the active file's block, and hands over to runStep; spectrum sampling and aborts
 * skip the file read. Writes go through edit, which works an edit list one entry at a time with
 * retries and calls back once; questions go through ask, whose answer arrives through answer and
 * is acted on at the next poll. Notices queue up for nextNotice and outlast end, which stops the
 * run.
 */
#include "core/analysis/LearnRun.h"

#include "core/analysis/LearnNotices.h"

#include <algorithm>

namespace core::analysis {

namespace {

using settings::EditRunOutcome;

// ReadFlickerData: address, function, sub-code, then the bins.
constexpr std::size_t FLICKER_BINS_OFFSET = 3;

} // namespace

// Leaves the spectra, sample count and logic flags alone; every value set here equals LearnData's
// default.
void resetForFlameOn(LearnData& data) {
    // Whatever was learned before belongs to another flame.
    data.learnedFile = -1;
    data.flameOnLearned = data.flameOffLearned = false;
    data.discrimination = 0;
    data.unsavedLearning = false;
    data.frequency = 28;
    data.bandwidth = 4;
    data.threshold = 12;
    data.gain = 1.0F;
    data.highGainChannel = false;
    data.lamp = false;
}

LearnRun::LearnRun(protocol::ExchangeProcedure& procedure, uint8_t address, LearnData& data,
                   LearnIntervals intervals)
    : procedure_(procedure), editRun_(procedure, address), address_(address), data_(data),
      intervals_(intervals) {
    editRun_.describeWrites(audit::writeAt(address, "learn"));
}

bool LearnRun::start(LearnKind kind, const settings::ActiveFileBlock& savedBlock, Clock::time_point now,
                     std::optional<settings::ResponseTimes> responseTimes) {
    // A start while a run is going is refused with false and leaves that run as it is.
    if (running_) {
        return false;
    }
    running_ = true;
    kind_ = kind;
    step_ = LearnStep::Start;
    savedBlock_ = savedBlock;
    // Flags of an earlier run are cleared and the step starts over at Start.
    abort_ = logicError_ = windowOpen_ = windowResult_ = false;
    progress_ = {};
    if (kind == LearnKind::FlameOn) {
        resetForFlameOn(data_);
    }
    // Without response times the first tick waits intervals_.first; with them the tick is armed
    // only after the write succeeds, and a failed write ends the run with a communications notice.
    if (!responseTimes) {
        rearm(intervals_.first, now);
        return true;
    }
    edit({settings::ResponseTimesEdit{*responseTimes}}, TWO_TRIES, now,
         [this](EditRunOutcome outcome, Clock::time_point at) {
             if (outcome == EditRunOutcome::Written) {
                 rearm(intervals_.first, at);
             } else {
                 tell(setupCommunicationsFailureNotice());
                 end();
             }
         });
    return true;
}

bool LearnRun::startGainReset(const settings::ActiveFileBlock& block, Clock::time_point now) {
    if (running_) {
        return false;
    }
    running_ = true;
    // Only the manual-gain write runs; its callback ends the run whatever the outcome.
    kind_ = LearnKind::FlameOff;
    abort_ = logicError_ = windowOpen_ = windowResult_ = false;
    progress_ = {};
    // The edit reads the active file afresh: a status of an earlier run may be
    // out of date.
    status_.reset();
    setManualGain(learnedGainCode(data_, block), now, [this](EditRunOutcome, Clock::time_point) { end(); });
    return true;
}

void LearnRun::poll(Clock::time_point now) {
    if (!running_) {
        return;
    }
    switch (phase_) {
    case Phase::Idle:
        break;
    case Phase::Waiting:
        if (now >= nextTick_) {
            beginTick(now);
        }
        break;
    case Phase::CollectingSpectrum:
        // The flicker reply ends the spectrum phase; bins are copied only from an accepted reply,
        // which must hold at least 131 bytes (3 + 128).
        if (const auto result = procedure_.poll(now)) {
            flickerSent_ = false;
            flickerOk_ = result->accepted;
            if (result->accepted) {
                std::copy_n(procedure_.reply().begin() + FLICKER_BINS_OFFSET, SPECTRUM_BINS,
                            flickerBins_.begin());
            }
            phase_ = Phase::ReadingStatus;
            procedure_.start(commands_.readStatus(address_), now);
        }
        break;
    case Phase::ReadingStatus:
        if (const auto result = procedure_.poll(now)) {
            statusRead_ = result->accepted;
            if (statusRead_) {
                status_ = protocol::StatusRecord::fromBytes(procedure_.reply());
                // After the Start step, an active file other than fileAtStart_ aborts the run.
                if (step_ != LearnStep::Start && status_->activeFile() != fileAtStart_) {
                    abort_ = true;
                }
            } else if (step_ != LearnStep::SpectrumSampling) {
                abort_ = true;
            }
            // These cases need no block, so the file read is skipped.
            if (abort_ || step_ == LearnStep::SpectrumSampling || step_ == LearnStep::Abort) {
                runStep(now);
            } else {
                phase_ = Phase::ReadingFile;
                procedure_.start(commands_.readFile(address_, status_->activeFile()), now);
            }
        }
        break;
    case Phase::ReadingFile:
        if (const auto result = procedure_.poll(now)) {
            block_ =
                result->accepted ? settings::ActiveFileBlock::fromBytes(procedure_.reply()) : std::nullopt;
            // A rejected reply leaves block_ empty, and any empty block aborts; a status abort
            // stays set.
            abort_ = abort_ || !block_;
            runStep(now);
        }
        break;
    case Phase::Editing:
        // An edit refused because the line was busy is tried again on every poll until it starts.
        if (editWaiting_) {
            startNextEdit(now);
        } else if (const auto result = editRun_.poll(now)) {
            editFinished(*result, now);
        }
        break;
    case Phase::Asking:
        // The answer is acted on here, not in answer(), so the callback runs with poll's time.
        if (answer_) {
            const NoticeAnswer reply = *answer_;
            answer_.reset();
            waitingForAnswer_ = false;
            onAnswer_(reply, now);
        }
        break;
    }
}

void LearnRun::answer(NoticeAnswer reply) {
    // Answers given while no question is open are dropped.
    if (waitingForAnswer_) {
        answer_ = reply;
    }
}

std::optional<Notice> LearnRun::nextNotice() {
    if (notices_.empty()) {
        return std::nullopt;
    }
    Notice notice = std::move(notices_.front());
    notices_.pop_front();
    return notice;
}

void LearnRun::ask(Notice notice, std::function<void(NoticeAnswer, Clock::time_point)> onAnswer) {
    tell(std::move(notice));
    waitingForAnswer_ = true;
    onAnswer_ = std::move(onAnswer);
    phase_ = Phase::Asking;
}

void LearnRun::beginTick(Clock::time_point now) {
    ++ticks_;
    // A flicker request already sent is collected before anything else.
    if (flickerSent_) {
        phase_ = Phase::CollectingSpectrum;
        return;
    }
    flickerOk_.reset();
    // The window's own requests share the line with the run: an edit or a
    // settings read under way goes first.
    if (!procedure_.start(commands_.readStatus(address_), now)) {
        // Busy line: try again after intervals_.step.
        return rearm(intervals_.step, now);
    }
    phase_ = Phase::ReadingStatus;
}

void LearnRun::rearm(std::chrono::milliseconds delay, Clock::time_point now) {
    phase_ = Phase::Waiting;
    nextTick_ = now + delay;
}

void LearnRun::setAbort(EditRunOutcome outcome) {
    abort_ = true;
    // logicError_ stays set once any outcome was a logic error, even when later aborts have other
    // causes.
    logicError_ = logicError_ || outcome == EditRunOutcome::LogicError;
}

void LearnRun::edit(std::vector<settings::ActiveFileEdit> edits, int tries, Clock::time_point now,
                    EditDone done) {
    edits_ = std::move(edits);
    editIndex_ = 0;
    editTries_ = tries;
    editTry_ = 0;
    editDone_ = std::move(done);
    // An empty list counts as written at once, without touching the line.
    if (edits_.empty()) {
        editDone_(EditRunOutcome::Written, now);
        return;
    }
    startNextEdit(now);
}

void LearnRun::startNextEdit(Clock::time_point now) {
    phase_ = Phase::Editing;
    // With no status read yet, as after startGainReset, no file is passed.
    const std::optional<uint8_t> file =
        status_ ? std::optional<uint8_t>(status_->activeFile()) : std::nullopt;
    // Another request of the window may hold the line; the edit follows it.
    editWaiting_ = !editRun_.start(edits_[editIndex_], file, now);
}

void LearnRun::editFinished(const settings::EditRunResult& result, Clock::time_point now) {
    // Example with tries 2: a failed write is tried once more; a second failure, or a logic error
    // on any try, reports that outcome. A written edit resets the try count, so the tries apply to
    // each edit separately.
    if (result.outcome == EditRunOutcome::Written) {
        editTry_ = 0;
        if (++editIndex_ < edits_.size()) {
            startNextEdit(now);
            return;
        }
    } else if (++editTry_ < editTries_ && result.outcome != EditRunOutcome::LogicError) {
        startNextEdit(now);
        return;
    }
    // The callback may start the next edit list; keep it alive meanwhile.
    const EditDone done = std::move(editDone_);
    done(result.outcome, now);
}

void LearnRun::end() {
    // Queued notices are kept, so a notice told just before end is still delivered by nextNotice.
    running_ = false;
    phase_ = Phase::Idle;
    windowOpen_ = false;
    spectra_.clear();
}

} // namespace core::analysis
