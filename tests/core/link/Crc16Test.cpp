/*
 * Checks the CRC-16 routines against the standard check input and against the two request frames
 * whose CRC bytes the worker tests expect.
 */
#include "core/link/Crc16.h"

#include <gtest/gtest.h>
#include <vector>

using core::link::appendCrc;
using core::link::crc16Modbus;
using core::link::crcChecks;

TEST(Crc16, StandardCheckValue) {
    const std::vector<uint8_t> text{'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    EXPECT_EQ(crc16Modbus(text), 0x4B37);
}

TEST(Crc16, AppendsLowByteFirstAtTheFrameEnd) {
    struct Case {
        std::vector<uint8_t> frame;
        uint8_t low;
        uint8_t high;
    };
    const std::vector<Case> cases{
        {{0x01, 0x41, 0x00, 0x00, 0xFF, 0xFF}, 0x51, 0xCC},
        {{0x01, 0x41, 0xEE, 0x00, 0xFF, 0xFF}, 0x1C, 0x6C},
    };
    // Each case is copied, so appendCrc writes into the copy.
    for (auto c : cases) {
        appendCrc(c.frame);
        EXPECT_EQ(c.frame[c.frame.size() - 2], c.low);
        EXPECT_EQ(c.frame[c.frame.size() - 1], c.high);
        EXPECT_TRUE(crcChecks(c.frame));
        // Flipping one bit of byte 1 must make the check fail.
        c.frame[1] ^= 0x01;
        EXPECT_FALSE(crcChecks(c.frame));
    }
}
