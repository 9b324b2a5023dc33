#pragma once
// How long one exchange holds the line as the worker spaces it: the RS-485
// driver's direction switch before the request, after it and before the reply,
// the bytes themselves, and the pause after the exchange.
#include <chrono>

namespace core::link {

// The RS-485 driver needs time to switch direction on both sides of a frame.
inline constexpr std::chrono::milliseconds DIRECTION_SWITCH{2};
inline constexpr std::chrono::milliseconds AFTER_EXCHANGE{10};
// One byte on the wire: start bit, 8 data bits, stop bit.
inline constexpr int BITS_PER_BYTE = 10;

// In milliseconds, for a request and a reply of these lengths at `baudRate`.
constexpr double exchangeLineMs(int requestBytes, int replyBytes, int baudRate) {
    const double byteMs = static_cast<double>(BITS_PER_BYTE) * 1000.0 / baudRate;
    const auto switchMs = static_cast<double>(DIRECTION_SWITCH.count());
    return switchMs + requestBytes * byteMs + switchMs + switchMs + replyBytes * byteMs +
           static_cast<double>(AFTER_EXCHANGE.count());
}

} // namespace core::link
