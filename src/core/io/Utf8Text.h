#pragma once
// Texts the operator types travel as UTF-8 bytes, while the rules about them
// count characters. A byte that is not a UTF-8 continuation byte (also a byte
// of a Windows code page) starts a character.
#include <cstddef>
#include <string_view>

namespace core::io {

// How many characters `text` holds.
std::size_t characterCount(std::string_view text);

// The longest start of `text` of at most `maxBytes` bytes that ends at a
// character boundary, so that a text cut to fit a field reads back whole.
std::string_view characterPrefix(std::string_view text, std::size_t maxBytes);

} // namespace core::io
