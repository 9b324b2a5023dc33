#include "core/analysis/ReplayFrameText.h"

#include <cstdio>

namespace core::analysis {

namespace {

template <typename Value> std::string formatted(const char* format, Value value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// A frame read from a file may hold any byte as its file letter.
char printableLetter(char letter) {
    return letter >= 0x20 && letter < 0x7F ? letter : '?';
}

} // namespace

ReplayFrameText replayFrameText(const RecordingFrame& frame) {
    ReplayFrameText text;
    text.topLine = frame.topLine();
    // Replays show "Gain" even for automatic gain: the frame does not say which it was.
    text.gain = formatted("Gain = %6.1f            ", static_cast<double>(frame.gain()));
    text.flickerFrequency =
        formatted("Flicker Freq = %-3d Hz   ", static_cast<int>(frame.flickerFrequency()));
    text.threshold = formatted("Threshold = %-3d dB   ", static_cast<int>(frame.threshold()));
    text.bandwidth = formatted("Bandwidth = %-3d Hz   ", static_cast<int>(frame.bandwidth()));
    text.file = std::string("File ") + printableLetter(frame.fileLetter()) + "  ";
    return text;
}

} // namespace core::analysis
