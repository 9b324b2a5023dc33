// The steps of a learning run, one function each, in the order a flame-on run
// goes through them. Each runs with this tick's status and active-file block
// and ends by naming the next tick (rearm), by an edit whose end does, or by
// ending the run.
#include "core/analysis/LearnGain.h"
#include "core/analysis/LearnNotices.h"
#include "core/analysis/LearnResultsText.h"
#include "core/analysis/LearnRun.h"
#include "core/analysis/LearnedSetpoints.h"
#include "core/analysis/Recommendation.h"
#include "core/settings/SetpointConversions.h"

#include <cmath>

namespace core::analysis {

namespace {

using settings::EditRunOutcome;

// Counts spectrum-sampling ticks in a row without both a flicker reply and a status read; the
// fifth such tick ends the run as a communication error.
constexpr int ERRORS_IN_A_ROW = 5;
// The top of the maximum auto gain slider: automatic gain may go as high as
// the scanner allows while the gain is learned.
const uint8_t MAX_AUTO_GAIN_TOP = settings::maxAutoGainCodeFromSliderPosition(0);

// Truncates toward zero, so 7 of 20 gives 35 and 1 of 3 gives 33.
int percentOf(int count, int total) {
    return static_cast<int>(std::trunc(static_cast<double>(count) / total * 100.0));
}

} // namespace

// An abort flagged by an earlier edit's callback overrides whatever step was named, so the next
// tick always lands in stepAbort.
void LearnRun::runStep(Clock::time_point now) {
    if (abort_) {
        step_ = LearnStep::Abort;
    }
    switch (step_) {
    case LearnStep::Start:
        return stepStart(now);
    case LearnStep::GainSampling:
        return stepGainSampling(now);
    case LearnStep::GainVerification:
        return stepGainVerification(now);
    case LearnStep::GainConfirm:
        return stepGainConfirm(now);
    case LearnStep::SpectrumStart:
        return stepSpectrumStart(now);
    case LearnStep::SpectrumSampling:
        return stepSpectrumSampling(now);
    case LearnStep::Finish:
        return stepFinish(now);
    case LearnStep::Abort:
        return stepAbort(now);
    }
}

// The amplification for this code on the current high-gain channel is stored before the write, so
// data_.gain changes even when the write fails. The edit names no channel. A failure is reported
// here, and done still gets the outcome.
void LearnRun::setManualGain(uint8_t code, Clock::time_point now, EditDone done) {
    data_.gain = static_cast<float>(settings::manualGainAmplification(code, data_.highGainChannel));
    edit({settings::LearnedGainEdit{code, std::nullopt}}, TWO_TRIES, now,
         [this, done = std::move(done)](EditRunOutcome outcome, Clock::time_point at) {
             if (outcome != EditRunOutcome::Written) {
                 tell(configurationFailureNotice());
             }
             done(outcome, at);
         });
}

void LearnRun::stepStart(Clock::time_point now) {
    // Kept so that stepAbort can tell a change of active file apart from communication errors.
    fileAtStart_ = status_->activeFile();
    data_.learnedFile = fileAtStart_;
    // The floor belongs to the scanner's sensor, so every run takes it from
    // the hardware byte: a flame-off run in a File Editor opened after the
    // flame-on run (the learn record outlives the editor) judges both spectra
    // on the same floor as a run without the editor closed in between.
    floor_ = learnFloor(status_->hardware(), floor_);
    // Reset on every pass through Start, including the restart after a first failed verification.
    verificationCount_ = 0;
    verificationSum_ = 0.0;
    windowOpen_ = true;
    // Flame-off learning skips the gain steps and goes to its spectrum on the next tick.
    if (kind_ == LearnKind::FlameOff) {
        step_ = LearnStep::SpectrumStart;
        return rearm(intervals_.first, now);
    }
    step_ = LearnStep::GainSampling;
    progress_ = {0, "Gain", false};
    gainSamples_.clear();
    std::vector<settings::ActiveFileEdit> edits;
    // Automatic gain is switched on only when the block shows it off. Otherwise the edit list is
    // empty.
    if (!block_->fileRecord().automaticGain()) {
        edits.emplace_back(settings::GainConfigurationEdit{settings::GainConfiguration::Automatic});
    }
    // One try only. On failure the abort is picked up on the next tick. On success the first
    // sample waits gainSettle (2 s by default) so the automatic gain can settle.
    edit(std::move(edits), 1, now, [this](EditRunOutcome outcome, Clock::time_point at) {
        if (outcome != EditRunOutcome::Written) {
            setAbort(outcome);
            return rearm(intervals_.first, at);
        }
        rearm(intervals_.gainSettle, at);
    });
}

void LearnRun::stepGainSampling(Clock::time_point now) {
    if (windowResult_) {
        step_ = LearnStep::Abort;
        return stepAbort(now);
    }
    // Every sampling tick re-checks this tick's block and puts back automatic gain and the top
    // max-auto-gain setting if they changed. The sample below is still taken on that tick.
    const settings::FileRecord record = block_->fileRecord();
    std::vector<settings::ActiveFileEdit> edits;
    if (!record.automaticGain()) {
        edits.emplace_back(settings::GainConfigurationEdit{settings::GainConfiguration::Automatic});
    }
    if (record.maxAutoGain() != MAX_AUTO_GAIN_TOP) {
        edits.emplace_back(settings::MaxAutoGainEdit{MAX_AUTO_GAIN_TOP});
    }
    gainSamples_.push_back(block_->automaticGainCode());
    progress_.percent = percentOf(static_cast<int>(gainSamples_.size()), GAIN_SAMPLES);
    // Evaluation waits for a tick with no edit needed. A pending edit on the tick of the last
    // sample means another tick and another sample, so more than GAIN_SAMPLES samples can be
    // evaluated.
    if (!edits.empty() || static_cast<int>(gainSamples_.size()) < GAIN_SAMPLES) {
        return edit(std::move(edits), 1, now, [this](EditRunOutcome outcome, Clock::time_point at) {
            if (outcome != EditRunOutcome::Written) {
                setAbort(outcome);
            }
            rearm(intervals_.gainSample, at);
        });
    }
    // The trimmed mean is kept for GainConfirm. The code written next is the evaluation's own
    // gainCode.
    const LearnGainEvaluation evaluation = evaluateGainSamples(gainSamples_, status_->highGain());
    trimmedGain_ = evaluation.codes.trimmed;
    gainSamples_.clear();
    // On a channel switch, the gain code and the new channel are written, and the run goes back to
    // Start. Start switches automatic gain on again and samples afresh.
    if (evaluation.switchChannel) {
        data_.highGainChannel = evaluation.highGainChannel;
        // The gain is learned again from the start on the other channel.
        return edit({settings::LearnedGainEdit{evaluation.gainCode, evaluation.highGainChannel}}, 1, now,
                    [this](EditRunOutcome outcome, Clock::time_point at) {
                        if (outcome == EditRunOutcome::Written) {
                            step_ = LearnStep::Start;
                        } else {
                            setAbort(outcome);
                        }
                        rearm(intervals_.step, at);
                    });
    }
    // The callback ignores the outcome: verification goes ahead even if the manual gain write
    // failed. That failure is only told as a notice.
    data_.highGainChannel = record.highGainChannel();
    step_ = LearnStep::GainVerification;
    progress_.percent = 100;
    setManualGain(evaluation.gainCode, now,
                  [this](EditRunOutcome, Clock::time_point at) { rearm(intervals_.step, at); });
}

void LearnRun::stepGainVerification(Clock::time_point now) {
    progress_.text = "Verifying Gain has valid AC values";
    // The percent is taken before the count goes up, so the last sampling tick shows the share
    // done before it.
    progress_.percent = percentOf(verificationCount_, GAIN_VERIFICATION_SAMPLES);
    if (verificationCount_ < GAIN_VERIFICATION_SAMPLES) {
        verificationSum_ += status_->acSignalDb();
        ++verificationCount_;
        return rearm(intervals_.gainSample, now);
    }
    const double mean = verificationSum_ / verificationCount_;
    verificationCount_ = 0;
    verificationSum_ = 0.0;
    // The mean of the AC signal over the verification ticks is judged against the gain code and
    // channel reported in this tick's status.
    if (gainVerificationFails(mean, status_->gainCode(), status_->highGain())) {
        ++verificationFailures_;
    } else {
        verificationFailures_ = 0;
    }
    // The first failure in a row relearns the gain from Start. A second or later failure warns but
    // still confirms, and a pass confirms directly. Because the counter carries over between runs,
    // a run that follows a failed one warns on its first failure.
    if (verificationFailures_ == 1) {
        step_ = LearnStep::Start;
    } else {
        if (verificationFailures_ >= 2) {
            tell(learnGainWarningNotice());
        }
        step_ = LearnStep::GainConfirm;
    }
    rearm(intervals_.gainSample, now);
}

void LearnRun::stepGainConfirm(Clock::time_point now) {
    if (windowResult_) {
        step_ = LearnStep::Abort;
        return stepAbort(now);
    }
    progress_.percent = 100;
    // The confirmed code is the trimmed mean truncated, so 37.8 becomes 37. It can differ from the
    // code set before verification.
    setManualGain(static_cast<uint8_t>(std::trunc(trimmedGain_)), now,
                  [this](EditRunOutcome outcome, Clock::time_point at) {
                      // A failed write goes into stepAbort within this callback rather than
                      // waiting for another tick.
                      if (outcome != EditRunOutcome::Written) {
                          setAbort(outcome);
                          step_ = LearnStep::Abort;
                          return stepAbort(at);
                      }
                      // A gain run ends here after the finish step; only flame-on learning goes on
                      // to a spectrum.
                      step_ = kind_ == LearnKind::FlameOn ? LearnStep::SpectrumStart : LearnStep::Finish;
                      rearm(intervals_.step, at);
                  });
}

void LearnRun::stepSpectrumStart(Clock::time_point now) {
    step_ = LearnStep::SpectrumSampling;
    spectra_.clear();
    logic_.clear();
    progress_.percent = 0;
    if (kind_ == LearnKind::FlameOn) {
        // Both spectra count as unlearned until this flame-on spectrum is complete.
        data_.flameOnLearned = data_.flameOffLearned = false;
        progress_.text = "Flame-on Flicker Frequencies";
    } else {
        progress_.text = "Flame-off Flicker Frequencies";
    }
    consecutiveErrors_ = 0;
    data_.unsavedLearning = true;
    data_.sampleCount = 0;
    // The first request goes out now, and its reply is judged on the next tick.
    sendFlickerRequest(now);
    rearm(intervals_.step, now);
}

void LearnRun::sendFlickerRequest(Clock::time_point now) {
    // Records whether the procedure took the request; the sampling step only counts flickerOk_.
    flickerSent_ = procedure_.start(commands_.readFlickerData(address_), now);
}

void LearnRun::stepSpectrumSampling(Clock::time_point now) {
    // A spectrum counts only when this tick has both a good flicker reply and a status read. The
    // percent is taken before adding, so it shows the samples completed before this one.
    if (flickerOk_.value_or(false) && statusRead_) {
        progress_.percent = percentOf(spectra_.count(), SPECTRUM_SAMPLES);
        spectra_.add(flickerBins_);
        logic_.add(status_->flags());
        ++data_.sampleCount;
        consecutiveErrors_ = 0;
    } else {
        ++consecutiveErrors_;
    }
    if (windowResult_ || consecutiveErrors_ >= ERRORS_IN_A_ROW) {
        // A cancel leaves abort_ false, so stepAbort restores the saved file. Five errors set it,
        // so the failure is reported instead.
        abort_ = !windowResult_;
        step_ = LearnStep::Abort;
        return stepAbort(now);
    }
    // After the last sample no new request is sent. Only flame-on learning decides the logic
    // choices.
    if (spectra_.count() == SPECTRUM_SAMPLES) {
        step_ = LearnStep::Finish;
        progress_.percent = 100;
        if (kind_ == LearnKind::FlameOn) {
            data_.flameOnLearned = true;
            data_.logicDisabled = logic_.disabled();
        } else {
            data_.flameOffLearned = true;
        }
    } else {
        sendFlickerRequest(now);
    }
    rearm(intervals_.step, now);
}

void LearnRun::stepFinish(Clock::time_point now) {
    progress_.text = "Finished";
    progress_.finished = true;
    // The finish step keeps ticking with the window showing "Finished" until the operator's OK.
    if (!windowResult_) {
        return rearm(intervals_.step, now);
    }
    windowOpen_ = false;
    if (kind_ == LearnKind::Gain) {
        return end();
    }
    showResults();
}

void LearnRun::showResults() {
    const std::optional<Spectrum> learned = spectra_.learnedSpectrum();
    // With nothing learned the stored spectrum stays as it was, but the recommendation still runs
    // on the stored data.
    if (data_.sampleCount == 0 || !learned) {
        tell(noDataToSaveNotice());
    } else if (kind_ == LearnKind::FlameOn) {
        data_.flameOn = *learned;
    } else {
        data_.flameOff = *learned;
    }
    RecommendationOutcome outcome = recommend(data_, floor_);
    if (outcome.notice) {
        tell(*outcome.notice);
    }
    if (!outcome.hasResult) {
        return end();
    }
    Notice results = learnResultsNotice(data_, true);
    // A results notice without Yes/No is only shown, and nothing is saved.
    if (results.buttons != NoticeButtons::YesNo) {
        tell(std::move(results));
        return end();
    }
    // Only Yes writes the setpoints, with two tries. Any other answer ends the run.
    ask(std::move(results), [this](NoticeAnswer reply, Clock::time_point at) {
        if (reply != NoticeAnswer::Yes) {
            return end();
        }
        edit({learnedSetpointsEdit(data_)}, TWO_TRIES, at, [this](EditRunOutcome written, Clock::time_point) {
            if (written != EditRunOutcome::Written) {
                tell(configurationFailureNotice());
            }
            end();
        });
    });
}

void LearnRun::stepAbort(Clock::time_point now) {
    // Samples are dropped, so nothing from an aborted or cancelled run reaches the learned
    // spectrum.
    spectra_.clear();
    if (abort_) {
        LearnAbortReason reason = LearnAbortReason::CommunicationErrors;
        // Precedence: logic error first. Next comes a file change, seen only when this tick's
        // status was read and shows another file. Everything else is reported as communication
        // errors.
        if (logicError_) {
            reason = LearnAbortReason::LogicError;
        } else if (statusRead_ && status_ && status_->activeFile() != fileAtStart_) {
            reason = LearnAbortReason::FileChanged;
        }
        tell(learnAbortNotice(reason));
        return end();
    }
    // There is nothing to restore when the window never opened, or for flame-off, which changed no
    // settings.
    if (!windowOpen_ || kind_ == LearnKind::FlameOff) {
        return end();
    }
    // The operator cancelled: the scanner gets back the file it had before
    // the run changed its gain and response times.
    edit({settings::SavedRecordEdit{savedBlock_.fileRecord()}}, TWO_TRIES, now,
         [this](EditRunOutcome outcome, Clock::time_point) {
             if (outcome != EditRunOutcome::Written) {
                 tell(learnAbortNotice(LearnAbortReason::CommunicationErrors));
             }
             end();
         });
}

} // namespace core::analysis
