#pragma once
// What Find Connected Scanners makes of a found scanner: its serial number and
// model from the identity page, and the name a model 3+ scanner carries. The
// search keeps its own burner-type rule (byte 70 equal to 1 means SB), which
// differs from the identity page's general one.
#include "core/protocol/RequestTable.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace core::network {

// From this serial number on a scanner is a model 3+, which carries a name.
inline constexpr uint32_t SCAN_NAMED_SERIAL = 700000;

struct ScanIdentity {
    // The decimal reading of the six serial-number digits; 0 when not known.
    uint32_t serialNumber = 0;
    // "    SN = %06X" followed by the model text.
    std::string text;

    bool carriesName() const { return serialNumber >= SCAN_NAMED_SERIAL; }
};

ScanIdentity scanIdentity(std::span<const uint8_t, core::protocol::SETTINGS_IMAGE_SIZE> page);

// The name in a ReadName reply of `received` bytes from `address`, as
// core::protocol::deviceNameFromReply reads it (empty for a scanner that has
// none); nullopt when the reply is not accepted (not done, another address, or
// not exactly a whole reply).
std::optional<std::string> scanName(int32_t status, std::span<const uint8_t> received, uint8_t address);

// " - (Unnamed)" for an empty name, else " - " and the name.
std::string scanNameSuffix(std::string_view name);

} // namespace core::network
