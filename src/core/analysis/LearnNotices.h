#pragma once
// What the setup wizard tells and asks around its learning runs: the checks
// before a run may start and the notices of a run that ends early.
#include "core/Notice.h"
#include "core/analysis/LearnData.h"
#include "core/protocol/StatusRecord.h"
#include "core/settings/ActiveFileBlock.h"

#include <cstdint>
#include <optional>

namespace core::analysis {

// Flame-on learning stops before its question for a flame too bright to learn
// (DC above 3.5 V), and before its first dialog for a total flame failure
// response time above 4 s in the active file.
std::optional<Notice> flameTooBrightRefusal(const core::protocol::StatusRecord& status);
std::optional<Notice> fileInputRefusal(const core::settings::ActiveFileBlock& block);
// The question that opens flame-on learning (Yes, No, Cancel).
Notice flameOnQuestion();

enum class FlameOffReadiness {
    FlameOnMissing, // a notice; nothing to do
    Ready,          // the question; Yes starts the run
    FileChanged,    // a notice; nothing to do
    GainChanged,    // a question; Yes sets the learned gain back (gainResetEdit)
};

struct FlameOffCheck {
    FlameOffReadiness readiness = FlameOffReadiness::FlameOnMissing;
    Notice notice;
};

// block: the active file's block read for the command; statusFile: the active
// file the status shows.
FlameOffCheck flameOffCheck(const LearnData& data, const core::settings::ActiveFileBlock& block,
                            uint8_t statusFile);

// The manual gain code that gives the learned gain back on the block's channel.
uint8_t learnedGainCode(const LearnData& data, const core::settings::ActiveFileBlock& block);

// "Aborting Setup Wizard!\n\nCommunication Errors": the block could not be read
// for flame-off or gain learning.
Notice learnReadFailedNotice();
// The dialog sequence of flame-on learning could not read or write the block.
Notice setupCommunicationsFailureNotice();

enum class LearnAbortReason { LogicError, CommunicationErrors, FileChanged };
Notice learnAbortNotice(LearnAbortReason reason);

// A gain or setpoint write of the wizard failed twice.
Notice configurationFailureNotice();

// Gain verification failed twice in a row.
Notice learnGainWarningNotice();

} // namespace core::analysis
