#include "core/analysis/ReplayFrameText.h"

namespace core::analysis {

ReplayFrameText replayFrameText(const RecordingFrame& frame) {
    // Replays show "Gain" even for automatic gain: the frame does not say which it was.
    return {frame.topLine(), spectrumColumn(frame.gain(), false, frame.flickerFrequency(), frame.threshold(),
                                            frame.bandwidth(), frame.fileLetter())};
}

} // namespace core::analysis
