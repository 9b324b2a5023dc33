/*
 * Serials are stored as three packed decimal bytes, two digits per byte with the high nibble
 * first. These tests check decoding to a number and to text, model selection by serial range,
 * encoding back, and FirmwareVersion's ordering on major and then minor digits.
 */
#include "core/protocol/SerialNumber.h"
#include "core/protocol/FirmwareVersion.h"

#include <array>
#include <gtest/gtest.h>

using namespace core::protocol;

TEST(SerialNumber, DecodesPackedDigitsAndModel) {
    struct Case {
        std::array<uint8_t, 3> packed;
        uint32_t serial;
        const char* text;
        const char* model;
    };
    // The model changes at 300000 (2) and 700000 (3+), and 299999 is still model 1. A non-decimal
    // nibble ends the number at the digits before it (123), while the text shows the raw nibbles
    // "123A56".
    const Case cases[] = {
        {{0x12, 0x34, 0x56}, 123456, "123456", "1"},  {{0x65, 0x43, 0x21}, 654321, "654321", "3"},
        {{0x70, 0x00, 0x00}, 700000, "700000", "3+"}, {{0x29, 0x99, 0x99}, 299999, "299999", "1"},
        {{0x30, 0x00, 0x00}, 300000, "300000", "2"},  {{0x00, 0x00, 0x00}, 0, "000000", "1"},
        {{0x12, 0x3A, 0x56}, 123, "123A56", "1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(serialFromPacked(c.packed), c.serial) << c.text;
        EXPECT_EQ(serialText(c.packed), c.text);
        EXPECT_EQ(modelText(modelFromSerial(c.serial)), c.model) << c.text;
    }
    EXPECT_EQ(modelText(0), "?");
    // Model number 0 has the text "?", and model number 4 is named Talvo3+.
    EXPECT_EQ(modelName(4), "Talvo3+");
}

TEST(SerialNumber, PacksTheDecimalDigits) {
    std::array<uint8_t, 3> packed{};
    packSerial(123456, packed);
    EXPECT_EQ(packed, (std::array<uint8_t, 3>{0x12, 0x34, 0x56}));
    // Small numbers are padded with leading zero bytes, so 7 fills only the last low nibble.
    packSerial(7, packed);
    EXPECT_EQ(packed, (std::array<uint8_t, 3>{0x00, 0x00, 0x07}));
}

// The minor digit only decides when the majors are equal: 6.0 is at least 5.7 even though 0 is
// less than 7.
TEST(FirmwareVersion, ComparesOnTheDigits) {
    EXPECT_EQ((FirmwareVersion{5, 7}).text(), "5.7");
    EXPECT_TRUE((FirmwareVersion{5, 6}).atLeast(5, 6));
    EXPECT_FALSE((FirmwareVersion{5, 6}).atLeast(5, 7));
    EXPECT_TRUE((FirmwareVersion{6, 0}).atLeast(5, 6));
    EXPECT_TRUE((FirmwareVersion{6, 0}).atLeast(5, 7));
    EXPECT_FALSE((FirmwareVersion{5, 5}).atLeast(5, 6));
    EXPECT_FALSE((FirmwareVersion{4, 9}).atLeast(5, 6));
}
