/*
 * Turns axis bounds and a pixel area into evenly spaced tick marks, each with its value and
 * optional label. Both axes clamp the division count, split the pixel span by it and emit
 * divisions + 1 ticks from the low end to the high end, formatting labels through snprintf into a
 * fixed buffer.
 */
#include "core/analysis/PlotTicks.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace core::analysis {

namespace {

// The flame signal plot runs to 500 ms and shows volts, which need decimals.
constexpr int FLAME_SIGNAL_X_MAX = 500;

int divisionsOf(int divisions) {
    return std::clamp(divisions, 1, PLOT_MAX_DIVISIONS);
}

// The difference is taken in double, so extreme int bounds cannot overflow before the conversion
// to float.
float rangeOf(int high, int low) {
    return static_cast<float>(static_cast<double>(high) - static_cast<double>(low));
}

std::string formatted(const char* format, float value) {
    // Wide enough for any float in these formats.
    std::array<char, 64> text{};
    std::snprintf(text.data(), text.size(), format, static_cast<double>(value));
    return text.data();
}

} // namespace

std::vector<PlotTick> yTicks(const PlotAxes& axes, const PlotArea& area) {
    const int divisions = divisionsOf(axes.yDivisions);
    const char* format = axes.xMax == FLAME_SIGNAL_X_MAX ? "%5.2f" : "%5.0f";
    const float step = rangeOf(axes.yMax, axes.yMin) / static_cast<float>(divisions);
    const int height = area.bottom - area.top;
    std::vector<PlotTick> ticks;
    float value = static_cast<float>(axes.yMin);
    for (int j = 0; j <= divisions; ++j) {
        // Positions come from the tick index, not from adding steps: a 200-pixel height in 4
        // divisions gives offsets 0, 50, 100, 150 and 200 above the bottom.
        const int y = area.bottom - tickRound(static_cast<double>(j) * height / divisions);
        ticks.push_back(PlotTick{y, value, formatted(format, value)});
        value += step;
    }
    return ticks;
}

std::vector<PlotTick> xTicks(const PlotAxes& axes, const PlotArea& area) {
    const int divisions = divisionsOf(axes.xDivisions);
    const float range = rangeOf(axes.xMax, axes.xMin);
    const int width = area.right - area.left;
    std::vector<PlotTick> ticks;
    for (int i = 0; i <= divisions; ++i) {
        const float value =
            static_cast<float>(axes.xMin) + static_cast<float>(i) * range / static_cast<float>(divisions);
        const int x = area.left + tickRound(static_cast<double>(i) * width / divisions);
        std::optional<std::string> label;
        // With 5 divisions, ticks 0, 2 and 4 get labels and the last tick, at x max, gets none.
        if (i % 2 == 0) {
            label = formatted("%-5.0f", value);
        }
        ticks.push_back(PlotTick{x, value, std::move(label)});
    }
    return ticks;
}

} // namespace core::analysis
