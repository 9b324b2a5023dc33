/*
 * Keeps one replaceable polyline per series slot and hands back the visible ones for repainting.
 * draw replaces a slot's points and stamps it from a rising counter, erase trims or clears the
 * leading points, and inDrawingOrder sorts the slots that have a line by that stamp so the latest
 * draw is painted last.
 */
#include "core/analysis/PlotSeriesStore.h"

#include <algorithm>

namespace core::analysis {

namespace {
bool validIndex(int index) {
    return index >= 0 && index < PLOT_SERIES_COUNT;
}
} // namespace

bool PlotSeriesStore::draw(int index, std::span<const PlotPoint> points, std::uint32_t colour, PlotPen pen) {
    if (!validIndex(index)) {
        return false;
    }
    PlotSeries& series = series_[static_cast<std::size_t>(index)];
    // Points past the limit are dropped rather than refused: 600 points keep the first 512.
    const std::size_t kept = std::min(points.size(), PLOT_SERIES_POINTS);
    series.points.assign(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(kept));
    series.colour = colour;
    series.pen = pen;
    series.drawnAt = ++draws_;
    return true;
}

bool PlotSeriesStore::erase(int index, int count) {
    if (!validIndex(index)) {
        return false;
    }
    std::vector<PlotPoint>& points = series_[static_cast<std::size_t>(index)].points;
    if (count < 2) {
        return true;
    }
    const auto covered = static_cast<std::size_t>(count);
    if (covered >= points.size()) {
        points.clear();
    } else {
        // Removing count - 1 points makes point count - 1 the new start: count 3 on 10 points
        // removes 2 and keeps 8.
        points.erase(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(covered - 1));
    }
    return true;
}

std::vector<const PlotSeries*> PlotSeriesStore::inDrawingOrder() const {
    std::vector<const PlotSeries*> shown;
    for (const PlotSeries& series : series_) {
        if (series.points.size() >= 2) {
            shown.push_back(&series);
        }
    }
    std::sort(shown.begin(), shown.end(),
              [](const PlotSeries* a, const PlotSeries* b) { return a->drawnAt < b->drawnAt; });
    return shown;
}

} // namespace core::analysis
