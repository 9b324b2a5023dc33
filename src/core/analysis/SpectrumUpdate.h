#pragma once
// Everything the spectrum window draws for one reply, decided once so that
// the window, its recorder and the command line show the same: the readings,
// the scale, the nine lines and the texts, and the frame a recording keeps.
#include "core/analysis/RecordingFrame.h"
#include "core/analysis/SpectrumReadings.h"
#include "core/analysis/SpectrumSeries.h"
#include "core/analysis/SpectrumText.h"
#include "core/protocol/StatusWithData.h"

#include <string>

namespace core::analysis {

struct SpectrumUpdate {
    SpectrumReadings readings;
    int lowerAxis = -42; // from this reply's hardware nibble
    SpectrumSeries series;
    std::string topLine;
    SpectrumColumn column;

    // The frame the recorder keeps of this update.
    RecordingFrame frame() const;
};

SpectrumUpdate spectrumUpdate(const core::protocol::StatusWithData& reply);

} // namespace core::analysis
