#pragma once
// The strip icon: its one-line caption and the samples it collects for the
// network window's strip chart.
#include "core/network/FlameIconState.h"
#include "core/network/FlameIconWatchdog.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

namespace core::network {

enum class StripBackground { Red, LightGrey };

// The text, its background (red 255,0,0 or light grey 195,195,195) and its left
// edge in pixels. An empty text draws nothing.
struct StripCaption {
    std::string text;
    StripBackground background = StripBackground::LightGrey;
    int x = 0;

    bool operator==(const StripCaption&) const = default;
};

// Flame on: " Flame On " on red; flame off: "Flame Off"; no communication:
// "COMM ERROR"; otherwise the error text, or " Fault " for a critical fault
// that has no error text, so that a faulted scanner never shows a blank strip.
StripCaption stripCaption(FlameState state, const std::string& errorText);

struct StripSample {
    // Milliseconds since the sample before; 0 for the first and for gaps of
    // 65536 ms or more.
    uint16_t intervalMs = 0;
    // The flicker signal in dB, cut to a whole number.
    int8_t signalDb = 0;
    // Status byte 10 (flame and logic flags).
    uint8_t flags = 0;

    bool operator==(const StripSample&) const = default;
};

// At most STRIP_CAPACITY samples: once full, the oldest sample makes room for
// the newest, so a strip chart left running for days keeps showing the present.
class StripRecord {
public:
    static constexpr std::size_t STRIP_CAPACITY = 100000;

    void append(double signalDb, uint8_t flags, IconClock::time_point now);

    const std::deque<StripSample>& samples() const { return samples_; }
    std::size_t count() const { return samples_.size(); }
    // When the record took its first sample, and its latest.
    std::optional<IconClock::time_point> firstTime() const { return first_; }
    std::optional<IconClock::time_point> lastTime() const { return last_; }

    // Calls visit(sample, time) from the newest sample back to the oldest, each
    // with the time it was taken, until visit returns false.
    template <typename Visit> void visitNewestFirst(Visit visit) const;

private:
    // A silence too long for a sample's 16-bit interval, and the sample (by
    // its number since the record began) that ended it.
    struct LongGap {
        std::uint64_t endingSample = 0;
        std::chrono::milliseconds length{0};
    };

    std::deque<StripSample> samples_;
    // The samples' interval field reads 0 for these; without their true
    // lengths every sample before a communication loss would be placed too late.
    std::deque<LongGap> longGaps_;
    std::uint64_t appended_ = 0;
    std::optional<IconClock::time_point> first_;
    std::optional<IconClock::time_point> last_;
};

template <typename Visit> void StripRecord::visitNewestFirst(Visit visit) const {
    if (!last_) {
        return;
    }
    IconClock::time_point time = *last_;
    auto gap = longGaps_.rbegin();
    std::uint64_t number = appended_;
    for (auto sample = samples_.rbegin(); sample != samples_.rend(); ++sample) {
        --number;
        if (!visit(*sample, time)) {
            return;
        }
        if (gap != longGaps_.rend() && gap->endingSample == number) {
            time -= gap->length;
            ++gap;
        } else {
            time -= std::chrono::milliseconds(sample->intervalMs);
        }
    }
}

} // namespace core::network
