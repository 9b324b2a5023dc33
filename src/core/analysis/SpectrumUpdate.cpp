/*
 * Builds one SpectrumUpdate from a status-with-data reply by running the analysis steps in order,
 * and turns an update into the frame the recorder keeps.
 */
#include "core/analysis/SpectrumUpdate.h"

namespace core::analysis {

SpectrumUpdate spectrumUpdate(const core::protocol::StatusWithData& reply) {
    SpectrumUpdate update;
    // Readings come first: the lower axis is chosen from their hardware nibble, and the series are
    // scaled against that axis.
    update.readings = spectrumReadings(reply);
    const SpectrumReadings& r = update.readings;
    update.lowerAxis = spectrumLowerAxis(r.hardwareNibble);
    update.series = spectrumSeries(r, update.lowerAxis);
    update.topLine = spectrumTopLine(r);
    update.column =
        spectrumColumn(r.gain, r.autoGain, r.frequencyHz, r.thresholdDb, r.bandwidthHz, r.fileLetter);
    return update;
}

RecordingFrame SpectrumUpdate::frame() const {
    RecordingFrame frame;
    frame.setLine(RecordingLine::FlickerSignal, series.flicker);
    frame.setLine(RecordingLine::Frequency, series.frequency);
    frame.setLine(RecordingLine::UpperBandEdge, series.upperEdge);
    frame.setLine(RecordingLine::LowerBandEdge, series.lowerEdge);
    frame.setLine(RecordingLine::Threshold, series.threshold);
    frame.setSpectrum(series.spectrum);
    frame.setTopLine(topLine);
    // The frame keeps the numeric setpoints, not the column's texts; frequency and bandwidth are
    // cast to uint16_t for their setters.
    frame.setGain(readings.gain);
    frame.setFlickerFrequency(static_cast<uint16_t>(readings.frequencyHz));
    frame.setThreshold(readings.thresholdDb);
    frame.setBandwidth(static_cast<uint16_t>(readings.bandwidthHz));
    frame.setFileLetter(readings.fileLetter);
    return frame;
}

} // namespace core::analysis
