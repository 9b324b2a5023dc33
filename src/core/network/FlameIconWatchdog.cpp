/*
 * Tracks one outstanding exchange for an icon. arm() marks a request as sent, check() starts the
 * clock once the worker has taken it and then reports a time-out or a single exit question, and
 * disarm() ends the wait.
 */
#include "core/network/FlameIconWatchdog.h"

namespace core::network {

void FlameIconWatchdog::arm() {
    armed_ = true;
}

void FlameIconWatchdog::disarm() {
    armed_ = false;
    waiting_ = false;
    waitStart_ = {};
}

WatchdogVerdict FlameIconWatchdog::check(bool taken, IconClock::time_point now,
                                         const WatchdogLimits& limits) {
    if (!armed_) {
        return WatchdogVerdict::Idle;
    }
    if (!waiting_ && taken) {
        waiting_ = true;
        waitStart_ = now;
    }
    // disarm() leaves notified_ set and only keepRunning() clears it, so once the question has
    // been asked every later check reports Waiting and never asks again.
    if (!waiting_ || notified_) {
        return WatchdogVerdict::Waiting;
    }
    const auto waited = now - waitStart_;
    // The question limit is tested before the time-out. With 1500 and 5000 ms, a wait of 6 s gives
    // AskToExit and a wait of 2 s gives TimedOut.
    if (waited > limits.question) {
        notified_ = true;
        return WatchdogVerdict::AskToExit;
    }
    return waited > limits.timeOut ? WatchdogVerdict::TimedOut : WatchdogVerdict::Waiting;
}

void FlameIconWatchdog::keepRunning() {
    disarm();
    notified_ = false;
}

} // namespace core::network
