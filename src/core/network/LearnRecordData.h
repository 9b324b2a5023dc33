#pragma once
// The one crossing between the learning engine's plain values and the learn
// record inside the network file: the wizard copies a scanner's record out
// before a run and back after it, so that the record is only ever written
// whole and the learning code knows nothing of its byte layout.
#include "core/analysis/LearnData.h"
#include "core/network/LearnRecord.h"

namespace core::network {

core::analysis::LearnData learnDataOf(const ConstLearnRecord& record);

// Writes every field of `data`; the record's reserved bytes stay as they are.
void storeLearnData(const LearnRecord& record, const core::analysis::LearnData& data);

} // namespace core::network
