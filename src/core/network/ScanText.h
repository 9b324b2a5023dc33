#pragma once
// The lines Find Connected Scanners writes into its list, except what a found
// scanner's identity adds (ScanIdentity).
#include <cstdint>
#include <string>
#include <string_view>

namespace core::network {

inline constexpr std::string_view SCAN_THOROUGH_STARTED = "--- Thorough Scan Started ---";
inline constexpr std::string_view SCAN_QUICK_STARTED = "--- Quick Scan Started ---";
inline constexpr std::string_view SCAN_COMPLETED = "--- Scan Completed ---";
inline constexpr std::string_view SCAN_STOPPED = "--- Scan Stopped ---";

// "Address %-3d (%s)" with the name an open network gives the address, or
// "Address %-3d" when none does.
std::string scanLabel(int address, std::string_view knownName);

// The line of an address whose status request did not come back done: a short
// reply is a time-out, a bad CRC says so, anything else (a failed read, no
// outcome at all) is a communication error.
std::string scanFailureLine(std::string_view label, int32_t status);

} // namespace core::network
