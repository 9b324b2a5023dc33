/*
 * Turns a strip icon's sample history into chart points. stripChartLine walks the samples newest
 * first and converts each time to an x within the span. It adds floor-level points across any gap
 * longer than the silence limit, then reverses the points to oldest first. Only when the result
 * has more points than the plot draws does thin reduce it.
 */
#include "core/network/StripChartLine.h"

#include <algorithm>
#include <array>
#include <optional>

namespace core::network {

namespace {

// Room for two points a slice and the line's two ends.
constexpr std::size_t SLICES = (STRIP_LINE_POINTS - 2) / 2;

// Keeps the line's ends and the lowest and the highest point of each slice of
// the span between them.
std::vector<StripLinePoint> thin(const std::vector<StripLinePoint>& line, int span) {
    struct Slice {
        std::optional<std::size_t> lowest;
        std::optional<std::size_t> highest;
    };
    std::array<Slice, SLICES> slices{};
    for (std::size_t i = 1; i + 1 < line.size(); ++i) {
        // x maps linearly onto the SLICES buckets (255). With span 60, an x of 30 gives 127.5,
        // which becomes slice 127. Clamping sends x equal to the span, or a negative x from a
        // floor point before the span, to the end slices.
        const double place = static_cast<double>(line[i].x) / span * SLICES;
        const auto index = static_cast<std::size_t>(std::clamp(place, 0.0, static_cast<double>(SLICES - 1)));
        Slice& slice = slices[index];
        // An empty slot takes the first point it sees. On ties the earlier index is kept.
        if (!slice.lowest || line[i].y < line[*slice.lowest].y) {
            slice.lowest = i;
        }
        if (!slice.highest || line[i].y > line[*slice.highest].y) {
            slice.highest = i;
        }
    }
    std::vector<StripLinePoint> thinned;
    thinned.reserve(STRIP_LINE_POINTS);
    thinned.push_back(line.front());
    for (const Slice& slice : slices) {
        if (!slice.lowest) {
            continue;
        }
        // Pushing the two indices in ascending order keeps the line in time order. A slice whose
        // lowest and highest point are the same adds it once, so the result never exceeds 2 + 2 ×
        // 255 = 512 points.
        const std::size_t first = std::min(*slice.lowest, *slice.highest);
        const std::size_t second = std::max(*slice.lowest, *slice.highest);
        thinned.push_back(line[first]);
        if (second != first) {
            thinned.push_back(line[second]);
        }
    }
    thinned.push_back(line.back());
    return thinned;
}

} // namespace

std::vector<StripLinePoint> stripChartLine(const StripRecord& record, IconClock::time_point now,
                                           const StripChartSpan& chart) {
    // A span or unit of zero or less, or a record with no sample at all, gives an empty line.
    if (chart.span <= 0 || chart.unitSeconds <= 0 || !record.lastTime()) {
        return {};
    }
    // The span in seconds: span 10 with unitSeconds 60 is 600 s.
    const std::chrono::duration<double> spanLength(static_cast<double>(chart.span) * chart.unitSeconds);
    const auto silence = std::chrono::seconds(STRIP_SILENCE_SECONDS);
    const auto floor = static_cast<float>(chart.floorDb);
    const auto xOf = [&](IconClock::time_point time) {
        const std::chrono::duration<double> age = now - time;
        // x is the span minus the age in units. With span 10 and 60 s units, a sample 120 s old
        // lands at 8, and `now` lands at 10.
        return static_cast<float>(chart.span - age.count() / chart.unitSeconds);
    };

    std::vector<StripLinePoint> newestFirst;
    // The present itself is a silence when the newest sample is old.
    IconClock::time_point later = now;
    record.visitNewestFirst([&](const StripSample& sample, IconClock::time_point time) {
        // A gap to this sample longer than the silence limit, measured from the later sample or
        // from `now`, adds two floor points at the gap's ends, pushed newest first.
        if (later - time > silence) {
            newestFirst.push_back({xOf(later), floor});
            newestFirst.push_back({xOf(time), floor});
        }
        // This test comes after the gap points, so a silence reaching back past the span still
        // floors the line. The first sample older than the span is not plotted.
        if (now - time > spanLength) {
            return false;
        }
        newestFirst.push_back({xOf(time), static_cast<float>(sample.signalDb)});
        later = time;
        return true;
    });

    std::vector<StripLinePoint> line(newestFirst.rbegin(), newestFirst.rend());
    // Thinning keeps the first and last points and needs at least those two, which any line over
    // 512 points has.
    return line.size() <= STRIP_LINE_POINTS ? line : thin(line, chart.span);
}

} // namespace core::network
