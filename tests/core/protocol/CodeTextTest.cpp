/*
 * Checks the text the protocol code tables produce: the lines naming set fault bits and their
 * padding, the detailed fault wording, the names of reason and first-out codes, and the text of a
 * whole first-out record.
 */
#include "core/protocol/FaultText.h"
#include "core/protocol/FirstOutText.h"
#include "core/protocol/ReasonText.h"

#include <array>
#include <gtest/gtest.h>

using namespace core::protocol;
using Lines = std::vector<std::string>;

TEST(FaultText, ListsTheSetBits) {
    // 0x82 sets bits 1 and 7. Bit 7 also brings the leading "Critical Error Detected" line.
    EXPECT_EQ(faultList(0x00000082),
              (Lines{"Critical Error Detected", "bit 1      Instruction Execution Error",
                     "bit 7      Critical Error"}));
    EXPECT_EQ(faultList(0x80000000), (Lines{"bit 31    Over Temperature Lock Out Fault"}));
    // Bit 0 alone gives no lines, and zero gives "No Scanner Faults" from faultList. faultLines
    // gives no lines for zero.
    EXPECT_EQ(faultList(0x00000001), Lines{});
    EXPECT_EQ(faultList(0), (Lines{"No Scanner Faults"}));
    EXPECT_EQ(faultLines(0), Lines{});
    EXPECT_EQ(faultList(0x00480000),
              (Lines{"bit 19    Over-temp Warning", "bit 22    Remote File Select Error"}));
    // All 32 bits give 32 lines: the critical header plus bits 1 to 31, since bit 0 has no line.
    EXPECT_EQ(faultList(0xFFFFFFFF).size(), 32u);
}

// Six spaces follow a one-digit bit number, four a two-digit one.
TEST(FaultText, PadsTheBitNumber) {
    // Bit 0 is left out because it has no line, as checked below.
    for (int bit = 1; bit < 32; ++bit) {
        const std::string line = faultBitLine(bit);
        const std::string number = "bit " + std::to_string(bit);
        ASSERT_EQ(line.compare(0, number.size(), number), 0) << line;
        // The number of spaces runs from just after the number to the first character of the text.
        const std::size_t spaces = line.find_first_not_of(' ', number.size()) - number.size();
        EXPECT_EQ(spaces, bit < 10 ? 6u : 4u) << line;
    }
    EXPECT_EQ(faultBitLine(0), "");
    EXPECT_EQ(faultBitLine(32), "");
    EXPECT_EQ(faultBitLine(-1), "");
}

TEST(FaultText, DetailedStatusWording) {
    EXPECT_EQ(detailedFaultText(0), "");
    EXPECT_EQ(detailedFaultText(1), "");
    EXPECT_EQ(detailedFaultText(0x00000180),
              "Critical Error(s) Detected\nbit 7:\tCritical Error\nbit 8:\tUpper block EPROM CRC Error\n");
    // 0x1802 sets bits 1, 11 and 12; the expected text fixes exactly where a colon follows the
    // number and where it does not.
    EXPECT_EQ(detailedFaultText(0x00001802),
              "bit 1:\tInstruction Execution Error\nbit 11\tHi/Low Gain Error\nbit 12\tShutter Check Fail\n");
}

TEST(CodeTexts, ReasonAndFirstOutCodes) {
    struct Case {
        std::string actual;
        const char* expected;
    };
    // Reason codes from 9 upward all read "Undefined Comm Error". An unknown legacy first-out code
    // is shown in decimal, and an unknown first-out code in two upper-case hex digits, so 0x0A
    // shows as "0A".
    const Case cases[] = {
        {reasonText(0), ""},
        {reasonText(1), "Critical Scanner Fault"},
        {reasonText(8), "Noise Filter Violation"},
        {reasonText(9), "Undefined Comm Error"},
        {reasonText(255), "Undefined Comm Error"},
        {legacyFirstOutText(0), "No Flame-out detected"},
        {legacyFirstOutText(4), "Power Mains Signal Detected (50,60 or 100,120 Hz) "},
        {legacyFirstOutText(8), "Noise Signal Detected"},
        {legacyFirstOutText(9), "Unknown First Out Code 9"},
        {legacyFirstOutText(200), "Unknown First Out Code 200"},
        {firstOutCodeText(0x00), "Critical Fault"},
        {firstOutCodeText(0x20), "Total Flame Loss: Ave Signal Below -54dB"},
        {firstOutCodeText(0x54), "Flame Frequency Slope Too Flat"},
        {firstOutCodeText(0xFF), "None"},
        {firstOutCodeText(0x33), "Undefined First Out message code 33"},
        {firstOutCodeText(0x0A), "Undefined First Out message code 0A"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.actual, c.expected);
    }
}

TEST(FirstOutText, RecordShowsFaultsOrItsCode) {
    using Record = std::array<uint8_t, FIRST_OUT_RECORD_SIZE>;
    struct Case {
        Record record;
        int number;
        const char* text;
    };
    // Byte 0 holds the code, and bytes 1 to 4 hold the fault bits with the low byte first. 0x08 in
    // byte 3 is bit 19, and 0x82 in byte 1 gives bits 1 and 7. When a fault line is set it takes
    // the code's place, and a record that is all zero gives no text at all.
    const Case cases[] = {
        {{0x20, 0, 0, 0, 0}, 1, "1. Total Flame Loss: Ave Signal Below -54dB\r\n\r\n"},
        {{0x20, 0x00, 0x00, 0x08, 0x00}, 1, "1. bit 19    Over-temp Warning\r\n\r\n"},
        {{0x70, 0x82, 0, 0, 0},
         3,
         "3. Critical Error Detected\r\n\t bit 1      Instruction Execution Error\r\n\t bit 7      Critical "
         "Error\r\n\r\n"},
        // Bit 0 alone names no fault: the code is shown.
        {{0x00, 0x01, 0, 0, 0}, 12, "12. Critical Fault\r\n\r\n"},
        {{0, 0, 0, 0, 0}, 1, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(firstOutRecordText(c.record, c.number), c.text);
    }
}
