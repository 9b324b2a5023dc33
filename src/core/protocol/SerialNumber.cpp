/*
 * Converts between the three packed-decimal serial bytes, their six-character text and the decimal
 * number, and derives the model from that number.
 */
#include "core/protocol/SerialNumber.h"

namespace core::protocol {

uint32_t serialFromPacked(std::span<const uint8_t, 3> packed) {
    uint32_t value = 0;
    for (const uint8_t byte : packed) {
        // High nibble first: bytes 12 34 56 give 123456, while 12 3F 00 stop at F and give 123.
        for (const int nibble : {byte >> 4, byte & 0x0F}) {
            if (nibble > 9) {
                return value;
            }
            value = value * 10 + static_cast<uint32_t>(nibble);
        }
    }
    return value;
}

std::string serialText(std::span<const uint8_t, 3> packed) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    for (const uint8_t byte : packed) {
        // Each nibble is written as a hex digit, so a non-decimal nibble shows as A to F instead
        // of ending the text as it ends serialFromPacked.
        text += digits[byte >> 4];
        text += digits[byte & 0x0F];
    }
    return text;
}

void packSerial(uint32_t serial, std::span<uint8_t, 3> packed) {
    // Fills from the last byte back, two digits per byte: 123456 gives 12 34 56. Digits above the
    // sixth are dropped once three pairs are written.
    for (int i = 2; i >= 0; --i) {
        const uint32_t pair = serial % 100;
        serial /= 100;
        packed[static_cast<std::size_t>(i)] = static_cast<uint8_t>(((pair / 10) << 4) | (pair % 10));
    }
}

int modelFromSerial(uint32_t serial) {
    if (serial < 300000) {
        return 1;
    }
    if (serial < 600000) {
        return 2;
    }
    if (serial < 700000) {
        return 3;
    }
    return 4;
}

std::string modelText(int model) {
    if (model == 0) {
        return "?";
    }
    return model == 4 ? "3+" : std::to_string(model);
}

std::string modelName(int model) {
    return "Talvo" + modelText(model);
}

} // namespace core::protocol
