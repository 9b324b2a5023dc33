#pragma once
// The block a port shares with its link worker. Every field the two threads
// both touch is an atomic or guards itself (the queue, the wakeup); the line is
// used by the port only before the worker starts and after it has ended.
#include "core/link/CommQueue.h"
#include "core/link/CommWakeup.h"
#include "core/link/ExchangeEnded.h"
#include "core/link/SerialLine.h"

#include <atomic>
#include <cstdint>

namespace core::link {

inline constexpr int32_t WORKER_NOT_STARTED = -1;
inline constexpr int32_t WORKER_RUNNING = 8;
inline constexpr int32_t WORKER_IO_FAILED = 3;
inline constexpr int32_t WORKER_STOPPED = 4;

struct CommLinkState {
    SerialLine line;
    std::atomic<int32_t> stopRequest{0};
    std::atomic<int32_t> workerState{WORKER_NOT_STARTED};
    // errno of the last failed open, thread start, write or read.
    std::atomic<int32_t> lastError{0};
    CommQueue queue;
    // Queue levels found when the line's errors were last cleared.
    std::atomic<int32_t> lineInQueue{0};
    std::atomic<int32_t> lineOutQueue{0};
    // Write attempts since the port opened, and failed reads, short replies and
    // CRC errors: what the communication statistics show.
    std::atomic<uint32_t> totalMessages{0};
    std::atomic<uint32_t> totalErrors{0};
    CommWakeup wakeup;
    ExchangeEnded exchangeEnded;
};

} // namespace core::link
