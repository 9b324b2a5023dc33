#pragma once
// Scanners need a pause between frames on the line. Every transmission of the
// program, on whichever port, begins at least the spacing after the previous
// one began; the lock is held across the wait so that two ports cannot both
// claim the same moment.
#include <chrono>
#include <mutex>
#include <optional>
#include <thread>

namespace core::link {

class TransmitSpacing {
public:
    using Clock = std::chrono::steady_clock;

    explicit TransmitSpacing(Clock::duration spacing) : spacing_(spacing) {}

    // Waits out the spacing, calls `start` (which raises RTS), and returns the
    // moment taken as this transmission's beginning.
    template <class Start> Clock::time_point begin(Start&& start) {
        const std::lock_guard lock(mutex_);
        if (last_) {
            std::this_thread::sleep_until(*last_ + spacing_);
        }
        start();
        last_ = Clock::now();
        return *last_;
    }

    // The one the link workers share.
    static TransmitSpacing& programWide();

private:
    std::mutex mutex_;
    const Clock::duration spacing_;
    std::optional<Clock::time_point> last_;
};

} // namespace core::link
