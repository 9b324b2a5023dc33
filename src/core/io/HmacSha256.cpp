/*
 * Computes HMAC-SHA-256 on the Sha256 hasher: the key is brought to one block, hashed together
 * with the message under the inner pad, and that digest is hashed again under the outer pad. toHex
 * writes digests as lowercase hex.
 */
#include "core/io/HmacSha256.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace core::io {

namespace {

std::vector<uint8_t> bytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

} // namespace

Sha256Digest hmacSha256(std::span<const uint8_t> key, std::span<const uint8_t> message) {
    // A key longer than a block is replaced by its hash; a shorter one is
    // padded with zeros to a block.
    std::array<uint8_t, Sha256::BLOCK_SIZE> block{};
    if (key.size() > block.size()) {
        const Sha256Digest hashed = sha256(key);
        std::copy(hashed.begin(), hashed.end(), block.begin());
    } else {
        std::copy(key.begin(), key.end(), block.begin());
    }

    // pad holds first the inner and then the outer pad, while block keeps the key so both are
    // derived from it.
    std::array<uint8_t, Sha256::BLOCK_SIZE> pad{};
    for (std::size_t i = 0; i < block.size(); ++i) {
        pad[i] = block[i] ^ 0x36;
    }
    Sha256 inner;
    inner.update(pad);
    inner.update(message);
    const Sha256Digest innerDigest = inner.finish();

    for (std::size_t i = 0; i < block.size(); ++i) {
        pad[i] = block[i] ^ 0x5c;
    }
    Sha256 outer;
    outer.update(pad);
    outer.update(innerDigest);
    return outer.finish();
}

Sha256Digest hmacSha256(std::string_view key, std::string_view message) {
    // Both texts are copied into byte vectors, their bytes taken as they are with no change of
    // encoding.
    return hmacSha256(bytesOf(key), bytesOf(message));
}

std::string toHex(std::span<const uint8_t> bytes) {
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const uint8_t byte : bytes) {
        // High nibble first, so the byte 0xA5 gives "a5".
        text += DIGITS[byte >> 4];
        text += DIGITS[byte & 0x0F];
    }
    return text;
}

} // namespace core::io
