#pragma once
// Writes the 44-byte live status record from a scanner's current values. The
// program's side only ever decodes this record; the simulator is the one place
// that produces it.
#include "core/protocol/StatusRecord.h"
#include "sim/SignalModel.h"

#include <array>
#include <cstdint>

namespace sim {

// The process-signal-logic counters that close the record (bytes 30 to 41).
struct ProcessCounters {
    int16_t maxSolarGain = 0;
    int16_t averageFrequency = 0;
    uint8_t solar = 0;
    uint8_t flame = 0;
    uint8_t mains = 0;
    uint8_t rail = 0;
    uint8_t threshold = 0;
    uint8_t totalFlameFailure = 0;
    // Stored times 7, as the scanner keeps it.
    uint8_t countThreshold = 0;
    uint8_t sensorNoise = 0;
};

struct StatusFields {
    uint8_t address = 0;
    uint8_t activeFile = 0;
    SignalLevels levels;
    uint8_t gainCode = 0;
    uint8_t thresholdCode = 0;
    // Flag byte 10: flame, channel, gain mode and the logic checks passed.
    uint8_t flags = 0;
    uint8_t hardware = 0;
    uint32_t faultWord = 0;
    int8_t temperature = 0;
    uint8_t inputVoltage = 0;
    uint8_t flickerFrequency = 0;
    uint8_t flickerBandwidth = 0;
    uint8_t fileFlags = 0;
    int16_t shutterResults = 0;
    uint8_t smoothing = 0;
    uint8_t maxAutoGain = 0;
    uint8_t reason = 0;
    ProcessCounters counters;
};

// The record with the request's function and sub-code in bytes 1 and 2 and its
// own CRC in bytes 42 and 43.
std::array<uint8_t, core::protocol::STATUS_RECORD_SIZE> encodeStatusRecord(const StatusFields& fields);

} // namespace sim
