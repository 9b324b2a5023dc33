/*
 * Copies the header fields of a checked image, and the top lines of its first and last frames,
 * into a ReplaySummary.
 */
#include "core/analysis/ReplaySummary.h"

namespace core::analysis {

ReplaySummary summarizeReplay(const ReplayImage& image) {
    ReplaySummary summary;
    summary.title = image.title();
    summary.lowerAxis = image.lowerAxis();
    summary.marker = image.marker();
    summary.frameCount = image.frameCount();
    summary.firstFrameText = image.frame(0).topLine();
    summary.lastFrameText = image.frame(summary.frameCount - 1).topLine();
    return summary;
}

} // namespace core::analysis
