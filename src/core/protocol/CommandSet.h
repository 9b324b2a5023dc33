#pragma once
// The requests an owner (a scanner icon, a File Editor, the application's own
// message) sends to its scanner. The templates themselves are one read-only
// table; what an owner may change for good (the address-assignment sub-code)
// lives in its own CommandSet, and everything else that varies (file index,
// name, passcode) is an argument of the one request it goes into, so no owner's
// change can ever reach another owner's requests.
#include "core/protocol/RequestFrame.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace core::protocol {

inline constexpr std::size_t NAME_FIELD_SIZE = 128;

// Position of the write marker in a configuration page, and its value.
inline constexpr std::size_t CONFIG_PAGE_MARKER_OFFSET = 76;
inline constexpr uint8_t WRITE_MARKER = 0x0F;

// Hold ids of the passcode requests: the link serves only this id for the hold
// time after each of them, while the scanner restarts.
inline constexpr uint16_t HOLD_RESTORE_PASSCODE = 1;
inline constexpr uint16_t HOLD_SET_PASSCODE = 2;

enum class PasscodeSlot { Default, Active };

class CommandSet {
public:
    RequestFrame readStatus(uint8_t address) const;
    // file: 0 to 3 for A to D.
    RequestFrame readFile(uint8_t address, uint8_t file) const;
    RequestFrame readFileStatus(uint8_t address, uint8_t file) const;
    RequestFrame readSignalData(uint8_t address, uint8_t file) const;
    RequestFrame readFlickerData(uint8_t address) const;
    RequestFrame readName(uint8_t address) const;
    RequestFrame readBluetoothPasscode(uint8_t address, PasscodeSlot slot) const;
    RequestFrame readIdentity(uint8_t address) const;

    // Broadcast: the scanner with this serial number (BCD, most significant
    // byte first) takes `address`.
    RequestFrame assignAddress(std::span<const uint8_t, 3> packedSerial, uint8_t address) const;

    RequestFrame testCurrentOutput(uint8_t address, CurrentOutput output) const;

    // The name goes into a 128-byte field, zero-padded; a longer name is cut
    // at 128 bytes.
    RequestFrame writeName(uint8_t address, std::string_view name) const;

    // digitPairs: the six-digit passcode as three numbers 0 to 99, most
    // significant pair first. Neither request is answered.
    RequestFrame setBluetoothPasscode(uint8_t address, std::array<uint8_t, 3> digitPairs,
                                      uint16_t holdMs) const;
    RequestFrame restoreBluetoothPasscode(uint8_t address, uint16_t holdMs) const;

    // Writes back an active-file block as read by ReadFile and edited: header
    // a 43 01 f, with f the block's own file byte (3), then the block's bytes 4
    // to 25.
    RequestFrame writeFile(uint8_t address, std::span<const uint8_t, ACTIVE_FILE_BLOCK_SIZE> block) const;

    // Writes back a configuration page as read by ReadIdentity: header a 47 00,
    // byte 3 as read, the selector at bytes 4-5 (low byte first), the write
    // marker at byte 76, every other byte as given.
    RequestFrame writeConfigPage(uint8_t address, std::span<const uint8_t, SETTINGS_IMAGE_SIZE> page,
                                 uint16_t selector) const;

    // An icon added with the alternative-assignment flag sends its address
    // assignments with sub-code 0x08 instead of 0x09, from then on.
    void setAlternativeAssignment(bool alternative);
    bool alternativeAssignment() const { return assignSubCode_ == ASSIGN_ADDRESS_ALTERNATIVE; }

private:
    uint8_t assignSubCode_ = ASSIGN_ADDRESS;
};

} // namespace core::protocol
