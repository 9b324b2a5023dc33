/*
 * Counts and cuts UTF-8 text at lead bytes: any byte outside 0x80 to 0xBF starts a character.
 */
#include "core/io/Utf8Text.h"

#include <algorithm>

namespace core::io {

namespace {

bool continuation(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0U) == 0x80U;
}

} // namespace

std::size_t characterCount(std::string_view text) {
    return static_cast<std::size_t>(
        std::ranges::count_if(text, [](char byte) { return !continuation(byte); }));
}

std::string_view characterPrefix(std::string_view text, std::size_t maxBytes) {
    std::size_t length = std::min(text.size(), maxBytes);
    // For aé (61 C3 A9) cut to 2 bytes, byte 2 is a continuation, so length backs up to 1, giving
    // a.
    while (length > 0 && length < text.size() && continuation(text[length])) {
        --length;
    }
    return text.substr(0, length);
}

} // namespace core::io
