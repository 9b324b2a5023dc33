#pragma once
// The line that a strip icon draws on the network window's strip chart: its
// samples of the chart's time span, the newest at the right-hand end.
#include "core/network/FlameIconStrip.h"

#include <cstddef>
#include <vector>

namespace core::network {

// In the chart's units: x from 0 (one span ago) to the span (now), y in dB.
struct StripLinePoint {
    float x = 0;
    float y = 0;

    bool operator==(const StripLinePoint&) const = default;
};

struct StripChartSpan {
    int span = 1;         // 1, 10, 30 or 60 units
    int unitSeconds = 60; // 1, 60, 3600 or 86400
    int floorDb = -42;    // the bottom of the chart's scale
};

// The plot draws at most this many points of a line.
inline constexpr std::size_t STRIP_LINE_POINTS = 512;

// Samples further apart than this mean the scanner was not answering.
inline constexpr int STRIP_SILENCE_SECONDS = 10;

// The samples taken within one span before `now`, oldest first. A silence
// drops the line to the floor for its length, so a lost scanner never looks
// like a steady flame. When there are more samples than the plot draws, the
// two ends stay and each equal slice of the span between them keeps its lowest
// and its highest sample, in the order they were taken, so that a short dip
// stays visible.
std::vector<StripLinePoint> stripChartLine(const StripRecord& record, IconClock::time_point now,
                                           const StripChartSpan& chart);

} // namespace core::network
