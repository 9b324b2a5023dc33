#include "core/analysis/PlotScale.h"

#include <cmath>

namespace core::analysis {

namespace {

// An empty range (a strip chart not yet given its span) would divide by zero;
// it is scaled as a range of one instead.
float rangeOrOne(int high, int low) {
    const double range = static_cast<double>(high) - static_cast<double>(low);
    return range == 0.0 ? 1.0F : static_cast<float>(range);
}

// Limits before truncating, so that far-off values and NaN never reach the
// integer conversion; for whole-number limits the pixel is the same as
// truncating first and limiting after.
int limitAndTruncate(float value, int low, int high) {
    if (!(value >= static_cast<float>(low))) {
        return low;
    }
    if (value > static_cast<float>(high)) {
        return high;
    }
    return static_cast<int>(value);
}

} // namespace

PlotArea plotArea(int clientWidth, int clientHeight, bool roomBelow) {
    const int height = roomBelow ? clientHeight - PLOT_ROOM_BELOW : clientHeight;
    return PlotArea{.left = static_cast<int>(0.1 * clientWidth),
                    .right = static_cast<int>(0.9 * clientWidth),
                    .top = static_cast<int>(0.1 * height),
                    .bottom = static_cast<int>(0.9 * height),
                    .clientHeight = height};
}

int tickRound(double value) {
    // A negative value is never more than 0.5 above its truncation, so only
    // positive values round up.
    const double whole = std::trunc(value);
    const int result = static_cast<int>(whole);
    return value - whole > 0.5 ? result + 1 : result;
}

PlotScale::PlotScale(const PlotArea& area, const PlotAxes& axes)
    : area_(area), sx_(static_cast<float>(area.right - area.left) / rangeOrOne(axes.xMax, axes.xMin)),
      ox_(static_cast<float>(area.right) - static_cast<float>(axes.xMax) * sx_),
      sy_(static_cast<float>(area.top - area.bottom) / rangeOrOne(axes.yMax, axes.yMin)),
      oy_(static_cast<float>(area.top) - static_cast<float>(axes.yMax) * sy_) {}

DevicePoint PlotScale::toDevice(PlotPoint value) const {
    return DevicePoint{limitAndTruncate(value.x * sx_ + ox_, area_.left + 1, area_.right + 2),
                       limitAndTruncate(value.y * sy_ + oy_, area_.top - 2, area_.bottom - 2)};
}

} // namespace core::analysis
