// A replay file may be anything the operator picks: the loader must refuse
// what does not fit and everything it accepts must be safe to play.
#include "core/analysis/ReplayFile.h"
#include "core/analysis/ReplayFrameText.h"
#include "core/analysis/ReplaySummary.h"

#include <cstddef>
#include <cstdint>
#include <span>

using namespace core::analysis;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const auto result = parseReplayImage(std::span<const uint8_t>(data, size));
    if (!result.ok()) {
        return 0;
    }
    const ReplayImage& image = *result.image;
    volatile std::size_t sink = summarizeReplay(image).lastFrameText.size();
    for (int frame = 0; frame < image.frameCount(); ++frame) {
        sink = sink + replayFrameText(image.frame(frame)).topLine.size();
    }
    return 0;
}
