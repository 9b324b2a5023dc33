#pragma once
// The texts of the spectrum and playback windows: the top line of live
// readings, centred, and the right column of setpoints; and where each goes.
#include "core/analysis/PlotScale.h"
#include "core/analysis/SpectrumReadings.h"

#include <array>
#include <string>
#include <string_view>

namespace core::analysis {

// The spectrum window's own title, followed by the scanner's name.
inline constexpr std::string_view SPECTRUM_WINDOW_TITLE = "Flame Frequency Response  -  ";

struct SpectrumColumn {
    std::string gain;             // y = 40
    std::string flickerFrequency; // y = 60
    std::string threshold;        // y = 80
    std::string bandwidth;        // y = 100
    std::string file;             // y = 120
};

// "  Flame On     DC = ...": the top line as a recording keeps it.
std::string spectrumTopLine(const SpectrumReadings& readings);

// The right column; "Auto Gain = " replaces "Gain = " only when autoGain.
SpectrumColumn spectrumColumn(float gain, bool autoGain, int frequencyHz, int thresholdDb, int bandwidthHz,
                              char fileLetter);

// Top-left corners of the texts for a client width; the top line's depends
// on its drawn width too.
struct SpectrumTextLayout {
    DevicePoint topLine;
    std::array<DevicePoint, 5> column; // gain, frequency, threshold, bandwidth, file
};

SpectrumTextLayout spectrumTextLayout(int clientWidth, int topLineWidth);

} // namespace core::analysis
