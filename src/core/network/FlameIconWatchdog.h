#pragma once
// Notices an exchange that never ends: the link worker took the request but no
// outcome came back (a write that failed, an adapter that went away, a machine
// that slept). Armed when a request is sent; the clock starts once the worker
// has taken the request, so a long queue of other scanners does not count.
#include <chrono>

namespace core::network {

using IconClock = std::chrono::steady_clock;

struct WatchdogLimits {
    // After this long the icon shows its time-out state.
    std::chrono::milliseconds timeOut{1500};
    // After this long the operator is asked once whether to end the program.
    std::chrono::milliseconds question{5000};
};

enum class WatchdogVerdict {
    Idle,      // nothing outstanding
    Waiting,   // outstanding, within its time
    TimedOut,  // outstanding beyond the time-out: show the time-out state
    AskToExit, // beyond the question limit and not yet asked: ask now
};

class FlameIconWatchdog {
public:
    void arm();
    void disarm();
    bool armed() const { return armed_; }
    bool waiting() const { return waiting_; }
    bool notified() const { return notified_; }

    // One look before a request is started. `taken`: the worker has lowered the
    // message's `pending`. AskToExit marks the question as asked.
    WatchdogVerdict check(bool taken, IconClock::time_point now, const WatchdogLimits& limits);

    // The operator chose to keep the program running: start afresh.
    void keepRunning();

private:
    bool armed_ = false;
    bool waiting_ = false;
    bool notified_ = false;
    IconClock::time_point waitStart_{};
};

} // namespace core::network
