#pragma once
// Finds the serial ports an adapter may be on, for the port choice and the
// automatic adapter search.
#include <filesystem>
#include <string>
#include <vector>

namespace core::link {

inline constexpr std::size_t SERIAL_PORT_LIST_LIMIT = 50;

struct SerialPortInfo {
    // What to open: a /dev/serial/by-id link (stable across re-plugging) or a
    // device node such as /dev/ttyUSB0.
    std::string path;
    // The device node `path` leads to.
    std::string device;
    // Of the USB device behind the port, empty when not known (not USB, or no sysfs).
    std::string manufacturer;
    std::string product;
    std::string serial;
};

// The by-id links first, then the other ttyUSB, ttyACM and ttyS nodes that no
// link leads to, each group in natural order ("ttyS2" before "ttyS10"), at
// most SERIAL_PORT_LIST_LIMIT entries. ttyS nodes that sysfs reports as having
// no UART behind them are left out. The roots are parameters so that a fake
// tree can stand in for the machine's.
std::vector<SerialPortInfo> listSerialPorts(const std::filesystem::path& devRoot = "/dev",
                                            const std::filesystem::path& sysRoot = "/sys");

} // namespace core::link
