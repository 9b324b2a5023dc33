#pragma once
// The firmware version is two digit bytes (major, minor). Comparisons are made
// on the digit characters, as the scanners' own tools always have.
#include <cstdint>
#include <string>

namespace core::protocol {

struct FirmwareVersion {
    uint8_t major = 0;
    uint8_t minor = 0;

    // "5.7": the digits joined by a full stop.
    std::string text() const;

    // True for X.Y or later: major above X, or equal to X with minor at least Y.
    bool atLeast(int requiredMajor, int requiredMinor) const;
};

} // namespace core::protocol
