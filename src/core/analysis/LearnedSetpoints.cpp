/*
 * Builds the edit that saves learning. The four logic-disabled choices are copied one by one, the
 * dB threshold goes through thresholdCodeFromDb, and frequency and bandwidth pass through
 * unchanged.
 */
#include "core/analysis/LearnedSetpoints.h"

#include "core/settings/SetpointConversions.h"

namespace core::analysis {

core::settings::LearnedSetpointsEdit learnedSetpointsEdit(const LearnData& data) {
    core::settings::SignalLogicSettings logic;
    logic.mainsDisabled = data.logicDisabled[LOGIC_MAINS];
    logic.flameDisabled = data.logicDisabled[LOGIC_FLAME];
    logic.solarDisabled = data.logicDisabled[LOGIC_SOLAR];
    logic.railDisabled = data.logicDisabled[LOGIC_RAIL];
    return {core::settings::thresholdCodeFromDb(data.threshold), data.frequency, data.bandwidth, logic};
}

} // namespace core::analysis
