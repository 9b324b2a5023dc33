#pragma once
// How a scanner remembers a flame-out: a record of why (first-out code) and
// which faults were present, written into the ring of 25 records in its
// settings image (firmware 5.7 or later), and the counter of that cause.
#include "core/settings/SettingsImage.h"
#include "sim/StatusEncoder.h"

#include <cstdint>

namespace sim {

// Reason codes of the status record (byte 29).
inline constexpr uint8_t REASON_NONE = 0;
inline constexpr uint8_t REASON_CRITICAL_FAULT = 1;
inline constexpr uint8_t REASON_SIGNAL_BELOW_MINIMUM = 2;
inline constexpr uint8_t REASON_NOISE_FILTER = 8;

// The first-out code (firmware 5.7 or later) that records a flame-out for
// this reason.
uint8_t firstOutCodeForReason(uint8_t reason);

// Writes the record into the slot the pointer names and advances the pointer,
// so that the newest record is always slot pointer - 1. A pointer the program
// left out of range starts the ring again at slot 0.
void appendFirstOut(core::settings::SettingsImage& image, uint8_t code, uint32_t faultWord);

// Adds one to the counter of the check that tripped (saturating).
void countFlameOut(ProcessCounters& counters, uint8_t reason);

} // namespace sim
