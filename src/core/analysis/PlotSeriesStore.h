#pragma once
// The lines a plot shows. An owner redraws a series several times a second
// by erasing it and drawing it anew; the window repaints from what is kept
// here, so the picture is what drawing over the screen would leave: the last
// drawn line of each series, the latest on top, and an erased line gone
// (or, when only its first points were erased, the rest of it still there).
#include "core/analysis/PlotScale.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace core::analysis {

inline constexpr int PLOT_SERIES_COUNT = 10;
// A series keeps and draws at most this many points.
inline constexpr std::size_t PLOT_SERIES_POINTS = 512;

enum class PlotPen { Solid = 0, Dash = 1, Dot = 2 };

struct PlotSeries {
    std::vector<PlotPoint> points; // what is on screen, in data units
    std::uint32_t colour = 0;      // 0x00BBGGRR
    PlotPen pen = PlotPen::Solid;
    std::uint64_t drawnAt = 0; // later draws lie on top of earlier ones
};

class PlotSeriesStore {
public:
    // A polyline through the points (the first PLOT_SERIES_POINTS of them)
    // replaces what the series showed and lies on top of every other series.
    // False, and nothing changes, for an index outside 0 .. 9.
    bool draw(int index, std::span<const PlotPoint> points, std::uint32_t colour, PlotPen pen);

    // Overdraws the polyline through the first `count` points of the series
    // with the background: all of it when count reaches its last point; with
    // fewer the line from point count - 1 on stays; one point or none covers
    // nothing. False for an index outside 0 .. 9.
    bool erase(int index, int count);

    const PlotSeries& series(int index) const { return series_.at(static_cast<std::size_t>(index)); }

    // The series with a line to show (two points or more), earliest drawn first.
    std::vector<const PlotSeries*> inDrawingOrder() const;

private:
    std::array<PlotSeries, PLOT_SERIES_COUNT> series_{};
    std::uint64_t draws_ = 0;
};

} // namespace core::analysis
