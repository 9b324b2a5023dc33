#pragma once
// SIGINT and SIGTERM as a readable pipe: the handler only writes one byte,
// and the loop that waits on the pipe (poll, or an event loop watching
// fd()) finishes its work in peace. While an object lives the two signals
// end nothing by themselves; afterwards they are back to what they were.
#include <chrono>
#include <csignal>

namespace core::io {

class StopSignals {
public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // False when the pipe or the handlers could not be set up.
    bool ready() const { return m_ready; }

    // Waits at most `limit` (sleeping, not spinning) and tells whether a stop
    // was asked for, now or before.
    bool waitForStop(std::chrono::milliseconds limit);

    // The pipe's end that becomes readable on a stop, for an event loop to
    // watch; waitForStop(0) then takes the stop.
    int fd() const;

private:
    bool m_ready = false;
    bool m_stopped = false;
    struct sigaction m_oldInt {};
    struct sigaction m_oldTerm {};
};

} // namespace core::io
