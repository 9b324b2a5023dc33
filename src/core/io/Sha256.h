#pragma once
// SHA-256 (FIPS 180-4) without a cryptography library: the engine is built
// from the standard library alone, and the day passwords of factory access
// need nothing more than this hash and its HMAC.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace core::io {

using Sha256Digest = std::array<uint8_t, 32>;

class Sha256 {
public:
    static constexpr std::size_t BLOCK_SIZE = 64;

    Sha256();
    void update(std::span<const uint8_t> bytes);
    void update(std::string_view text);
    // The digest of everything given; the object is spent afterwards.
    Sha256Digest finish();

private:
    // Bytes counted in m_length by the caller.
    void add(uint8_t byte);
    void compress(const uint8_t* block);

    std::array<uint32_t, 8> m_state;
    std::array<uint8_t, BLOCK_SIZE> m_block{};
    std::size_t m_filled = 0;
    uint64_t m_length = 0;
};

Sha256Digest sha256(std::span<const uint8_t> bytes);
Sha256Digest sha256(std::string_view text);

} // namespace core::io
