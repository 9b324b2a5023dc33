/*
 * Copies one scanner's learn record into a core::analysis::LearnData value and back again, field
 * for field. The learning engine then works on plain values while the record keeps its own layout.
 * learnDataOf and storeLearnData touch the same fields in the same order. Both walk the four logic
 * checks through CHECKS, indexing logicDisabled by each check's integer value.
 */
#include "core/network/LearnRecordData.h"

#include <array>

namespace core::network {

namespace {

using core::analysis::LearnData;

// The record and the engine list the logic checks in the same order.
constexpr std::array<LogicCheck, 4> CHECKS{LogicCheck::Mains, LogicCheck::Flame, LogicCheck::Solar,
                                           LogicCheck::Rail};
// logicDisabled is indexed by the LogicCheck value cast to size_t, so each enumerator must equal
// the engine's matching LOGIC_ constant; if either side is reordered, the build fails instead of
// silently swapping checks.
static_assert(static_cast<int>(LogicCheck::Mains) == core::analysis::LOGIC_MAINS &&
              static_cast<int>(LogicCheck::Flame) == core::analysis::LOGIC_FLAME &&
              static_cast<int>(LogicCheck::Solar) == core::analysis::LOGIC_SOLAR &&
              static_cast<int>(LogicCheck::Rail) == core::analysis::LOGIC_RAIL);

} // namespace

LearnData learnDataOf(const ConstLearnRecord& record) {
    LearnData data;
    data.learnedFile = record.learnedFile();
    data.flameOnLearned = record.flameOnLearned();
    data.flameOffLearned = record.flameOffLearned();
    data.flameOn = record.flameOnSpectrum();
    data.flameOff = record.flameOffSpectrum();
    data.discrimination = record.discrimination();
    data.bandwidth = record.bandwidth();
    data.threshold = record.threshold();
    data.frequency = record.frequency();
    data.gain = record.gain();
    // Any nonzero gain channel reads as high gain, and storeLearnData writes it back as 1 or 0, so
    // a stored 2 comes back as 1 after a round trip.
    data.highGainChannel = record.gainChannel() != 0;
    for (const LogicCheck check : CHECKS) {
        data.logicDisabled[static_cast<std::size_t>(check)] = record.logicDisabled(check);
    }
    data.lamp = record.lampLike();
    data.sampleCount = record.sampleCount();
    data.unsavedLearning = record.unsavedLearning();
    return data;
}

void storeLearnData(const LearnRecord& record, const LearnData& data) {
    record.setLearnedFile(data.learnedFile);
    record.setFlameOnLearned(data.flameOnLearned);
    record.setFlameOffLearned(data.flameOffLearned);
    record.setFlameOnSpectrum(data.flameOn);
    record.setFlameOffSpectrum(data.flameOff);
    record.setDiscrimination(data.discrimination);
    record.setBandwidth(data.bandwidth);
    record.setThreshold(data.threshold);
    record.setFrequency(data.frequency);
    record.setGain(data.gain);
    record.setGainChannel(data.highGainChannel ? 1 : 0);
    for (const LogicCheck check : CHECKS) {
        record.setLogicDisabled(check, data.logicDisabled[static_cast<std::size_t>(check)]);
    }
    record.setLampLike(data.lamp);
    record.setSampleCount(data.sampleCount);
    record.setUnsavedLearning(data.unsavedLearning);
}

} // namespace core::network
