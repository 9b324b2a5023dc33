#pragma once
// The 256-byte identity and configuration page (the ReadIdentity reply, which
// is also the scanner's settings image). Here: who the scanner is. Its
// setpoint fields belong to the settings model.
#include "core/protocol/FirmwareVersion.h"
#include "core/protocol/RequestTable.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace core::protocol {

inline constexpr std::size_t IDENTITY_SERIAL = 67;
inline constexpr std::size_t IDENTITY_PRODUCT_CODE = 70;
inline constexpr std::size_t IDENTITY_BOARD_CODE = 71;
inline constexpr std::size_t IDENTITY_FIRMWARE_MAJOR = 232;
inline constexpr std::size_t IDENTITY_FIRMWARE_MINOR = 233;

struct IdentityPage {
    std::array<uint8_t, SETTINGS_IMAGE_SIZE> bytes{};

    // A page from exactly 256 bytes; anything else is not an identity page.
    static std::optional<IdentityPage> fromBytes(std::span<const uint8_t> data);

    uint8_t address() const { return bytes[0]; }

    std::span<const uint8_t, 3> serialBytes() const&;
    std::span<const uint8_t, 3> serialBytes() const&& = delete;
    // 0 means the serial number is not known.
    uint32_t serialNumber() const;
    // "%06X" of the packed digits.
    std::string serialText() const;

    // 1 to 4 from the serial number; "1", "2", "3", "3+"; "Talvo%s".
    int model() const;
    std::string modelText() const;
    std::string modelName() const;
    // "Talvo%s - %d" with the model text and the serial number.
    std::string iconTitle() const;

    // Models 1 to 3: "SB" when byte 70 has bit 0 or bit 2 set, else "MB".
    bool singleBurner() const { return (bytes[IDENTITY_PRODUCT_CODE] & 0x05) != 0; }
    std::string burnerType() const { return singleBurner() ? "SB" : "MB"; }

    // The product code as the program keeps it: bytes 70-71 (low byte first)
    // for model 3+, byte 70 alone for older models; "%04X" or "%02X".
    uint16_t productCode() const;
    std::string productCodeText() const;
    // Part number of the 16-bit code in bytes 70-71; empty when unknown.
    std::string partNumber() const;

    FirmwareVersion firmware() const;
};

} // namespace core::protocol
