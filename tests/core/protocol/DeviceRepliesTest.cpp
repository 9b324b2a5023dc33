// The scanner's name and Bluetooth passcodes as its replies carry them: what
// reads as a name, what reads as no name, and which passcode bytes are
// refused before anything is shown or compared.
#include "core/protocol/DeviceReplies.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace core::protocol;

namespace {

using Bytes = std::vector<uint8_t>;

// A 133-byte name reply whose field starts with `field`, the rest `fill`.
Bytes nameReply(const std::string& field, uint8_t fill = 0) {
    // The reply starts with address 4, 0x41 and 0x11, the header of a name request, and the name
    // field begins at byte 3.
    Bytes reply(133, fill);
    reply[0] = 4;
    reply[1] = 0x41;
    reply[2] = 0x11;
    std::copy(field.begin(), field.end(), reply.begin() + 3);
    return reply;
}

struct NameCase {
    const char* name;
    Bytes reply;
    std::optional<std::string> expected;
};

class DeviceNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(DeviceNames, ReadFromTheReply) {
    // A reply gives nullopt only when it is not exactly 133 bytes long; otherwise it gives some
    // string, possibly empty.
    EXPECT_EQ(deviceNameFromReply(GetParam().reply), GetParam().expected);
}

// The reply is taken by value, so each case changes only its own copy.
Bytes withByte(Bytes reply, std::size_t at, uint8_t value) {
    reply[at] = value;
    return reply;
}

Bytes resized(Bytes reply, std::size_t size) {
    reply.resize(size, 0);
    return reply;
}

// Each case's name becomes the test name.
INSTANTIATE_TEST_SUITE_P(
    Table, DeviceNames,
    ::testing::Values(NameCase{"EndsAtTheFirstZero", nameReply(std::string("Boiler 3\0tail", 13)),
                               "Boiler 3"},
                      NameCase{"NoCharacters", nameReply(""), ""},
                      NameCase{"AllErasedBytes", nameReply(std::string(128, '\xFF')), ""},
                      NameCase{"AllOnes", nameReply(std::string(128, '\x01')), ""},
                      NameCase{"ShortRunOfErasedBytes", nameReply(std::string(3, '\xFF')), ""},
                      // Only one filler throughout means empty; a mixture is a name.
                      NameCase{"MixtureOfOnesAndErasedBytes", nameReply("\x01\xFF\x01"), "\x01\xFF\x01"},
                      NameCase{"EightBitTextCarriedAsItIs", nameReply("Kessel \xE4\xFF"), "Kessel \xE4\xFF"},
                      // Byte 131 ends the field whatever it holds.
                      NameCase{"FullFieldWithoutZeroCutAfterByte130",
                               withByte(nameReply(std::string(128, 'N')), 131, 'X'), std::string(128, 'N')},
                      NameCase{"ShortReply", resized(nameReply("Boiler 3"), 132), std::nullopt},
                      NameCase{"LongReply", resized(nameReply("Boiler 3"), 134), std::nullopt},
                      NameCase{"NoReply", Bytes{}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

Bytes passcodeReply(uint8_t high, uint8_t middle, uint8_t low) {
    // Bytes 3 to 5 are the three digit pairs, highest first; the two trailing bytes take no part
    // in the value.
    return {4, 0x41, 0x15, high, middle, low, 0x12, 0x34};
}

struct PasscodeCase {
    const char* name;
    Bytes reply;
    std::optional<uint32_t> expected;
    const char* text;
};

class Passcodes : public ::testing::TestWithParam<PasscodeCase> {};

TEST_P(Passcodes, ReadFromTheReplyAndShownWithSixDigits) {
    // The value is high × 10000 + middle × 100 + low, so 12, 34, 56 gives 123456. A pair of 100 or
    // more, such as 100 or 0xFF, makes the whole reply give nullopt.
    const auto passcode = passcodeFromReply(GetParam().reply);
    EXPECT_EQ(passcode, GetParam().expected);
    if (passcode) {
        // The text is always six digits, with leading zeros kept, so 7 shows as "000007".
        EXPECT_EQ(passcodeText(*passcode), GetParam().text);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, Passcodes,
    ::testing::Values(PasscodeCase{"ThreePairs", passcodeReply(12, 34, 56), 123456, "123456"},
                      PasscodeCase{"LeadingZerosKept", passcodeReply(0, 0, 7), 7, "000007"},
                      PasscodeCase{"OnlyLastByteNonzero", passcodeReply(0, 0, 42), 42, "000042"},
                      PasscodeCase{"Largest", passcodeReply(99, 99, 99), 999999, "999999"},
                      PasscodeCase{"HundredInFirstPair", passcodeReply(100, 0, 0), std::nullopt, ""},
                      PasscodeCase{"HundredInMiddlePair", passcodeReply(1, 100, 1), std::nullopt, ""},
                      PasscodeCase{"ErasedLastPair", passcodeReply(1, 2, 0xFF), std::nullopt, ""},
                      PasscodeCase{"ShortReply", Bytes{4, 0x41, 0x15, 1, 2, 3, 0x12}, std::nullopt, ""},
                      PasscodeCase{"NameLengthReply", nameReply("123456"), std::nullopt, ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct PairsCase {
    const char* name;
    const char* text;
    std::optional<std::array<uint8_t, 3>> expected;
};

class PasscodeDigitPairs : public ::testing::TestWithParam<PairsCase> {};

TEST_P(PasscodeDigitPairs, SplitIntoThreePairs) {
    // Only exactly six decimal digits split into pairs: "000709" gives 0, 7 and 9. "+12345" is
    // refused even though it is six characters long.
    EXPECT_EQ(passcodeDigitPairs(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PasscodeDigitPairs,
    ::testing::Values(PairsCase{"SixDigits", "123456", std::array<uint8_t, 3>{12, 34, 56}},
                      PairsCase{"LeadingZeros", "000709", std::array<uint8_t, 3>{0, 7, 9}},
                      PairsCase{"LastCharacterNotADigit", "12345a", std::nullopt},
                      PairsCase{"FiveDigits", "12345", std::nullopt},
                      PairsCase{"SevenDigits", "1234567", std::nullopt},
                      PairsCase{"SignInFront", "+12345", std::nullopt}, PairsCase{"Empty", "", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
