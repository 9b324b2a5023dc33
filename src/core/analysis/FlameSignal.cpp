/*
 * Turns a ReadSignalData reply into plot points and axes for the flame signal window, with a
 * one-line readout taken from the same reply's status record. Points and text are independent and
 * may be built in either order.
 */
#include "core/analysis/FlameSignal.h"

#include "core/analysis/HistoryFormat.h"

namespace core::analysis {

PlotAxes flameSignalAxes(uint8_t hardware) {
    // The only axis value that varies: hardware below EXTENDED_HARDWARE gets a 5 V top, all other
    // hardware 3 V.
    const int top = hardware < protocol::EXTENDED_HARDWARE ? 5 : 3;
    return {"ms", "Volts", 500, 0, top, 0, 10, 12};
}

std::vector<PlotPoint> flameSignalPoints(const protocol::StatusWithData& data) {
    std::vector<PlotPoint> points;
    const auto samples = data.signalSamples();
    points.reserve(samples.size());
    // 0.001953125 is 1/512, so sample i lands at i × 1000 / 512 ms. Sample 256 would be at 500 ms.
    // A byte of 255 gives 5.0 V and 0 gives 0 V. An empty sample span gives an empty vector.
    for (std::size_t i = 0; i < samples.size(); ++i) {
        points.push_back({static_cast<float>(static_cast<double>(i) * 0.001953125 * 1000.0),
                          static_cast<float>(samples[i] * 5.0 / 255.0)});
    }
    return points;
}

std::string flameSignalText(const protocol::StatusWithData& data) {
    const protocol::StatusRecord status = data.status();
    // Raw readings are scaled into volts. A dcSignalRaw of 1023 reads "VDC =  5.00 VDC". The
    // trailing spaces are part of the fixed layout.
    return std::string(status.flameOn() ? "Flame On     " : "Flame Off     ") +
           historyFormat("FS = %5.2f VAC      ", status.acSignalRaw() * 15.43 / 32736.0) +
           historyFormat("VDC = %5.2f VDC     ", status.dcSignalRaw() / 204.6);
}

} // namespace core::analysis
