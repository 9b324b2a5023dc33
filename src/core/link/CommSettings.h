#pragma once
#include <cstdint>
#include <string>

namespace core::link {

// What the application hands to a port when it opens one; the port keeps a copy.
struct CommSettings {
    int16_t baudRate = 19200;
    // The number the operator knows the port by; the port itself does not use it.
    int16_t portNumber = 0;
    // The device path, for example "/dev/ttyUSB0" or a /dev/serial/by-id link.
    std::string portName;
    // Longest gap allowed between two bytes of a reply, in milliseconds.
    uint32_t readIntervalTimeout = 50;
};

} // namespace core::link
