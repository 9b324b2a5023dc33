#pragma once
// The learning results as the operator reads them, at the end of a learning
// run (with the question whether to save them) and from "&Display Learn
// Results".
#include "core/Notice.h"
#include "core/analysis/LearnData.h"

namespace core::analysis {

// Results are worth saving from this discrimination (dB) on.
inline constexpr int MIN_SAVE_DISCRIMINATION = 3;

// The notice to show. wizardActive: the end of a learning run, as opposed to
// the menu command. When its buttons are Yes/No, a Yes means: write the
// results to the scanner's active file.
Notice learnResultsNotice(const LearnData& data, bool wizardActive);

// The notice when a run ended without a single spectrum to learn from.
Notice noDataToSaveNotice();

} // namespace core::analysis
