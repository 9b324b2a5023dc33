#pragma once
// The texts the playback window draws with a frame: the frame's own top line
// and the right column of readings.
#include "core/analysis/RecordingFrame.h"

#include <string>

namespace core::analysis {

struct ReplayFrameText {
    std::string topLine;          // centred at the top
    std::string gain;             // right column, y = 40
    std::string flickerFrequency; // y = 60
    std::string threshold;        // y = 80
    std::string bandwidth;        // y = 100
    std::string file;             // y = 120
};

ReplayFrameText replayFrameText(const RecordingFrame& frame);

} // namespace core::analysis
