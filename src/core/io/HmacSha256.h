#pragma once
// HMAC-SHA256 (RFC 2104): a keyed hash, so that only whoever holds the key can
// make or check the value.
#include "core/io/Sha256.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace core::io {

Sha256Digest hmacSha256(std::span<const uint8_t> key, std::span<const uint8_t> message);
Sha256Digest hmacSha256(std::string_view key, std::string_view message);

// Lowercase hexadecimal, two digits a byte.
std::string toHex(std::span<const uint8_t> bytes);

} // namespace core::io
