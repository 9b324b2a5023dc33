#pragma once
// Saving the learning results: the active-file edit that writes the
// recommended threshold, flicker frequency and bandwidth and the learned
// process-signal-logic choices into the scanner's active file.
#include "core/analysis/LearnData.h"
#include "core/settings/ActiveFileEdit.h"

namespace core::analysis {

// The threshold code is clamped to the scanner's range (-58 to +5.75 dB): a
// recommendation above it must not wrap round to a threshold near the bottom.
core::settings::LearnedSetpointsEdit learnedSetpointsEdit(const LearnData& data);

} // namespace core::analysis
