#pragma once
// The network window's strip chart: a plot over the whole window, under the
// scanner icons, with the configured display time along x and the flame
// signal from -42 to 12 dB up the side, on the network's background colour.
// It never takes the mouse, so clicks reach the window and its icons.
#include "core/network/StripChartLine.h"
#include "gui/widgets/Plot.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace gui::widgets {

class StripChart : public Plot {
    Q_OBJECT
public:
    // span: 1, 10, 30 or 60 units; unitName: "Seconds", "Minutes", "Hours" or "Days".
    StripChart(int span, const QString& unitName, const QColor& background, QWidget* parent = nullptr);

    // After the chart is configured again; the axes are redrawn at once.
    void setSpan(int span, const QString& unitName);

    // One strip icon's line, in its caption colour (0x00BBGGRR); a colour the
    // background would hide is drawn in the chart's ink instead. Series 0 to 9.
    void drawLine(int series, const std::vector<core::network::StripLinePoint>& line,
                  std::uint32_t colourRef);
    // Takes the lines of series `first` to 9 off the chart (their icons have gone).
    void eraseLinesFrom(int first);
};

} // namespace gui::widgets
