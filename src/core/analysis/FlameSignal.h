#pragma once
// The flame signal window's content: the raw waveform of a ReadSignalData
// reply (256 samples over 500 ms) in volts, and its one line of readings.
#include "core/analysis/PlotAxes.h"
#include "core/analysis/PlotScale.h"
#include "core/protocol/StatusWithData.h"

#include <cstdint>
#include <string>
#include <vector>

namespace core::analysis {

// "ms" 0 to 500 in 10 divisions; "Volts" 0 to 5 in 12 divisions, or 0 to 3
// on scanners whose hardware byte is 16 or more (their sensor tops out there).
PlotAxes flameSignalAxes(uint8_t hardware);

// Sample i at i / 512 s, in ms; its byte x 5 / 255 V. Nothing for a 192-byte
// reply, which carries no samples.
std::vector<PlotPoint> flameSignalPoints(const protocol::StatusWithData& data);

// "Flame On     " or "Flame Off     ", "FS = %5.2f VAC      " and
// "VDC = %5.2f VDC     ", from the reply's status record.
std::string flameSignalText(const protocol::StatusWithData& data);

} // namespace core::analysis
