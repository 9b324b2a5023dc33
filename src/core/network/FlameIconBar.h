#pragma once
// The bar icon's gauge: the flicker signal and the threshold as whole percents
// of a bar that runs from the icon's lower scale end up to +12 dB.
#include "core/protocol/StatusRecord.h"

#include <string>

namespace core::network {

// Rounds half away from zero. A fraction above 0.49999 counts as a half, so a
// value that floating point leaves a hair below .5 still rounds up.
int roundHalfAwayFromZero(double value);

// Where `db` lands on a bar from `lowerEndDb` to +12 dB, 0 to 100.
int barPercent(double db, int lowerEndDb);

struct BarReading {
    double signalDb = 0.0;
    int length = 0;
    int thresholdMark = 0;

    bool operator==(const BarReading&) const = default;
};

// The flicker signal (bytes 4-5 / 420) and the threshold (code - 232) x 0.25
// of a status record on a bar with this lower end.
BarReading barReading(const core::protocol::StatusRecord& status, int lowerEndDb);

// The signal as the bar icon writes it beside the bar: "%6.2f".
std::string signalValueText(double db);

} // namespace core::network
