#pragma once
// The live process-signal-logic counters (status bytes 30 to 41) that the
// "Process Signal Logic Counts" window shows, refreshed from the File Editor's
// status record.
#include "core/protocol/StatusRecord.h"

#include <array>
#include <string>
#include <string_view>

namespace core::analysis {

struct SignalLogicCounts {
    int averageFreq = 0;  // bytes 32-33, signed
    int maxSolarGain = 0; // bytes 30-31, signed
    int solarCount = 0;
    int flameCount = 0;
    int mainsCount = 0;
    int railCount = 0;
    int threshCount = 0;
    int sensorNoiseCount = 0;
    int totalFfCount = 0;
    // Byte 40 holds seven times the threshold; shown divided, rounded down.
    int countThreshold = 0;
    // The box beside Sensor Noise Count: checked while the active file's noise
    // filter is on (bit 7 of status byte 22 clear).
    bool noiseFilterOn = false;
};

SignalLogicCounts signalLogicCounts(const protocol::StatusRecord& status);

// The window's labelled values in its order, each "%d".
struct SignalLogicCountField {
    std::string_view label;
    std::string text;
};

std::array<SignalLogicCountField, 10> signalLogicCountFields(const SignalLogicCounts& counts);

} // namespace core::analysis
