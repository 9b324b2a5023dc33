#pragma once
// What the setup wizard learns for one scanner, as plain values. The network
// document keeps these in the scanner's learn record; the wizard copies them
// out, lets the learning code work on them, and copies them back. The field
// types are those of the record, so a value that fits here fits there.
#include <array>
#include <cstdint>

namespace core::analysis {

// One flicker spectrum: bin i is the level at 2 x i Hz, in signed dB.
inline constexpr int SPECTRUM_BINS = 128;
using Spectrum = std::array<std::int8_t, SPECTRUM_BINS>;

// The process-signal-logic checks, in the order the record keeps them.
enum LogicCheck { LOGIC_MAINS = 0, LOGIC_FLAME = 1, LOGIC_SOLAR = 2, LOGIC_RAIL = 3 };

struct LearnData {
    // Setpoint file (0 to 3) active when flame-on was learned; -1 for none.
    std::int32_t learnedFile = -1;
    bool flameOnLearned = false;
    bool flameOffLearned = false;
    Spectrum flameOn{};
    Spectrum flameOff{};
    std::int8_t discrimination = 0; // dB
    std::uint8_t bandwidth = 4;     // Hz
    std::int8_t threshold = 12;     // dB
    std::uint8_t frequency = 28;    // Hz
    float gain = 1.0f;              // amplification of the learned gain code
    bool highGainChannel = false;
    std::array<bool, 4> logicDisabled{true, true, true, true}; // by LogicCheck
    bool lamp = false;
    // Spectrum samples of the last run; 0 when there is nothing to store.
    std::int32_t sampleCount = 0;
    // A run has sampled since the network file was last saved.
    bool unsavedLearning = false;
};

} // namespace core::analysis
