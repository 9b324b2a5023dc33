/*
 * Turns one reply's readings into the points of the spectrum window's lines, and gives each series
 * number its colour and pen. Vertical lines run from the scale bottom up to 0 dB. The band lines
 * sit around the flicker frequency, half the bandwidth on either side.
 */
#include "core/analysis/SpectrumSeries.h"

namespace core::analysis {

namespace {

// Colours are 0x00BBGGRR, so red is the low byte.
constexpr std::uint32_t RED = 0x0000FF;
constexpr std::uint32_t BLUE = 0xFF0000;
constexpr std::uint32_t BLACK = 0x000000;
// The threshold line reaches this far beyond each band edge.
constexpr float THRESHOLD_OVERHANG_HZ = 5.0F;
// The total-flame-failure lines cover the lowest frequencies only.
constexpr float FAILURE_EDGE_HZ = 20.0F;

RecordingSegment vertical(float x, float bottom, float top) {
    return {RecordingPoint{x, bottom}, RecordingPoint{x, top}};
}

RecordingSegment horizontal(float from, float to, float y) {
    return {RecordingPoint{from, y}, RecordingPoint{to, y}};
}

} // namespace

SeriesStyle spectrumSeriesStyle(int series) {
    switch (series) {
    case SERIES_SPECTRUM:
        return {RED, PlotPen::Solid};
    case SERIES_FREQUENCY:
    case SERIES_FLICKER:
        return {BLUE, PlotPen::Solid};
    case SERIES_UPPER_EDGE:
    case SERIES_LOWER_EDGE:
        return {BLACK, PlotPen::Dash};
    case SERIES_FAILURE_LEVEL:
    case SERIES_FAILURE_EDGE:
        return {BLUE, PlotPen::Dot};
    // Series 1 (memorized) and 5 (threshold) have no case and land here, black and solid.
    default:
        return {BLACK, PlotPen::Solid};
    }
}

SpectrumSeries spectrumSeries(const SpectrumReadings& readings, int lowerAxis) {
    SpectrumSeries series;
    for (std::size_t i = 0; i < series.spectrum.size(); ++i) {
        // Bin i sits at 2i Hz, so the 128 points span 0 to 254 Hz.
        series.spectrum[i] = {static_cast<float>(SPECTRUM_BIN_HZ * static_cast<int>(i)), readings.levels[i]};
    }
    const auto f = static_cast<float>(readings.frequencyHz);
    // The shift halves the bandwidth as an integer, so 21 Hz gives 10. With frequency 100 and
    // bandwidth 20, the edges stand at 90 and 110, the flicker line spans 90 to 110, and the
    // threshold line spans 85 to 115.
    const auto h = static_cast<float>(readings.bandwidthHz >> 1);
    const auto bottom = static_cast<float>(lowerAxis);
    series.frequency = vertical(f, bottom, 0.0F);
    series.upperEdge = vertical(f + h, bottom, 0.0F);
    series.lowerEdge = vertical(f - h, bottom, 0.0F);
    series.threshold = horizontal(f - h - THRESHOLD_OVERHANG_HZ, f + h + THRESHOLD_OVERHANG_HZ,
                                  static_cast<float>(readings.thresholdDb));
    series.flicker = horizontal(f - h, f + h, readings.flickerDb);
    const auto failure = static_cast<float>(totalFlameFailureLevel(readings.hardwareNibble));
    series.failureLevel = horizontal(0.0F, FAILURE_EDGE_HZ, failure);
    // The edge rises from the scale bottom to the failure level at 20 Hz, where the level line
    // ends.
    series.failureEdge = vertical(FAILURE_EDGE_HZ, bottom, failure);
    return series;
}

} // namespace core::analysis
