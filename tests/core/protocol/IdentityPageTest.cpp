/*
 * Checks that IdentityPage derives the address, serial, model title, burner type, product code
 * text, part number and firmware from fixed byte offsets of a 256-byte page. It also checks that
 * fromBytes takes only that size, and that partNumberText and partNumberTable agree on a rule over
 * the combined board and product bytes.
 */
#include "core/protocol/IdentityPage.h"
#include "core/protocol/PartNumber.h"

#include <gtest/gtest.h>
#include <set>
#include <vector>

using namespace core::protocol;

namespace {

// The address is at byte 0, the three packed serial bytes at 67 to 69, the product at 70, the
// board at 71 and firmware 5.7 at 232 and 233.
IdentityPage pageWith(std::array<uint8_t, 3> serial, uint8_t product, uint8_t board) {
    IdentityPage page;
    page.bytes[0] = 12;
    std::copy(serial.begin(), serial.end(), page.bytes.begin() + 67);
    page.bytes[70] = product;
    page.bytes[71] = board;
    page.bytes[232] = 5;
    page.bytes[233] = 7;
    return page;
}

} // namespace

TEST(IdentityPage, NamesTheScanner) {
    struct Case {
        std::array<uint8_t, 3> serial;
        uint8_t product;
        uint8_t board;
        uint32_t serialNumber;
        const char* title;
        const char* burnerType;
        const char* productCodeText;
        const char* partNumber;
    };
    // Serials below 700000 show only the product byte as two hex digits. From 700000 (model 3+)
    // the board byte comes first in the text, so board 0x2A and product 0x11 give "2A11". The 0x12
    // row has a known model and board but no matching part number, so the part number is an empty
    // string.
    const Case cases[] = {
        {{0x12, 0x34, 0x56}, 0x01, 0x2A, 123456, "Talvo1 - 123456", "SB", "01", "73912600-A0-SB"},
        {{0x45, 0x00, 0x00}, 0x02, 0x00, 450000, "Talvo2 - 450000", "MB", "02", ""},
        {{0x65, 0x43, 0x21}, 0x04, 0x00, 654321, "Talvo3 - 654321", "SB", "04", ""},
        // Model 3+: the product code is both bytes, low byte first.
        {{0x70, 0x00, 0x00}, 0x11, 0x2A, 700000, "Talvo3+ - 700000", "SB", "2A11", "73912600-A1-SB"},
        {{0x71, 0x23, 0x45}, 0x10, 0x1E, 712345, "Talvo3+ - 712345", "MB", "1E10", "73912800-E1-MB"},
        {{0x71, 0x23, 0x45}, 0x12, 0x1E, 712345, "Talvo3+ - 712345", "MB", "1E12", ""},
    };
    for (const Case& c : cases) {
        const IdentityPage page = pageWith(c.serial, c.product, c.board);
        EXPECT_EQ(page.address(), 12);
        EXPECT_EQ(page.serialNumber(), c.serialNumber);
        EXPECT_EQ(page.iconTitle(), c.title);
        EXPECT_EQ(page.burnerType(), c.burnerType) << c.title;
        EXPECT_EQ(page.productCodeText(), c.productCodeText) << c.title;
        EXPECT_EQ(page.partNumber(), c.partNumber) << c.title;
        EXPECT_EQ(page.firmware().text(), "5.7");
    }
    // An all-zero serial reads as 0 but its text keeps all six digits.
    const IdentityPage unknown = pageWith({0, 0, 0}, 0, 0);
    EXPECT_EQ(unknown.serialNumber(), 0u);
    EXPECT_EQ(unknown.serialText(), "000000");
}

TEST(IdentityPage, RefusesAnythingButTwoHundredFiftySixBytes) {
    const std::vector<uint8_t> buffer(257, 0x12);
    // Sizes on both sides of 256 are refused. In the accepted page every byte is 0x12, so the
    // serial digits read 12 12 12, which is 121212.
    for (const std::size_t size : {0u, 44u, 255u, 257u}) {
        EXPECT_FALSE(IdentityPage::fromBytes(std::span(buffer).first(size)).has_value()) << size;
    }
    const auto page = IdentityPage::fromBytes(std::span(buffer).first(256));
    ASSERT_TRUE(page.has_value());
    EXPECT_EQ(page->serialNumber(), 121212u);
}

TEST(PartNumber, FollowsTheBoardAndProductRule) {
    const std::pair<uint16_t, const char*> known[] = {
        {0x2A11, "73912600-A1-SB"},  {0x2A00, "73912600-A0-MB"}, {0x2B14, "73912600-B1-SB4"},
        {0x0A04, "73912700-A0-SB4"}, {0x0B10, "73912700-B1-MB"}, {0x1E01, "73912800-E0-SB"},
    };
    for (const auto& [code, text] : known) {
        EXPECT_EQ(partNumberText(code), text) << std::hex << code;
    }
    // These codes fall outside the table, including 0x112A, the byte-swapped 0x2A11, so the two
    // halves are not interchangeable.
    for (const uint16_t code : {0x0000, 0x2A02, 0x2A20, 0x112A, 0x1F11, 0x2C00, 0xFFFF}) {
        EXPECT_EQ(partNumberText(code), "") << std::hex << code;
    }
    std::set<uint16_t> codes;
    std::set<std::string> texts;
    for (const PartNumberEntry& entry : partNumberTable()) {
        codes.insert(entry.productCode);
        texts.insert(entry.text);
    }
    // The table holds 30 distinct codes and 30 distinct texts, so no code or text appears twice.
    EXPECT_EQ(codes.size(), 30u);
    EXPECT_EQ(texts.size(), 30u);
}
