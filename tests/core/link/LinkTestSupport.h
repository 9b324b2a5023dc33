#pragma once
// Small steps every link test takes: filling a request, waiting for an outcome
// or a condition with a generous limit, and measuring the process's CPU time.
#include "core/link/CommMessage.h"
#include "core/link/CommSettings.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace linktest {

using namespace std::chrono_literals;

// Long enough for a loaded machine under a sanitizer; tests never wait this
// long unless the behaviour is wrong.
inline constexpr auto PATIENCE = 5000ms;

core::link::CommSettings settingsFor(const std::string& path);

// Copies a request (its last two bytes being CRC placeholders) and the
// expected reply length into a message.
void fillRequest(core::link::CommMessage& message, const std::vector<uint8_t>& request, int32_t replyLength);

template <class Condition> bool waitUntil(Condition condition, std::chrono::milliseconds limit = PATIENCE) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// Waits for the message's outcome; 0 if none came within PATIENCE.
int32_t waitForOutcome(const core::link::CommMessage& message);

// CPU time used by the whole process so far.
std::chrono::microseconds processCpuTime();

} // namespace linktest
