#pragma once
// The nine lines of the spectrum window, by their series number on its plot:
// the spectrum, the memorized spectrum, the setpoint lines (frequency, band
// edges, threshold, flicker signal) and the total-flame-failure lines. The
// playback window draws a recording's lines with the same colours and pens.
#include "core/analysis/PlotSeriesStore.h"
#include "core/analysis/RecordingFrame.h"
#include "core/analysis/SpectrumReadings.h"

#include <cstdint>

namespace core::analysis {

enum SpectrumSeriesIndex : int {
    SERIES_SPECTRUM = 0,
    SERIES_MEMORIZED = 1,
    SERIES_FREQUENCY = 2,
    SERIES_UPPER_EDGE = 3,
    SERIES_LOWER_EDGE = 4,
    SERIES_THRESHOLD = 5,
    SERIES_FLICKER = 6,
    SERIES_FAILURE_LEVEL = 7,
    SERIES_FAILURE_EDGE = 8,
    SPECTRUM_SERIES_COUNT = 9,
};

struct SeriesStyle {
    std::uint32_t colour = 0; // 0x00BBGGRR
    PlotPen pen = PlotPen::Solid;
};

SeriesStyle spectrumSeriesStyle(int series);

struct SpectrumSeries {
    RecordingSpectrum spectrum{};
    RecordingSegment frequency{};
    RecordingSegment upperEdge{};
    RecordingSegment lowerEdge{};
    RecordingSegment threshold{};
    RecordingSegment flicker{};
    RecordingSegment failureLevel{};
    RecordingSegment failureEdge{};
};

// The lines of one reply on a scale whose bottom is lowerAxis dB.
SpectrumSeries spectrumSeries(const SpectrumReadings& readings, int lowerAxis);

} // namespace core::analysis
