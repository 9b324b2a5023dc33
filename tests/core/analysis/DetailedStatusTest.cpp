/*
 * Checks the detailed status view by building a DetailedStatusInput, mostly from raw status bytes,
 * and comparing the exact text it produces. detailedStatusLines gives the on-screen lines, each
 * with a grey flag, and detailedStatusFaultText gives the fault wording for a fault word.
 * detailedStatusPrintout takes those same lines plus a fault word and splits them into printed
 * pages. The identity is built through a SettingsImage and turned into an IdentityPage, so the
 * same setters the settings code uses decide the model, serial and firmware shown.
 */
#include "core/analysis/DetailedStatus.h"

#include "core/protocol/PartNumber.h"
#include "core/settings/SettingsImage.h"

#include <gtest/gtest.h>

using namespace core::analysis;
using core::protocol::IdentityPage;
using core::settings::SettingsImage;

namespace {

// The page is built from a settings image rather than by hand, so its byte layout lives in one
// place; byte 71 has no setter and is written directly. The result of fromBytes is dereferenced
// without a check, so the image built here must be one it accepts.
IdentityPage identityOf(uint32_t serial, uint8_t product, uint8_t board,
                        core::protocol::FirmwareVersion firmware) {
    SettingsImage image;
    image.setSerialNumber(serial);
    image.setProductByte(product);
    image.bytes[71] = board;
    image.setFirmware(firmware);
    return *IdentityPage::fromBytes(image.bytes);
}

// Keeps only the text of each line so that whole outputs compare as one vector; the grey flags are
// checked on their own.
std::vector<std::string> texts(const DetailedStatusLines& lines) {
    std::vector<std::string> result;
    for (const DetailedStatusLine& line : lines) {
        result.push_back(line.text);
    }
    return result;
}

} // namespace

// An old scanner (hardware byte 0x05) showing a file that is not its active
// one: no maximum automatic gain, no smoothing before 5.6, and the input
// readings it cannot measure in grey.
TEST(DetailedStatus, OldScannerShowingAnotherFile) {
    DetailedStatusInput input;
    input.scannerName = "Boiler 1";
    input.identity = identityOf(512345, 0x04, 0, {5, 5});
    input.model = 2;
    input.shownFileIsActive = false;
    // Two-byte readings are written low byte first, as the comments show: 0x68 then 0x10 is
    // 0x1068, or 4200, and 0xFE then 0x07 is 2046.
    auto& b = input.status.bytes;
    b[0] = 7;
    b[3] = 1;
    b[4] = 0x68; // 4200: 10 dB
    b[5] = 0x10;
    b[6] = 0xFE; // 2046: 20 dB
    b[7] = 0x07;
    b[8] = 100;
    b[9] = 232; // 0 dB, shown as -0.01
    b[10] = 0x01;
    b[11] = 0x05;
    b[16] = 0xF6;
    b[18] = 0x4A; // 2122: about 0 dB
    b[19] = 0x08;
    b[20] = 20;
    b[21] = 10;
    b[22] = 0x06;
    b[24] = 0x02;
    b[25] = 0x01;
    b[26] = 9;
    // Record bytes 11, 10 and 12 come out as the flame-on, marginal and total response times (2s,
    // 3s and 4s), so the order in the record is not the order shown.
    input.fileRecord[10] = 3;
    input.fileRecord[11] = 2;
    input.fileRecord[12] = 4;

    const DetailedStatusLines lines = detailedStatusLines(input);
    const std::vector<std::string> expected{
        "Scanner Name:  Boiler 1",
        "Mdl: Talvo2 SN: 512345 FW: 5.5",
        "Burner Type: SB",
        "Address = 7",
        "File = B",
        "Flame Status = Flame On",
        "Flame-On Response Time = 2s",
        "Marginal Flame Failure Response Time = 3s",
        "Total Flame Failure Response Time = 4s",
        "Gain Control = Manual, Low",
        "Gain =  66.5",
        "Max Auto Gain = N/A",
        "Flicker Frequency = 20 Hz",
        "Flicker Bandwidth = 10 Hz",
        "Flicker Signal =  10.0 dB",
        "Flicker Threshold =  -0.0 dB",
        "DC Flame Signal =  20.0 dB",
        "AC Flame Signal =   0.0 dB",
        "Temperature = -10 C     (14 F)",
        "",
        "Mains Process Signal Logic = Disabled",
        "Rail Process Signal Logic = Disabled",
        "Solar Process Signal Logic = Enabled",
        "Flame Process Signal Logic = Enabled",
        "Shutter Results = 258",
        "No Faults Detected",
        "Input Voltage = N/A",
        "Input Current = N/A",
    };
    EXPECT_EQ(texts(lines), expected);
    // Only indices 26 and 27, the input voltage and current this scanner cannot measure, are grey;
    // the message counts lines from 1.
    for (std::size_t line = 0; line < lines.size(); ++line) {
        EXPECT_EQ(lines[line].grey, line >= 26) << "line " << line + 1;
    }
    // A zero fault word gives the same phrase as the status line, with no name heading in front.
    EXPECT_EQ(detailedStatusFaultText("Boiler 1", 0), "No Faults Detected");
}

// A model 3+ in automatic gain with faults: its part number, its maximum
// automatic gain on the high channel, smoothing and the measured input.
TEST(DetailedStatus, Model3PlusWithFaults) {
    DetailedStatusInput input;
    input.scannerName = "Boiler 2";
    input.identity = identityOf(712345, 0x11, 0x2A, {5, 7});
    input.model = 4;
    auto& b = input.status.bytes;
    b[0] = 12;
    b[8] = 100;
    b[10] = 0x06;
    b[11] = 0x25;
    b[12] = 0x82;
    b[16] = 25;
    b[17] = 128;
    b[22] = 0x40;
    b[26] = 5;
    b[28] = 200;
    b[29] = 64;

    // Lines are checked by index, so the order is fixed: on this scanner index 19, blank for the
    // old scanner, holds the smoothing value, and the lines after it keep their places.
    const std::vector<std::string> lines = texts(detailedStatusLines(input));
    EXPECT_EQ(lines[1], "Mdl: Talvo3+ SN: 712345 FW: 5.7");
    // The code is shown as four hex digits, board byte 0x2A high and product byte 0x11 low. The
    // check on the next line keeps an empty part number from passing unnoticed.
    EXPECT_EQ(lines[2], "Product Code: " + core::protocol::partNumberText(0x2A11) + " (2A11)");
    EXPECT_FALSE(core::protocol::partNumberText(0x2A11).empty());
    EXPECT_EQ(lines[4], "Active File = A");
    EXPECT_EQ(lines[5], "Flame Status = Flame Off");
    EXPECT_EQ(lines[9], "Gain Control = Automatic, High");
    EXPECT_EQ(lines[10], "Gain = 665.0");
    EXPECT_EQ(lines[11], "Max Auto Gain = 773.0");
    EXPECT_EQ(lines[18], "Temperature = 25 C     (77 F)");
    EXPECT_EQ(lines[19], "Smoothing Value = 5");
    EXPECT_EQ(lines[25], "Fault(s) Detected !");
    EXPECT_EQ(lines[26], "Input Voltage = 25.0");
    EXPECT_EQ(lines[27], "Input Current = 124.4");
    // Unlike the old scanner, this one measures its input, so no line is grey.
    for (const DetailedStatusLine& line : detailedStatusLines(input)) {
        EXPECT_FALSE(line.grey) << line.text;
    }

    // 0x82 sets bits 1 and 7. The text opens with the name heading and a blank line, and each bit
    // it lists keeps a tab after its number.
    const std::string faults = detailedStatusFaultText("Boiler 2", 0x82);
    EXPECT_EQ(faults.rfind("Scanner Name:  Boiler 2 \n \nCritical Error(s) Detected\n", 0), 0u) << faults;
    EXPECT_NE(faults.find("bit 7:\tCritical Error\n"), std::string::npos) << faults;
}

// In manual gain a scanner that has the setting says it is off.
TEST(DetailedStatus, ManualGainDisablesMaxAutoGainAndUnknownIdentityLeavesBlanks) {
    // Every byte but 11 is left at zero and no identity is set, so the identity line keeps its
    // three fields empty.
    DetailedStatusInput input;
    input.status.bytes[11] = 0x15;
    const std::vector<std::string> lines = texts(detailedStatusLines(input));
    EXPECT_EQ(lines[11], "Max Auto Gain = Disabled");
    EXPECT_EQ(lines[1], "Mdl:  SN:  FW: ");
    EXPECT_EQ(lines[2], "Burner Type: MB");
}

// The identity line waits for a serial number, and shows it with its leading
// zeros once there is one.
TEST(DetailedStatus, IdentityLineShowsAKnownSerialNumberOnly) {
    struct Case {
        uint32_t serial;
        const char* line;
    };
    // The same product byte gives Talvo1 for 12345 and Talvo2 for 512345, so the model follows the
    // serial. The serial is padded to six digits, and a zero serial blanks all three fields even
    // though the firmware is set.
    const Case cases[] = {
        {0, "Mdl:  SN:  FW: "},
        {12345, "Mdl: Talvo1 SN: 012345 FW: 5.7"},
        {512345, "Mdl: Talvo2 SN: 512345 FW: 5.7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.serial);
        DetailedStatusInput input;
        input.identity = identityOf(c.serial, 0x04, 0, {5, 7});
        EXPECT_EQ(detailedStatusLines(input)[1].text, c.line);
    }
}

TEST(DetailedStatus, PrintoutHasAFaultPageOnlyWithFaults) {
    DetailedStatusInput input;
    input.scannerName = "Boiler 3";
    const DetailedStatusLines lines = detailedStatusLines(input);

    // With a zero fault word there is one page with no footer, and it has 29 lines for 28 status
    // lines: an empty line is added at index 3, which moves Address from index 3 to 4.
    const auto single = detailedStatusPrintout(lines, input.scannerName, 0);
    ASSERT_EQ(single.size(), 1u);
    EXPECT_EQ(single[0].footer, "");
    ASSERT_EQ(single[0].lines.size(), 29u);
    EXPECT_EQ(single[0].lines[3], "");
    EXPECT_EQ(single[0].lines[4], "Address = 0");

    // A fault word (here 0x80000082) adds a second page and numbers both pages. On the fault page
    // tabs are removed and no line is longer than 127 characters, unlike the tab-bearing text of
    // detailedStatusFaultText.
    const auto twoPages = detailedStatusPrintout(lines, input.scannerName, 0x80000082);
    ASSERT_EQ(twoPages.size(), 2u);
    EXPECT_EQ(twoPages[0].footer, "1 of 2");
    EXPECT_EQ(twoPages[1].footer, "2 of 2");
    const std::vector<std::string>& faultLines = twoPages[1].lines;
    EXPECT_EQ(faultLines[0], "Scanner Name:  Boiler 3 ");
    EXPECT_EQ(faultLines[1], " ");
    EXPECT_EQ(faultLines[2], "Critical Error(s) Detected");
    EXPECT_EQ(faultLines.size(), 6u);
    for (const std::string& line : faultLines) {
        EXPECT_EQ(line.find('\t'), std::string::npos) << line;
        EXPECT_LE(line.size(), 127u);
    }
}
