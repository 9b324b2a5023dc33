#pragma once
// Field helpers shared by the recording frame and the replay image: 32-bit
// floats and zero-terminated text fields of a fixed size. Outside bytes may
// carry a text without its terminator, so reading stops at the field's end.
#include "core/io/ByteOrder.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace core::analysis {

inline float getRecordingFloat(std::span<const uint8_t> bytes, std::size_t offset) {
    return std::bit_cast<float>(core::io::getU32(bytes, offset));
}

inline void putRecordingFloat(std::span<uint8_t> bytes, std::size_t offset, float value) {
    core::io::putU32(bytes, offset, std::bit_cast<uint32_t>(value));
}

// The text up to its terminator, or the whole field when it has none.
inline std::string getRecordingText(std::span<const uint8_t> field) {
    const auto end = std::find(field.begin(), field.end(), uint8_t{0});
    return std::string(field.begin(), end);
}

// Clears the field and stores at most size - 1 characters, so that the text
// is always terminated inside its field.
inline void putRecordingText(std::span<uint8_t> field, std::string_view text) {
    std::fill(field.begin(), field.end(), uint8_t{0});
    const std::size_t length = std::min(text.size(), field.size() - 1);
    std::copy_n(text.begin(), length, field.begin());
}

} // namespace core::analysis
