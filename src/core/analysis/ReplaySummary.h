#pragma once
// What a replay file holds, in brief, for showing it outside the playback
// window (the command-line tool's "fsr show").
#include "core/analysis/ReplayImage.h"

#include <cstdint>
#include <string>

namespace core::analysis {

struct ReplaySummary {
    std::string title;
    int32_t lowerAxis = 0;
    int32_t marker = 0;
    int32_t frameCount = 0;
    std::string firstFrameText; // top line of frame 0
    std::string lastFrameText;  // top line of frame frameCount - 1
};

// The image must have passed readReplayFile()'s checks.
ReplaySummary summarizeReplay(const ReplayImage& image);

} // namespace core::analysis
