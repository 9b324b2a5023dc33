/*
 * Computes the Modbus CRC-16 through a 256-entry table built at compile time, and seals a frame by
 * writing that CRC into its last two bytes.
 */
#include "core/link/Crc16.h"

#include <array>

namespace core::link {

namespace {

constexpr std::array<uint16_t, 256> makeTable() {
    std::array<uint16_t, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        uint16_t crc = static_cast<uint16_t>(i);
        for (int bit = 0; bit < 8; ++bit) {
            // Shift right, and XOR the reflected polynomial whenever a 1 bit falls out; eight
            // steps per table entry.
            crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : static_cast<uint16_t>(crc >> 1);
        }
        table[i] = crc;
    }
    return table;
}

constexpr std::array<uint16_t, 256> kTable = makeTable();

} // namespace

uint16_t crc16Modbus(std::span<const uint8_t> bytes) {
    uint16_t crc = 0xFFFF;
    for (const uint8_t byte : bytes) {
        crc = static_cast<uint16_t>((crc >> 8) ^ kTable[(crc ^ byte) & 0xFF]);
    }
    return crc;
}

void appendCrc(std::span<uint8_t> frame) {
    if (frame.size() < 2) {
        return;
    }
    // Frames shorter than two bytes are left untouched; a 6-byte frame gets the CRC of bytes 0 to
    // 3 in bytes 4 and 5.
    const uint16_t crc = crc16Modbus(frame.first(frame.size() - 2));
    frame[frame.size() - 2] = static_cast<uint8_t>(crc & 0xFF);
    frame[frame.size() - 1] = static_cast<uint8_t>(crc >> 8);
}

} // namespace core::link
