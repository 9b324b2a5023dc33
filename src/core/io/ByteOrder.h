#pragma once
// Frames and files are byte images; every multi-byte value is read and written
// through these helpers so that nothing depends on the host's byte order or on
// the alignment of a buffer.
#include <cstddef>
#include <cstdint>
#include <span>

namespace core::io {

inline uint16_t getU16(std::span<const uint8_t> bytes, std::size_t offset) {
    return static_cast<uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

inline int16_t getS16(std::span<const uint8_t> bytes, std::size_t offset) {
    return static_cast<int16_t>(getU16(bytes, offset));
}

inline uint32_t getU32(std::span<const uint8_t> bytes, std::size_t offset) {
    return static_cast<uint32_t>(bytes[offset]) | (static_cast<uint32_t>(bytes[offset + 1]) << 8) |
           (static_cast<uint32_t>(bytes[offset + 2]) << 16) | (static_cast<uint32_t>(bytes[offset + 3]) << 24);
}

inline int32_t getS32(std::span<const uint8_t> bytes, std::size_t offset) {
    return static_cast<int32_t>(getU32(bytes, offset));
}

inline void putU16(std::span<uint8_t> bytes, std::size_t offset, uint16_t value) {
    bytes[offset] = static_cast<uint8_t>(value & 0xFF);
    bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
}

inline void putU32(std::span<uint8_t> bytes, std::size_t offset, uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) {
        bytes[offset + i] = static_cast<uint8_t>((value >> (8 * i)) & 0xFF);
    }
}

inline void putS32(std::span<uint8_t> bytes, std::size_t offset, int32_t value) {
    putU32(bytes, offset, static_cast<uint32_t>(value));
}

} // namespace core::io
