#pragma once
// Set Scanner Address without its window: the serial number the operator
// typed, packed for the broadcast assignment, and the notices that report it.
#include "core/audit/ChangeRecord.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace core::network {

inline constexpr std::string_view ADDRESS_NOTICE_CAPTION = "Address Notice";
inline constexpr std::string_view ADDRESS_SERIAL_DIGITS = "Please enter all 6 serial numbers";
inline constexpr std::string_view ADDRESS_CONFIRM =
    "Do you want to set the address of the scanner serial number you selected?";

inline constexpr std::size_t SERIAL_DIGITS = 6;

// The three packed bytes (two digits each, most significant first) of a serial
// number typed as exactly six decimal digits; nullopt for anything else.
std::optional<std::array<uint8_t, 3>> packSerialDigits(std::string_view text);

// What the operator is told once the assignment of `serialText` to `address`
// has an outcome: done, a time-out, a CRC error, or any other failure.
std::string assignmentReport(int32_t status, std::string_view serialText, int address);

// Records the assignment of `address` to the scanner with `serialText` for
// the change record, `action` naming who sent it; confirmed when the scanner
// answered at its new address. The address it had before is not known.
void recordAssignment(const std::string& action, const std::string& port, std::string_view serialText, int address,
                      bool confirmed);

} // namespace core::network
