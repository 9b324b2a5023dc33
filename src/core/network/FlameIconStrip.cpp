/*
 * Builds the strip icon's caption from the flame state and appends poll samples to a bounded
 * record. Each sample keeps a 16-bit gap to the sample before it. Silences too long for that field
 * are stored apart in longGaps_, keyed by the running sample number appended_, and
 * visitNewestFirst uses them to rebuild each sample's time.
 */
#include "core/network/FlameIconStrip.h"

#include <algorithm>
#include <cmath>

namespace core::network {

StripCaption stripCaption(FlameState state, const std::string& errorText) {
    switch (state) {
    case FlameState::On:
        return {" Flame On ", StripBackground::Red, 7};
    case FlameState::Off:
        return {"Flame Off", StripBackground::LightGrey, 10};
    case FlameState::CommError:
        return {"COMM ERROR", StripBackground::LightGrey, 0};
    case FlameState::CriticalFault:
        break;
    }
    // CriticalFault, and any value outside the enum, ends here.
    return {errorText.empty() ? " Fault " : errorText, StripBackground::LightGrey, 5};
}

void StripRecord::append(double signalDb, uint8_t flags, IconClock::time_point now) {
    StripSample sample;
    if (last_) {
        const auto interval = std::chrono::duration_cast<std::chrono::milliseconds>(now - *last_);
        const auto ms = interval.count();
        // 65536 ms does not fit in 16 bits, so such a gap is stored as 0 and its true length goes
        // into longGaps_ under the number this sample will get. A negative span also stores 0.
        sample.intervalMs = ms >= 0 && ms < 65536 ? static_cast<uint16_t>(ms) : 0;
        if (ms >= 65536) {
            longGaps_.push_back({appended_, interval});
        }
    } else {
        first_ = now;
    }
    last_ = now;
    // A non-finite reading becomes 0. Truncation goes toward zero (-3.7 becomes -3), and the clamp
    // keeps the result within int8_t.
    const double whole = std::trunc(std::isfinite(signalDb) ? signalDb : 0.0);
    sample.signalDb = static_cast<int8_t>(std::clamp(whole, -128.0, 127.0));
    sample.flags = flags;
    if (samples_.size() == STRIP_CAPACITY) {
        samples_.pop_front();
        // The gap before the oldest sample kept no longer matters.
        const std::uint64_t oldestKept = appended_ + 1 - STRIP_CAPACITY;
        while (!longGaps_.empty() && longGaps_.front().endingSample <= oldestKept) {
            longGaps_.pop_front();
        }
    }
    samples_.push_back(sample);
    ++appended_;
}

} // namespace core::network
