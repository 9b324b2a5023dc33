#pragma once
// Which process-signal-logic checks a flame passes reliably: counted over the
// spectrum samples of a flame-on run, from the status flags of each sample.
#include "core/analysis/LearnData.h"

#include <array>
#include <cstdint>

namespace core::analysis {

// Spectrum samples per flame-on or flame-off run.
inline constexpr int SPECTRUM_SAMPLES = 60;
// A check passed in no more than this many samples is to be disabled.
inline constexpr int LOGIC_DISABLE_AT_MOST = 54;

class LearnLogicCounters {
public:
    void clear() { m_passed = {}; }

    // One sample's status flag byte (status byte 10), with its "logic passed"
    // bits.
    void add(std::uint8_t statusFlags);

    int passed(LogicCheck check) const { return m_passed[check]; }

    // By LogicCheck: true for the checks to disable.
    std::array<bool, 4> disabled() const;

private:
    std::array<int, 4> m_passed{};
};

} // namespace core::analysis
