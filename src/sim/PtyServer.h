#pragma once
// Serves a Bus on a pseudo-terminal, on its own thread: reads what the client
// writes, cuts it into frames, lets the bus answer, spoils replies as the fault
// settings ask, and writes them back, at the real 19200-baud pace when wire
// timing is on. Half duplex like the line: while a paced reply goes out,
// nothing is read. Every member may be called from any thread.
#include "sim/Bus.h"
#include "sim/FaultInjector.h"
#include "sim/FrameAssembler.h"
#include "sim/Trace.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sim {

class PseudoTerminal;

// One byte on the wire: start bit, 8 data bits, stop bit at 19200 baud.
inline constexpr std::chrono::nanoseconds WIRE_BYTE_TIME{10'000'000'000 / 19200};
// The pause between the last request byte and the first reply byte.
inline constexpr std::chrono::milliseconds WIRE_TURNAROUND{5};

class PtyServer {
public:
    explicit PtyServer(Bus& bus);
    PtyServer(const PtyServer&) = delete;
    PtyServer& operator=(const PtyServer&) = delete;
    ~PtyServer();

    // Makes a new pseudo-terminal, links `linkPath` to it and starts serving.
    // False, with lastError(), when that fails or the server already runs.
    bool start(const std::string& linkPath);
    // Stops serving, closes the pseudo-terminal (a client's open descriptor
    // sees the device vanish: hang-up, reads at end of file, writes fail with
    // EIO) and removes the link. Harmless when not running.
    void stop();
    bool running() const;

    // The adapter pulled out and put back: stop(), and start() on the last
    // link path with a new pseudo-terminal.
    void unplug() { stop(); }
    bool replug();

    std::string linkPath() const;
    // The slave device behind the link ("/dev/pts/N"); empty when stopped.
    std::string devicePath() const;
    std::string lastError() const;

    void setWireTiming(bool on) { wireTiming_ = on; }
    bool wireTiming() const { return wireTiming_; }
    // Restarts the reply count of the injections.
    void setFaults(const FaultSettings& settings);
    FaultSettings faults() const;
    // Starts a trace file (empty path: no trace). False when it cannot be made.
    bool setTrace(const std::string& path) { return trace_.open(path); }

private:
    struct PendingReply {
        Clock::time_point due;
        Frame bytes;
    };

    bool startLocked(const std::string& linkPath);
    void serve(PseudoTerminal& terminal, int wakeFd);
    void receive(int masterFd, FrameAssembler& assembler, std::vector<PendingReply>& outgoing);
    void transmit(int masterFd, const Frame& bytes);

    Bus& bus_;
    Trace trace_;
    std::atomic<bool> wireTiming_{false};
    std::atomic<bool> stopping_{false};

    // Serialises start, stop and replug; the serving thread never takes it.
    std::mutex lifecycleMutex_;
    // Guards what both the serving thread and the callers touch.
    mutable std::mutex mutex_;
    FaultInjector injector_;
    std::unique_ptr<PseudoTerminal> terminal_;
    std::string linkPath_;
    std::string lastError_;
    int wakePipe_[2] = {-1, -1};
    std::thread thread_;
};

} // namespace sim
