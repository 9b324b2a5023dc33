/*
 * Checks that TransmitSpacing keeps transmit beginnings at least the spacing apart when two
 * threads call begin at the same time. Each thread records the time begin returns, and, under a
 * shared mutex, the moment its callback ran.
 */
#include "core/link/TransmitSpacing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

using core::link::TransmitSpacing;
using namespace std::chrono_literals;

TEST(TransmitSpacing, BeginningsFromConcurrentPortsAreSpacedApart) {
    TransmitSpacing spacing(10ms);
    std::mutex mutex;
    std::vector<TransmitSpacing::Clock::time_point> started;
    std::vector<TransmitSpacing::Clock::time_point> noted;
    const auto port = [&] {
        for (int i = 0; i < 8; ++i) {
            const auto when = spacing.begin([&] {
                const std::lock_guard lock(mutex);
                started.push_back(TransmitSpacing::Clock::now());
            });
            const std::lock_guard lock(mutex);
            noted.push_back(when);
        }
    };
    std::thread first(port);
    std::thread second(port);
    first.join();
    second.join();

    // Sorting merges the two threads' interleaved times, so neighbours are consecutive beginnings
    // whichever thread made them.
    std::sort(noted.begin(), noted.end());
    // Two ports of eight beginnings each give 16 times.
    ASSERT_EQ(noted.size(), 16u);
    for (std::size_t i = 1; i < noted.size(); ++i) {
        EXPECT_GE(noted[i] - noted[i - 1], 10ms);
        // The line is switched to transmit only once the spacing has passed.
        EXPECT_GE(started[i] - noted[i - 1], 10ms);
    }
}
