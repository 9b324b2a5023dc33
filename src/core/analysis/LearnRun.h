#pragma once
// One learning run of the setup wizard (flame-on, flame-off or gain) as the
// learning timer steps it: each tick reads the status and the active file,
// then runs the current step, which may sample, edit the active file or send
// the next spectrum request, and names the time of the next tick. Nothing
// here waits: the owner calls poll() from its own timer (a window's, or a
// command-line loop's) and shows what the run reports: its progress, the
// notices in order, and the one question (save the results?) whose answer
// comes back through answer().
#include "core/Notice.h"
#include "core/analysis/LearnData.h"
#include "core/analysis/LearnFloor.h"
#include "core/analysis/LearnLogicCounters.h"
#include "core/analysis/LearnSpectrumSamples.h"
#include "core/protocol/CommandSet.h"
#include "core/protocol/ExchangeProcedure.h"
#include "core/protocol/StatusRecord.h"
#include "core/settings/ActiveFileBlock.h"
#include "core/settings/ActiveFileEditRun.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace core::analysis {

enum class LearnKind { FlameOn, FlameOff, Gain };

enum class LearnStep {
    Start,
    GainSampling,
    GainVerification,
    GainConfirm,
    SpectrumStart,
    SpectrumSampling,
    Finish,
    Abort,
};

// The learning timer's periods. They are the program's own waits, so a test
// may shorten them; the link's timings are not among them.
struct LearnIntervals {
    using ms = std::chrono::milliseconds;
    ms first{100};       // from the command to the first tick
    ms gainSettle{2000}; // after automatic gain is switched on
    ms gainSample{550};  // gain sampling and verification
    ms step{500};        // every other step
    ms confirmWhileBusy{1000};
};

// What the progress window shows.
struct LearnProgress {
    int percent = 0;
    std::string text;
    // Learning is done; the window's OK closes it (close()).
    bool finished = false;
};

// What flame-on learning forgets when the operator agrees to start it: the
// spectra and logic choices stay until new ones replace them.
void resetForFlameOn(LearnData& data);

class LearnRun {
public:
    using Clock = protocol::ExchangeProcedure::Clock;

    // data: the scanner's learning results, worked on in place (the owner
    // stores them back into the network record when the run ends).
    LearnRun(protocol::ExchangeProcedure& procedure, uint8_t address, LearnData& data,
             LearnIntervals intervals = {});

    // Starts a run; savedBlock is the block read for the command, written back
    // when the operator cancels flame-on or gain learning. Flame-on learning
    // first writes the response times chosen in the wizard's dialogs. False
    // while a run is under way. The run's requests wait for any other request
    // on the procedure to end.
    bool start(LearnKind kind, const settings::ActiveFileBlock& savedBlock, Clock::time_point now,
               std::optional<settings::ResponseTimes> responseTimes = std::nullopt);

    // Flame-off learning's Yes to the gain question: manual gain set back to
    // the learned gain's code on the block's channel, as a short run of its
    // own without a window. The operator then asks for flame-off again.
    bool startGainReset(const settings::ActiveFileBlock& block, Clock::time_point now);

    void poll(Clock::time_point now);

    // The progress window's Cancel; during the finish step, its OK.
    void cancel() { windowResult_ = true; }
    void close() { windowResult_ = true; }
    // The answer to the question last taken by nextNotice().
    void answer(NoticeAnswer reply);

    // The next thing to tell the operator, oldest first. A notice with Yes/No
    // buttons is a question: the run waits for answer().
    std::optional<Notice> nextNotice();
    bool waitingForAnswer() const { return waitingForAnswer_; }

    bool running() const { return running_; }
    bool progressWindowOpen() const { return windowOpen_; }
    const LearnProgress& progress() const { return progress_; }
    LearnStep step() const { return step_; }
    LearnKind kind() const { return kind_; }
    // Ticks of the learning timer so far: each one keeps programming mode on.
    int ticks() const { return ticks_; }
    int floor() const { return floor_; }
    // Failed verification passes in a row; kept from run to run.
    int verificationFailures() const { return verificationFailures_; }

private:
    enum class Phase { Idle, Waiting, CollectingSpectrum, ReadingStatus, ReadingFile, Editing, Asking };
    using EditDone = std::function<void(settings::EditRunOutcome, Clock::time_point)>;

    void beginTick(Clock::time_point now);
    void runStep(Clock::time_point now);
    void rearm(std::chrono::milliseconds delay, Clock::time_point now);
    // Most of the run's writes are tried again once.
    static constexpr int TWO_TRIES = 2;

    // Runs the edits in turn, `tries` times each at most, then calls done with
    // the last outcome (the first failure ends the list).
    void edit(std::vector<settings::ActiveFileEdit> edits, int tries, Clock::time_point now, EditDone done);
    void startNextEdit(Clock::time_point now);
    void editFinished(const settings::EditRunResult& result, Clock::time_point now);
    void tell(Notice notice) { notices_.push_back(std::move(notice)); }
    void ask(Notice notice, std::function<void(NoticeAnswer, Clock::time_point)> onAnswer);
    void setAbort(settings::EditRunOutcome outcome);

    void stepStart(Clock::time_point now);
    void stepGainSampling(Clock::time_point now);
    void stepGainVerification(Clock::time_point now);
    void stepGainConfirm(Clock::time_point now);
    void stepSpectrumStart(Clock::time_point now);
    void stepSpectrumSampling(Clock::time_point now);
    void stepFinish(Clock::time_point now);
    void stepAbort(Clock::time_point now);
    void showResults();
    void setManualGain(uint8_t code, Clock::time_point now, EditDone done);
    void end();
    void sendFlickerRequest(Clock::time_point now);

    protocol::ExchangeProcedure& procedure_;
    settings::ActiveFileEditRun editRun_;
    uint8_t address_;
    LearnData& data_;
    LearnIntervals intervals_;
    protocol::CommandSet commands_;

    bool running_ = false;
    LearnKind kind_ = LearnKind::FlameOn;
    LearnStep step_ = LearnStep::Start;
    Phase phase_ = Phase::Idle;
    Clock::time_point nextTick_{};
    settings::ActiveFileBlock savedBlock_;
    std::optional<protocol::StatusRecord> status_;
    std::optional<settings::ActiveFileBlock> block_;
    bool statusRead_ = false;
    int ticks_ = 0;

    bool abort_ = false;
    bool logicError_ = false;
    bool windowOpen_ = false;
    bool windowResult_ = false;
    uint8_t fileAtStart_ = 0;
    int floor_ = INITIAL_LEARN_FLOOR;
    LearnProgress progress_;

    std::vector<int> gainSamples_;
    double trimmedGain_ = 0.0;
    int verificationCount_ = 0;
    double verificationSum_ = 0.0;
    int verificationFailures_ = 0;

    LearnSpectrumSamples spectra_;
    LearnLogicCounters logic_;
    bool flickerSent_ = false;
    std::array<uint8_t, SPECTRUM_BINS> flickerBins_{};
    std::optional<bool> flickerOk_;
    int consecutiveErrors_ = 0;

    std::vector<settings::ActiveFileEdit> edits_;
    std::size_t editIndex_ = 0;
    bool editWaiting_ = false;
    int editTries_ = 1;
    int editTry_ = 0;
    EditDone editDone_;

    std::deque<Notice> notices_;
    bool waitingForAnswer_ = false;
    std::function<void(NoticeAnswer, Clock::time_point)> onAnswer_;
    std::optional<NoticeAnswer> answer_;
};

} // namespace core::analysis
