/*
 * readScannerCsv turns CSV text into scanner entries, each with the text line it came from, or
 * reports the number and wording of the first bad line. A single bad line empties the whole list.
 */
#include "core/network/ScannerCsv.h"

#include <gtest/gtest.h>
#include <string>

using namespace core::network;

// Unquoted fields are trimmed of blanks, while quoted ones keep them, turn "" into a quote and
// keep inner commas. "strip" selects ICON_STRIP, and a line with only an address and a serial gets
// an empty name and group and ICON_BAR.
TEST(ScannerCsv, QuotedFieldsKeepCommasBlanksAndQuotes) {
    const ScannerCsv csv = readScannerCsv("  7 , 512345 , \"B \"\"3\"\", north\" , \" Hall \" ,strip\n"
                                          "8,512346\n");
    ASSERT_EQ(csv.badLine, 0) << csv.problem;
    ASSERT_EQ(csv.scanners.size(), 2u);
    const ScannerEntry& first = csv.scanners[0].entry;
    EXPECT_EQ(csv.scanners[0].line, 1);
    EXPECT_EQ(first.address, 7);
    EXPECT_EQ(first.serial, "512345");
    EXPECT_EQ(first.name, "B \"3\", north");
    EXPECT_EQ(first.group, " Hall ");
    EXPECT_EQ(first.kind, ICON_STRIP);
    const ScannerEntry& second = csv.scanners[1].entry;
    EXPECT_EQ(csv.scanners[1].line, 2);
    EXPECT_EQ(second.name, "");
    EXPECT_EQ(second.group, "");
    EXPECT_EQ(second.kind, ICON_BAR);
}

// Comment lines starting with # and blank lines are skipped. A header, in any letter case, is
// accepted only on the first data line; anywhere else it fails as a bad address.
TEST(ScannerCsv, OnlyTheFirstLineCanBeAHeader) {
    const struct Case {
        const char* text;
        int badLine;
        std::string problem;
        std::size_t scanners;
    } cases[] = {
        {"# plant\n\nADDRESS,serial\n1,123456\n", 0, "", 1},
        // A list with a bad line gives no scanners at all.
        {"1,123456\nAddress,serial\n", 2, "address \"Address\": Enter an integer.", 0},
        {"1,\"123456\" x\n", 1, "text after a quoted field", 0},
        {"", 0, "", 0},
    };
    for (const Case& c : cases) {
        const ScannerCsv csv = readScannerCsv(c.text);
        EXPECT_EQ(csv.badLine, c.badLine) << c.text;
        EXPECT_EQ(csv.problem, c.problem) << c.text;
        EXPECT_EQ(csv.scanners.size(), c.scanners) << c.text;
    }
}
