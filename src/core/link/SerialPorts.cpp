/*
 * Builds the list of serial ports an adapter may be on by reading the device and sysfs trees. The
 * /dev/serial/by-id links are gathered first and sorted. Their target nodes then form a set that
 * the scan of the device directory checks, so that a node already reached through a link is not
 * listed twice. The joined list is cut to SERIAL_PORT_LIST_LIMIT before sysfs is asked for USB
 * descriptions, so those reads happen only for entries that are kept.
 */
#include "core/link/SerialPorts.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>
#include <system_error>

namespace core::link {

namespace fs = std::filesystem;

namespace {

// Returns an empty string when the file cannot be opened, because getline then leaves the fresh
// string untouched.
std::string firstLine(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    // Trailing blanks, '\r' and '\n' are cut so that sysfs values and the "0" type compare
    // exactly.
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back())) != 0) {
        line.pop_back();
    }
    return line;
}

// sysfs: /sys/class/tty/<name>/device leads into the device tree; the USB
// device (the directory with idVendor) is that node or one of its parents.
void describeUsb(const fs::path& sysRoot, SerialPortInfo& info) {
    std::error_code ec;
    const std::string name = fs::path(info.device).filename().string();
    // The canonical path lands inside the device tree, where the USB device is an ancestor; a
    // missing node (no sysfs, not a tty) leaves the info empty.
    fs::path node = fs::canonical(sysRoot / "class" / "tty" / name / "device", ec);
    if (ec) {
        return;
    }
    // The root is made canonical too, so the loop's comparison with the canonical node can match.
    const fs::path root = fs::canonical(sysRoot, ec);
    if (ec) {
        return;
    }
    // The walk stops at the sysfs root or at the filesystem root ("/" has no relative path),
    // whichever comes first.
    for (; node != root && node.has_relative_path(); node = node.parent_path()) {
        if (fs::exists(node / "idVendor", ec)) {
            info.manufacturer = firstLine(node / "manufacturer");
            info.product = firstLine(node / "product");
            info.serial = firstLine(node / "serial");
            return;
        }
    }
}

// A ttyS node exists for every possible UART; sysfs type 0 means none is fitted.
bool uartFitted(const fs::path& sysRoot, const std::string& name) {
    const fs::path typeFile = sysRoot / "class" / "tty" / name / "type";
    std::error_code ec;
    if (!fs::exists(typeFile, ec)) {
        // Without a type file nothing says the UART is missing, so the node is kept.
        return true;
    }
    return firstLine(typeFile) != "0";
}

bool isCandidate(const std::string& name) {
    for (const char* prefix : {"ttyUSB", "ttyACM", "ttyS"}) {
        const std::string p(prefix);
        // At least one character must follow the prefix and all of them must be digits: "ttyUSB0"
        // passes, while "ttyS" and "ttySA0" do not.
        if (name.size() > p.size() && name.compare(0, p.size(), p) == 0 &&
            std::all_of(name.begin() + static_cast<std::ptrdiff_t>(p.size()), name.end(),
                        [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; })) {
            return true;
        }
    }
    return false;
}

std::vector<SerialPortInfo> byIdPorts(const fs::path& devRoot) {
    std::vector<SerialPortInfo> ports;
    const fs::path dir = devRoot / "serial" / "by-id";
    std::error_code ec;
    // A missing by-id directory sets ec in the constructor, and the loop yields nothing.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path link = it->path();
        fs::path target = fs::read_symlink(link, ec);
        if (ec) {
            // ec is cleared so that the loop condition, which checks it, does not end the scan
            // over one bad entry.
            ec.clear();
            continue;
        }
        if (target.is_relative()) {
            // Relative link targets are resolved against the link's own directory: "../../ttyUSB0"
            // becomes /dev/serial/by-id/../../ttyUSB0.
            target = dir / target;
        }
        // Normalising turns that into /dev/ttyUSB0, the same string devicePorts builds, so the two
        // lists can be matched for duplicates.
        target = target.lexically_normal();
        if (!fs::exists(target, ec)) {
            // A link left behind by a removed adapter.
            ec.clear();
            continue;
        }
        ports.push_back(SerialPortInfo{link.string(), target.string(), {}, {}, {}});
    }
    return ports;
}

std::vector<SerialPortInfo> devicePorts(const fs::path& devRoot, const fs::path& sysRoot,
                                        const std::set<std::string>& alreadyListed) {
    std::vector<SerialPortInfo> ports;
    std::error_code ec;
    for (fs::directory_iterator it(devRoot, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const std::string device = it->path().lexically_normal().string();
        // Both the name filter and the duplicate check against by-id targets use the normalised
        // node path.
        if (!isCandidate(name) || alreadyListed.count(device) != 0) {
            continue;
        }
        // Only ttyS nodes get the sysfs type check; USB and ACM nodes exist only while their
        // device does.
        if (name.compare(0, 4, "ttyS") == 0 && !uartFitted(sysRoot, name)) {
            continue;
        }
        ports.push_back(SerialPortInfo{device, device, {}, {}, {}});
    }
    return ports;
}

// Orders names with embedded numbers by the numbers' values: ttyS2 before ttyS10.
bool naturalLess(const std::string& a, const std::string& b) {
    std::size_t i = 0;
    std::size_t j = 0;
    const auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    while (i < a.size() && j < b.size()) {
        if (digit(a[i]) && digit(b[j])) {
            std::size_t ei = i;
            std::size_t ej = j;
            while (ei < a.size() && digit(a[ei])) {
                ++ei;
            }
            while (ej < b.size() && digit(b[ej])) {
                ++ej;
            }
            std::size_t si = i;
            std::size_t sj = j;
            // Leading zeros are skipped but the last digit is kept, so "007" compares as "7" and
            // "000" as "0".
            while (si + 1 < ei && a[si] == '0') {
                ++si;
            }
            while (sj + 1 < ej && b[sj] == '0') {
                ++sj;
            }
            const std::string_view na(a.data() + si, ei - si);
            const std::string_view nb(b.data() + sj, ej - sj);
            // Without leading zeros, more digits means a larger number: for "ttyS2" against
            // "ttyS10", "2" has one digit and "10" has two, so true.
            if (na.size() != nb.size()) {
                return na.size() < nb.size();
            }
            if (na != nb) {
                // With equal lengths, the digit strings compare like the numbers. Equal numbers
                // (such as "01" and "1") fall through and comparison goes on after them.
                return na < nb;
            }
            i = ei;
            j = ej;
        } else {
            if (a[i] != b[j]) {
                return a[i] < b[j];
            }
            ++i;
            ++j;
        }
    }
    // After a common start, the name with less left comes first. When both are used up the result
    // is false, which keeps the order strict.
    return a.size() - i < b.size() - j;
}

void sortNaturally(std::vector<SerialPortInfo>& ports) {
    std::sort(ports.begin(), ports.end(),
              [](const SerialPortInfo& a, const SerialPortInfo& b) { return naturalLess(a.path, b.path); });
}

} // namespace

std::vector<SerialPortInfo> listSerialPorts(const fs::path& devRoot, const fs::path& sysRoot) {
    std::vector<SerialPortInfo> ports = byIdPorts(devRoot);
    sortNaturally(ports);
    std::set<std::string> listed;
    for (const SerialPortInfo& port : ports) {
        listed.insert(port.device);
    }
    std::vector<SerialPortInfo> others = devicePorts(devRoot, sysRoot, listed);
    sortNaturally(others);
    ports.insert(ports.end(), others.begin(), others.end());
    if (ports.size() > SERIAL_PORT_LIST_LIMIT) {
        // The by-id entries come first, so the cut drops plain device nodes before any link.
        ports.resize(SERIAL_PORT_LIST_LIMIT);
    }
    for (SerialPortInfo& port : ports) {
        // The USB strings are looked up by the node's name, so a by-id link gets the description
        // of the device it leads to.
        describeUsb(sysRoot, port);
    }
    return ports;
}

} // namespace core::link
