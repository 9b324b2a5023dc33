/*
 * Computes SHA-256 incrementally. update feeds bytes one at a time through add into a 64-byte
 * block, and compress folds each full block into the eight-word state. finish pads the tail, folds
 * the last block or two, and writes the state out as the digest. m_length counts only the caller's
 * bytes, so the padding added in finish does not change the length it encodes. sha256 wraps the
 * three calls for a whole input at once.
 */
#include "core/io/Sha256.h"

namespace core::io {

namespace {

constexpr std::array<uint32_t, 64> ROUND_CONSTANTS = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

constexpr std::array<uint32_t, 8> INITIAL_STATE = {
    0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19,
};

// Every call passes a count from 2 to 25, so neither shift reaches 32, which would be undefined
// for a 32-bit value.
constexpr uint32_t rotateRight(uint32_t value, int count) {
    return (value >> count) | (value << (32 - count));
}

// The hash reads its words most significant byte first, unlike the frames.
uint32_t bigEndianWord(const uint8_t* bytes) {
    return (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) | bytes[3];
}

} // namespace

Sha256::Sha256() : m_state(INITIAL_STATE) {}

void Sha256::compress(const uint8_t* block) {
    std::array<uint32_t, 64> w{};
    for (std::size_t i = 0; i < 16; ++i) {
        w[i] = bigEndianWord(block + 4 * i);
    }
    // The 16 block words are stretched to 64, one per round; each new word mixes four earlier
    // ones, and unsigned addition wraps modulo 2^32.
    for (std::size_t i = 16; i < 64; ++i) {
        const uint32_t s0 = rotateRight(w[i - 15], 7) ^ rotateRight(w[i - 15], 18) ^ (w[i - 15] >> 3);
        const uint32_t s1 = rotateRight(w[i - 2], 17) ^ rotateRight(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    uint32_t a = m_state[0], b = m_state[1], c = m_state[2], d = m_state[3];
    uint32_t e = m_state[4], f = m_state[5], g = m_state[6], h = m_state[7];
    for (std::size_t i = 0; i < 64; ++i) {
        const uint32_t s1 = rotateRight(e, 6) ^ rotateRight(e, 11) ^ rotateRight(e, 25);
        const uint32_t choice = (e & f) ^ (~e & g);
        const uint32_t t1 = h + s1 + choice + ROUND_CONSTANTS[i] + w[i];
        const uint32_t s0 = rotateRight(a, 2) ^ rotateRight(a, 13) ^ rotateRight(a, 22);
        const uint32_t majority = (a & b) ^ (a & c) ^ (b & c);
        const uint32_t t2 = s0 + majority;
        h = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    // Adding the round results to the old state, rather than replacing it, chains this block to
    // all earlier ones.
    m_state[0] += a;
    m_state[1] += b;
    m_state[2] += c;
    m_state[3] += d;
    m_state[4] += e;
    m_state[5] += f;
    m_state[6] += g;
    m_state[7] += h;
}

void Sha256::add(uint8_t byte) {
    m_block[m_filled++] = byte;
    if (m_filled == BLOCK_SIZE) {
        compress(m_block.data());
        m_filled = 0;
    }
}

void Sha256::update(std::span<const uint8_t> bytes) {
    m_length += bytes.size();
    for (const uint8_t byte : bytes) {
        add(byte);
    }
}

void Sha256::update(std::string_view text) {
    m_length += text.size();
    for (const char character : text) {
        add(static_cast<uint8_t>(character));
    }
}

Sha256Digest Sha256::finish() {
    // The length is read here, before padding; the padding bytes go through add, which leaves
    // m_length alone.
    const uint64_t bits = m_length * 8;
    // One 0x80 byte, zeros up to 8 bytes short of a block, the length in bits.
    add(0x80);
    // With 3 bytes hashed, the 0x80 lands at position 3 and zeros run to 56. With 60 hashed, the
    // 0x80 at 60 leaves no room for the length, so zeros fill the block, add compresses it, and
    // zeros go on to 56 in a fresh block.
    while (m_filled != BLOCK_SIZE - 8) {
        add(0);
    }
    for (int shift = 56; shift >= 0; shift -= 8) {
        add(static_cast<uint8_t>(bits >> shift));
    }

    Sha256Digest digest{};
    for (std::size_t i = 0; i < 8; ++i) {
        for (std::size_t j = 0; j < 4; ++j) {
            digest[4 * i + j] = static_cast<uint8_t>(m_state[i] >> (24 - 8 * j));
        }
    }
    return digest;
}

Sha256Digest sha256(std::span<const uint8_t> bytes) {
    Sha256 hash;
    hash.update(bytes);
    return hash.finish();
}

Sha256Digest sha256(std::string_view text) {
    Sha256 hash;
    hash.update(text);
    return hash.finish();
}

} // namespace core::io
