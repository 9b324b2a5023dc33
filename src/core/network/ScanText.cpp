/*
 * Builds the lines of the scanner list for one address: a label with the address padded to three
 * columns and an optional name, and a failure line chosen from the exchange's status code.
 */
#include "core/network/ScanText.h"

#include "core/link/CommMessage.h"

#include <cstdio>

namespace core::network {

std::string scanLabel(int address, std::string_view knownName) {
    char number[16];
    // "%-3d" left-justifies to at least three columns, so 7 becomes "7  " and the labels line up;
    // 16 bytes hold any int.
    std::snprintf(number, sizeof number, "%-3d", address);
    std::string label = std::string("Address ") + number;
    if (!knownName.empty()) {
        label += " (";
        label += knownName;
        label += ")";
    }
    return label;
}

std::string scanFailureLine(std::string_view label, int32_t status) {
    std::string line(label);
    switch (status) {
    case core::link::COMM_SHORT_REPLY:
        return line + "  - Timeout, Not Responding ";
    case core::link::COMM_CRC_ERROR:
        return line + "  - CRC Error ";
    default:
        return line + "  - Comm Error ";
    }
}

} // namespace core::network
