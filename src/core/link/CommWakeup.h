#pragma once
// Lets the link worker sleep while there is nothing to do. Owners notify after
// raising `pending` or `cancel`, and the port notifies its stop request; a
// notification that arrives while the worker is still looking at the queue is
// kept, so the worker's next wait returns at once instead of missing it.
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace core::link {

class CommWakeup {
public:
    void notify();

    // Returns when notified (consuming the notification) or at `deadline`.
    void waitUntil(std::chrono::steady_clock::time_point deadline);

private:
    std::mutex mutex_;
    std::condition_variable condition_;
    bool notified_ = false;
};

} // namespace core::link
