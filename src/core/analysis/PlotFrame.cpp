/*
 * Lays out a plot frame from its axes and plotArea's area. The two axes start at the area's
 * bottom-left corner and overhang by 5 pixels. Each y tick and each x tick then adds a 5-pixel
 * mark pointing away from the plot, plus its number. The labels sit at fixed offsets from the
 * client edges.
 */
#include "core/analysis/PlotFrame.h"

#include "core/analysis/PlotTicks.h"

namespace core::analysis {

namespace {

constexpr int TICK_LENGTH = 5;
// The axes run a little past the plot area, like arrows without heads.
constexpr int AXIS_OVERHANG = 5;

// Cut at PLOT_LABEL_MAX bytes without splitting a UTF-8 sequence.
std::string labelText(const std::string& label) {
    if (label.size() <= PLOT_LABEL_MAX) {
        return label;
    }
    std::size_t end = PLOT_LABEL_MAX;
    // Steps back over UTF-8 continuation bytes (10xxxxxx) until end sits on a lead byte, so a
    // character that only partly fits is dropped whole. For example, a two-byte character at bytes
    // 30 and 31 cuts the text at 30.
    while (end > 0 && (static_cast<unsigned char>(label[end]) & 0xC0U) == 0x80U) {
        --end;
    }
    return label.substr(0, end);
}

} // namespace

PlotFrame layoutPlotFrame(const PlotAxes& axes, int clientWidth, int clientHeight, bool roomBelow) {
    PlotFrame frame;
    const PlotArea area = plotArea(clientWidth, clientHeight, roomBelow);
    frame.area = area;
    const DevicePoint origin{area.left, area.bottom};
    frame.lines.push_back({origin, {area.left, area.top - AXIS_OVERHANG}});
    frame.lines.push_back({origin, {area.right + AXIS_OVERHANG, area.bottom}});
    frame.texts.push_back({{5, 8}, labelText(axes.yLabel)});
    frame.texts.push_back({{area.right + 15, area.clientHeight - 50}, labelText(axes.xLabel)});
    for (const PlotTick& tick : yTicks(axes, area)) {
        frame.lines.push_back({{area.left, tick.position}, {area.left - TICK_LENGTH, tick.position}});
        frame.texts.push_back({{5, tick.position - 8}, *tick.label});
    }
    // An x tick without a label gets only its mark, unlike y ticks, whose numbers are all drawn.
    for (const PlotTick& tick : xTicks(axes, area)) {
        frame.lines.push_back({{tick.position, area.bottom}, {tick.position, area.bottom + TICK_LENGTH}});
        if (tick.label) {
            frame.texts.push_back({{tick.position - 10, area.clientHeight - 25}, *tick.label});
        }
    }
    return frame;
}

} // namespace core::analysis
