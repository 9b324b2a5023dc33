// Set Scanner Address without its window: the typed serial number and the
// reports of the assignment.
#include "core/network/ScanAddressAssignment.h"
#include "core/link/CommMessage.h"
#include "core/protocol/CommandSet.h"

#include <gtest/gtest.h>

#include <vector>

using namespace core::network;

// packSerialDigits accepts exactly six characters, each a decimal digit, and packs them two to a
// byte with the first digit in the high nibble, so "123456" becomes 0x12 0x34 0x56. Any other
// length, and any blank, sign or other non-digit, gives nullopt.
TEST(ScanAddressAssignment, OnlySixDecimalDigitsArePacked) {
    EXPECT_EQ(packSerialDigits("123456"), (std::array<uint8_t, 3>{0x12, 0x34, 0x56}));
    EXPECT_EQ(packSerialDigits("000099"), (std::array<uint8_t, 3>{0x00, 0x00, 0x99}));
    for (const char* text : {"", "12345", "1234567", "12a456", " 12345", "12345 ", "-12345", "12:456"}) {
        EXPECT_EQ(packSerialDigits(text), std::nullopt) << text;
    }
}

// The frame's last two bytes are left out of the comparison. Before them come 0x00, 0x42, 0x09,
// the three packed serial bytes, and the new address 5.
TEST(ScanAddressAssignment, TheAssignmentFrameCarriesThePackedSerialAndTheAddress) {
    const auto packed = packSerialDigits("123456");
    ASSERT_TRUE(packed.has_value());
    const auto frame = core::protocol::CommandSet().assignAddress(*packed, 5);
    const auto bytes = frame.bytes();
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end() - 2),
              (std::vector<uint8_t>{0x00, 0x42, 0x09, 0x12, 0x34, 0x56, 0x05}));
}

// Only COMM_DONE, COMM_SHORT_REPLY and COMM_CRC_ERROR get their own text naming the serial, and
// only the success text names the address. COMM_FAILED and COMM_NONE both give the bare "COMM
// ERROR".
TEST(ScanAddressAssignment, Reports) {
    using namespace core::link;
    EXPECT_EQ(assignmentReport(COMM_DONE, "712345", 9), "Scanner 712345 is now programmed for address 9");
    EXPECT_EQ(assignmentReport(COMM_SHORT_REPLY, "712345", 9),
              "TIMEOUT ERROR - Scanner 712345 is not responding. Please try again.");
    EXPECT_EQ(assignmentReport(COMM_CRC_ERROR, "712345", 9),
              "CRC ERROR - Scanner 712345 returned a CRC error");
    EXPECT_EQ(assignmentReport(COMM_FAILED, "712345", 9), "COMM ERROR");
    EXPECT_EQ(assignmentReport(COMM_NONE, "712345", 9), "COMM ERROR");
}
