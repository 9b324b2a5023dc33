/*
 * Builds port settings for a device path, fills requests, waits for outcomes and reads process CPU
 * time.
 */
#include "LinkTestSupport.h"

#include <algorithm>
#include <ctime>

namespace linktest {

core::link::CommSettings settingsFor(const std::string& path) {
    core::link::CommSettings settings;
    settings.baudRate = 19200;
    settings.portNumber = 1;
    settings.portName = path;
    settings.readIntervalTimeout = 50;
    return settings;
}

// Copies only request.size() bytes; the rest of txBuffer keeps what it held.
void fillRequest(core::link::CommMessage& message, const std::vector<uint8_t>& request, int32_t replyLength) {
    std::copy(request.begin(), request.end(), message.txBuffer.begin());
    message.requestLength = static_cast<int32_t>(request.size());
    message.replyLength = replyLength;
}

int32_t waitForOutcome(const core::link::CommMessage& message) {
    int32_t status = 0;
    waitUntil([&] {
        // status stays 0 when waitUntil times out, so 0 reports no outcome within PATIENCE.
        status = message.status.load(std::memory_order_acquire);
        return status != 0;
    });
    return status;
}

std::chrono::microseconds processCpuTime() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    // Whole seconds plus the nanoseconds truncated to microseconds.
    return std::chrono::seconds(ts.tv_sec) +
           std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::nanoseconds(ts.tv_nsec));
}

} // namespace linktest
