#pragma once
// What a scanner says about its name and its Bluetooth passcodes, read from
// the replies of ReadName, WriteName and ReadBluetoothPasscode. The replies are
// outside bytes: a length other than the request's is refused, never indexed.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace core::protocol {

// ReadName and WriteName replies are 133 bytes; nullopt for any other length.
// The name: bytes from reply byte 3 up to the first zero byte, at most up to
// byte 130 (byte 131 is treated as the end). A name made only of bytes 0x01,
// or only of bytes 0xFF, counts as empty. Bytes are 8-bit text, carried as they are.
std::optional<std::string> deviceNameFromReply(std::span<const uint8_t> reply);

// The part of a device name that the 128-byte field of WriteName carries: a
// longer name is cut after the last character that fits whole, so that the
// echo reads back as text that was typed.
std::string_view deviceNameField(std::string_view name);

// ReadBluetoothPasscode replies are 8 bytes; nullopt for another length or when
// any of bytes 3, 4, 5 is 100 or more (invalid). Else byte3*10000 + byte4*100 + byte5.
std::optional<uint32_t> passcodeFromReply(std::span<const uint8_t> reply);

// "%06u"
std::string passcodeText(uint32_t passcode);

// A six-character text of digits as three pairs (each 0..99, first pair first),
// for SetBluetoothPasscode; nullopt unless exactly six ASCII digits.
std::optional<std::array<uint8_t, 3>> passcodeDigitPairs(std::string_view text);

} // namespace core::protocol
