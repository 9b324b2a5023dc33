/*
 * Counts, per process-signal-logic check, how many spectrum samples had that check's passed bit
 * set in their status flags. Checks passed in too few samples are then reported as ones to
 * disable.
 */
#include "core/analysis/LearnLogicCounters.h"

#include "core/protocol/StatusRecord.h"

namespace core::analysis {

namespace {

using namespace core::protocol;

// By LogicCheck.
constexpr std::array<std::uint8_t, 4> PASSED_BIT = {STATUS_FLAG_MAINS_PASSED, STATUS_FLAG_FLAME_PASSED,
                                                    STATUS_FLAG_SOLAR_PASSED, STATUS_FLAG_RAIL_PASSED};

} // namespace

void LearnLogicCounters::add(std::uint8_t statusFlags) {
    // Each set bit counts once per sample, so a check's count is at most the number of add calls
    // since the last clear.
    for (std::size_t check = 0; check < m_passed.size(); ++check) {
        if ((statusFlags & PASSED_BIT[check]) != 0) {
            ++m_passed[check];
        }
    }
}

std::array<bool, 4> LearnLogicCounters::disabled() const {
    std::array<bool, 4> result{};
    for (std::size_t check = 0; check < m_passed.size(); ++check) {
        // With 60 samples, 54 passes still disables a check and 55 keeps it enabled.
        result[check] = m_passed[check] <= LOGIC_DISABLE_AT_MOST;
    }
    return result;
}

} // namespace core::analysis
