#pragma once
#include <cstdint>
#include <span>

namespace core::link {

// CRC-16/MODBUS: reflected polynomial 0xA001, initial value 0xFFFF, no final XOR.
uint16_t crc16Modbus(std::span<const uint8_t> bytes);

// Writes the CRC of all bytes but the last two into those two, low byte first.
void appendCrc(std::span<uint8_t> frame);

// A frame whose last two bytes are its CRC (low byte first) checks to zero.
inline bool crcChecks(std::span<const uint8_t> frame) {
    return frame.size() >= 2 && crc16Modbus(frame) == 0;
}

} // namespace core::link
