#pragma once
// The texts the playback window draws with a frame: the frame's own top line
// and the right column of readings.
#include "core/analysis/RecordingFrame.h"
#include "core/analysis/SpectrumText.h"

#include <string>

namespace core::analysis {

struct ReplayFrameText {
    std::string topLine; // centred at the top
    SpectrumColumn column;
};

ReplayFrameText replayFrameText(const RecordingFrame& frame);

} // namespace core::analysis
