/*
 * Parses the fixed-length replies that carry a scanner's name and Bluetooth passcode, and builds
 * the outgoing name field and passcode digit pairs. Each parser first checks the reply length
 * against the request table, so the fixed offsets that follow never run past the span. The
 * passcode travels as three base-100 digits, which passcodeFromReply and passcodeDigitPairs pack
 * and unpack in the same order.
 */
#include "core/protocol/DeviceReplies.h"

#include "core/io/Utf8Text.h"
#include "core/protocol/CommandSet.h"
#include "core/protocol/RequestTable.h"

#include <algorithm>
#include <cstdio>

namespace core::protocol {

namespace {

// Reply bytes 3 to 130 hold the name; byte 131 ends it whatever it holds.
constexpr std::size_t NAME_FIRST = 3;
constexpr std::size_t NAME_END = 131;
constexpr std::size_t PASSCODE_FIRST = 3;
constexpr std::size_t PASSCODE_PAIRS = 3;
// Each passcode byte holds two decimal digits, so a byte of 100 or more cannot be one.
constexpr uint8_t PAIR_LIMIT = 100;

std::size_t replyLength(RequestKind kind) {
    return static_cast<std::size_t>(requestInfo(kind).replyLength);
}

// Erased flash reads as 0xFF and some factories fill the field with 0x01:
// either way nobody gave the scanner a name.
bool unwritten(std::string_view name) {
    const auto only = [name](uint8_t filler) {
        return std::ranges::all_of(name, [filler](char c) { return static_cast<uint8_t>(c) == filler; });
    };
    // An empty name also passes both checks, which leaves it empty.
    return only(0x01) || only(0xFF);
}

} // namespace

std::optional<std::string> deviceNameFromReply(std::span<const uint8_t> reply) {
    if (reply.size() != replyLength(RequestKind::ReadName)) {
        return std::nullopt;
    }
    const auto field = reply.subspan(NAME_FIRST, NAME_END - NAME_FIRST);
    // Stops at the first zero byte, or at the field's end when none is found.
    std::string name(field.begin(), std::ranges::find(field, uint8_t{0}));
    if (unwritten(name)) {
        name.clear();
    }
    return name;
}

std::string_view deviceNameField(std::string_view name) {
    return io::characterPrefix(name, NAME_FIELD_SIZE);
}

std::optional<uint32_t> passcodeFromReply(std::span<const uint8_t> reply) {
    if (reply.size() != replyLength(RequestKind::ReadBluetoothPasscode)) {
        return std::nullopt;
    }
    uint32_t passcode = 0;
    for (const uint8_t pair : reply.subspan(PASSCODE_FIRST, PASSCODE_PAIRS)) {
        if (pair >= PAIR_LIMIT) {
            return std::nullopt;
        }
        // Bytes 12, 34, 56 give (12 x 100 + 34) x 100 + 56 = 123456.
        passcode = passcode * PAIR_LIMIT + pair;
    }
    return passcode;
}

std::string passcodeText(uint32_t passcode) {
    char text[16];
    std::snprintf(text, sizeof text, "%06u", passcode);
    return text;
}

std::optional<std::array<uint8_t, 3>> passcodeDigitPairs(std::string_view text) {
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (text.size() != 2 * PASSCODE_PAIRS || !std::ranges::all_of(text, digit)) {
        return std::nullopt;
    }
    std::array<uint8_t, 3> pairs{};
    for (std::size_t i = 0; i < PASSCODE_PAIRS; ++i) {
        // "123456" gives {12, 34, 56}, the order passcodeFromReply reads back.
        pairs[i] = static_cast<uint8_t>((text[2 * i] - '0') * 10 + (text[2 * i + 1] - '0'));
    }
    return pairs;
}

} // namespace core::protocol
