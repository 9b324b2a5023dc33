/*
 * The waiter consumes a flag set under the mutex, so a notify sent before the wait makes the next
 * wait return at once.
 */
#include "core/link/CommWakeup.h"

namespace core::link {

void CommWakeup::notify() {
    {
        const std::lock_guard lock(mutex_);
        notified_ = true;
    }
    condition_.notify_one();
}

void CommWakeup::waitUntil(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock lock(mutex_);
    condition_.wait_until(lock, deadline, [this] { return notified_; });
    // Cleared even after a timeout.
    notified_ = false;
}

} // namespace core::link
