#pragma once
// The record of what the simulator heard: one line per request frame, the
// monotonic clock in microseconds when its last byte arrived and the frame in
// hex ("123456789 01 41 00 00 51 CC"), flushed at once so that a reader sees
// each line as soon as the frame is in. The clock is the steady clock every
// process on the machine shares, so a test can compare it with its own.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <span>
#include <string>

namespace sim {

class Trace {
public:
    Trace() = default;
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;
    ~Trace();

    // Starts a new trace file (truncating it); an empty path stops tracing.
    // False when the file cannot be created.
    bool open(const std::string& path);
    void close();

    void record(std::chrono::steady_clock::time_point at, std::span<const uint8_t> frame);

    // "123456789 01 41 00 00 51 CC", without a line end.
    static std::string line(std::chrono::steady_clock::time_point at, std::span<const uint8_t> frame);

private:
    void closeLocked();

    std::mutex mutex_;
    std::FILE* file_ = nullptr;
};

} // namespace sim
