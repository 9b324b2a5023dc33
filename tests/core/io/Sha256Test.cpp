// SHA-256 and HMAC-SHA256 against the published test vectors: FIPS 180-2's
// examples (with the empty message) and the seven cases of RFC 4231.
#include "core/io/Sha256.h"
#include "core/io/HmacSha256.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <span>
#include <string>
#include <vector>

namespace {

using core::io::hmacSha256;
using core::io::sha256;
using core::io::toHex;

// A message or key of count copies of one byte.
std::vector<uint8_t> repeated(uint8_t byte, std::size_t count) {
    return std::vector<uint8_t>(count, byte);
}

// The text's bytes, with no terminator.
std::vector<uint8_t> bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

// name becomes the test's suffix through the naming lambda of the instantiation, so it may hold
// only letters, digits and underscores; digest is lowercase hex, as toHex gives.
struct HashCase {
    const char* name;
    std::string message;
    const char* digest;
};

class Sha256Vectors : public ::testing::TestWithParam<HashCase> {};

TEST_P(Sha256Vectors, GivesThePublishedDigest) {
    EXPECT_EQ(toHex(sha256(GetParam().message)), GetParam().digest);
}

// The same message fed in pieces of every awkward size gives the same digest:
// the buffering across block ends is where a hash goes wrong.
TEST_P(Sha256Vectors, GivesTheSameDigestFedInPieces) {
    const std::vector<uint8_t> message = bytes(GetParam().message);
    // SHA-256 works on 64-byte blocks: 63, 64 and 65 sit on either side of a block end, 55 is the
    // most the final block can hold beside the padding, 1 feeds a byte at a time, and 1000 passes
    // most messages in one call.
    for (const std::size_t piece : {1u, 3u, 55u, 63u, 64u, 65u, 1000u}) {
        core::io::Sha256 hash;
        for (std::size_t at = 0; at < message.size(); at += piece) {
            // The last piece is cut to what remains. For example, a 3-byte message in pieces of 55
            // is fed as one call of 3. The empty message never enters the loop, so finish runs
            // with no update at all.
            hash.update(std::span(message).subspan(at, std::min(piece, message.size() - at)));
        }
        EXPECT_EQ(toHex(hash.finish()), GetParam().digest) << "pieces of " << piece;
    }
}

// MillionA is fed one byte at a time in the pieces test, which makes a million update calls.
INSTANTIATE_TEST_SUITE_P(
    Fips180, Sha256Vectors,
    ::testing::Values(
        HashCase{"Abc", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        HashCase{"Empty", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        HashCase{"TwoBlocks", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
                 "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        HashCase{
            "LongTwoBlocks",
            "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrs"
            "mnopqrstnopqrstu",
            "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
        HashCase{"MillionA", std::string(1000000, 'a'),
                 "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"}),
    [](const auto& info) { return std::string(info.param.name); });

struct MacCase {
    const char* name;
    std::vector<uint8_t> key;
    std::vector<uint8_t> message;
    // Case 5 publishes only the first 128 bits.
    const char* mac;
};

class HmacSha256Vectors : public ::testing::TestWithParam<MacCase> {};

// The prefix comparison lets the truncated case compare its 32 hex digits, while every other case
// compares all 64.
TEST_P(HmacSha256Vectors, GivesThePublishedMac) {
    const std::string mac = toHex(hmacSha256(GetParam().key, GetParam().message));
    const std::string expected = GetParam().mac;
    EXPECT_EQ(mac.substr(0, expected.size()), expected);
}

// The key bytes 1, 2, ..., 25.
std::vector<uint8_t> countingKey() {
    std::vector<uint8_t> key;
    for (uint8_t byte = 1; byte <= 25; ++byte) {
        key.push_back(byte);
    }
    return key;
}

// Cases 6 and 7 use a 131-byte key, longer than SHA-256's 64-byte block, so HMAC must hash the key
// first; the other keys are used as given.
INSTANTIATE_TEST_SUITE_P(
    Rfc4231, HmacSha256Vectors,
    ::testing::Values(
        MacCase{"Case1", repeated(0x0b, 20), bytes("Hi There"),
                "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
        MacCase{"Case2ShortKey", bytes("Jefe"), bytes("what do ya want for nothing?"),
                "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
        MacCase{"Case3", repeated(0xaa, 20), repeated(0xdd, 50),
                "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
        MacCase{"Case4", countingKey(), repeated(0xcd, 50),
                "82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b"},
        MacCase{"Case5Truncated", repeated(0x0c, 20), bytes("Test With Truncation"),
                "a3b6167473100ee06e0c796c2955552b"},
        MacCase{"Case6KeyLongerThanABlock", repeated(0xaa, 131),
                bytes("Test Using Larger Than Block-Size Key - Hash Key First"),
                "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
        MacCase{
            "Case7KeyAndMessageLongerThanABlock", repeated(0xaa, 131),
            bytes("This is a test using a larger than block-size key and a larger than block-size data. The "
                  "key needs to be hashed before being used by the HMAC algorithm."),
            "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2"}),
    [](const auto& info) { return std::string(info.param.name); });

// The text overload must match the byte-vector case Case2ShortKey above.
TEST(HmacSha256Text, TakesKeyAndMessageAsText) {
    EXPECT_EQ(toHex(hmacSha256("Jefe", "what do ya want for nothing?")),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
}

} // namespace
