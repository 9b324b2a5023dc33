/*
 * Renders a SettingsImage as the lines of the settings text for screen or printer, and the fault
 * summary text, then compares them with expected lines built here. firmware56Image sets up one
 * scanner image, and each test changes a few fields. The checks cover the header, the common data
 * block that the firmware selects, and the per-file table whose tab layout depends on the target.
 * Printer output has one more empty line after the header and one tab fewer wherever a screen row
 * has two in a row.
 */
#include "core/settings/SettingsText.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace core::settings;

namespace {

constexpr const char* COMMON =
    "--------------------------------------------- Common Data ----------------------------------";
constexpr const char* FILE_DATA =
    "--------------------------------------------- File Data ------------------------------------------";

// Builds a FileRecord with every field set through its setter and RECORD_MARKER in place, so each
// column of the file table has a known value.
FileRecord record(uint8_t threshold, uint8_t frequency, uint8_t bandwidth, uint8_t gain, uint8_t flags,
                  uint8_t maxAutoGain, uint8_t mffrt, uint8_t fort, uint8_t tffrt) {
    FileRecord r;
    r.setThreshold(threshold);
    r.setMarker(RECORD_MARKER);
    r.setFlickerFrequency(frequency);
    r.setFlickerBandwidth(bandwidth);
    r.setManualGain(gain);
    r.setFlags(flags);
    r.setMaxAutoGain(maxAutoGain);
    r.setMffrt(mffrt);
    r.setFort(fort);
    r.setTffrt(tffrt);
    return r;
}

// A scanner with firmware 5.6 at address 12, serial 123456, active file C (with
// the scanner's own bit 5 set in byte 64), faults 0x81.
SettingsImage firmware56Image() {
    SettingsImage image;
    image.setAddress(12);
    image.setFirmware({5, 6});
    // The four records differ in nearly every field, so a column shifted between files shows up in
    // the file table.
    image.setFileRecord(0, record(236, 20, 8, 100, 0xC1, 251, 4, 2, 3));
    image.setFileRecord(1, record(232, 30, 10, 50, 0x00, 200, 1, 1, 1));
    image.setFileRecord(2, record(0, 100, 16, 250, 0x06, 100, 6, 4, 4));
    image.setFileRecord(3, record(240, 254, 32, 25, 0x58, 20, 3, 3, 2));
    image.bytes[58] = 3;
    image.bytes[214] = 71;
    image.bytes[215] = static_cast<uint8_t>(-5);
    image.setFaultCode(0x00000081);
    image.setRemoteFileSelect(0x11);
    image.setActiveFile(0x22);
    image.setSerialNumber(123456);
    image.setProductByte(0x10);
    // Sealing last makes the CRC cover every field set above.
    image.sealCrc();
    return image;
}

// One tab-separated row per attribute, with columns A to D in file order; on screen, labels
// shorter than one tab stop carry a second tab.
const std::vector<std::string> SCREEN_ROWS = {
    "File Attribute\t\tFile A\tFile B\tFile C\tFile D",
    "Flicker Frequency =\t20\t30\t100\t254",
    "Flicker Bandwidth =\t8\t10\t16\t32",
    "Threshold =\t\t1.0  \t-0.0 \t-58.0\t2.0  ",
    "Flame-On Time =\t\t2\t1\t4\t3",
    "T. Flame-out Time =\t3\t1\t4\t2",
    "M. Flame-out Time =\t4\t1\t6\t3",
    "Gain Configuration =\tAuto\tManual\tManual\tManual",
    "Max Auto Gain =\t\t1000.0\t77.3\t32.3\t3.5",
    "Manual Gain =\t\t665.0\t89.0 \t0.0  \t1000.0",
    "Gain Channel =\t\tHigh\tLow\tLow\tHigh",
    "Noise Filter =\t\tDisabled\tEnabled\tEnabled\tEnabled",
    "Mains Signal Logic =\tEnabled\tEnabled\tDisabled\tEnabled",
    "Rails Signal Logic =\tEnabled\tEnabled\tDisabled\tEnabled",
    "Solar Signal Logic =\tEnabled\tEnabled\tEnabled\tDisabled",
    "Flame Signal Logic =\tEnabled\tEnabled\tEnabled\tDisabled",
};

// Drops one tab from the first doubled tab in each row, which is how the printed rows differ from
// the screen rows; a row without a doubled tab is kept as it is.
std::vector<std::string> withoutScreenTabs(std::vector<std::string> rows) {
    for (std::string& row : rows) {
        const std::size_t doubled = row.find("\t\t");
        if (doubled != std::string::npos) {
            row.erase(doubled, 1);
        }
    }
    return rows;
}

// Builds the layout both targets share: the file line, gap empty lines, the Common Data heading
// and its lines, one empty line, then the File Data heading and the rows. resize(1 + gap) appends
// gap empty strings after the file line.
std::vector<std::string> expectedLines(const std::vector<std::string>& common, std::size_t gap,
                                       const std::vector<std::string>& rows) {
    std::vector<std::string> lines = {"File:  /data/123456.spt   "};
    lines.resize(1 + gap);
    lines.emplace_back(COMMON);
    lines.insert(lines.end(), common.begin(), common.end());
    lines.emplace_back();
    lines.emplace_back(FILE_DATA);
    lines.insert(lines.end(), rows.begin(), rows.end());
    return lines;
}

// Returns the first line that starts with the prefix, or null; the pointer stays valid only while
// text lives.
const std::string* findLine(const SettingsText& text, std::string_view prefix) {
    for (const std::string& line : text.lines) {
        if (line.starts_with(prefix)) {
            return &line;
        }
    }
    return nullptr;
}

} // namespace

TEST(SettingsText, Firmware56ShowsBothTemperaturesAndTheSmoothingValue) {
    const std::vector<std::string> common = {
        "Scanner Address = 12",
        "Last Active File = C   ",
        "Minimum Recorded Temperature  = -5 C    ",
        "Maximum Recorded Temperature  = 71 C    ",
        "Signal Smoothing Value  = 3    ",
        "Fault Code = 81  (hex)    ",
        "Serial Number = 123456          ",
        "Firmware Revision Level = 5.6",
        "Product Code = MB ",
        "Remote File Select = Enabled",
    };
    const SettingsImage image = firmware56Image();

    // Screen output has two empty lines after the file line and printer output has three, with the
    // same common lines.
    const SettingsText screen = renderSettingsText(image, "/data/123456.spt", SettingsTextTarget::Screen);
    EXPECT_EQ(screen.lines, expectedLines(common, 2, SCREEN_ROWS));
    EXPECT_EQ(screen.faultCode, 0x81u);

    const SettingsText paper = renderSettingsText(image, "/data/123456.spt", SettingsTextTarget::Printer);
    EXPECT_EQ(paper.lines, expectedLines(common, 3, withoutScreenTabs(SCREEN_ROWS)));
    EXPECT_EQ(paper.faultCode, 0x81u);
}

TEST(SettingsText, Firmware55TakesTheMaximumFromByte58AndHasNoMinimumOrSmoothing) {
    SettingsImage image = firmware56Image();
    // Byte 58 is set to 0xF6 so the 5.5 maximum reads −10, while the minimum and smoothing lines
    // drop out altogether.
    image.setFirmware({5, 5});
    image.bytes[58] = 0xF6;
    const std::vector<std::string> common = {
        "Scanner Address = 12",
        "Last Active File = C   ",
        "Maximum Recorded Temperature  = -10 C    ",
        "Fault Code = 81  (hex)    ",
        "Serial Number = 123456          ",
        "Firmware Revision Level = 5.5",
        "Product Code = MB ",
        "Remote File Select = Enabled",
    };
    EXPECT_EQ(renderSettingsText(image, "/data/123456.spt", SettingsTextTarget::Screen).lines,
              expectedLines(common, 2, SCREEN_ROWS));
}

TEST(SettingsText, CommonDataLinesFollowTheirBytes) {
    struct Case {
        const char* name;
        void (*change)(SettingsImage&);
        const char* prefix;
        const char* line;
    };
    // Each case changes one field of the 5.6 image and checks only the first line with its prefix.
    // Bit 0 or bit 2 of the product byte gives SB, and only 5.1 with variant 0x10 gets the B
    // suffix. Byte 0x12 turns remote select off and active file 7 shows "?". Fault codes print in
    // hex without leading zeros, and serials are padded to six digits.
    const Case cases[] = {
        {"SB by bit 0", [](SettingsImage& i) { i.setProductByte(0x01); }, "Product", "Product Code = SB"},
        {"SB by bit 2", [](SettingsImage& i) { i.setProductByte(0x14); }, "Product", "Product Code = SB"},
        {"MB", [](SettingsImage& i) { i.setProductByte(0x00); }, "Product", "Product Code = MB "},
        {"5.1 variant 1",
         [](SettingsImage& i) {
             i.setFirmware({5, 1});
             i.setRemoteFileSelect(0x10);
         },
         "Firmware", "Firmware Revision Level = 5.1B"},
        {"5.1 variant 2",
         [](SettingsImage& i) {
             i.setFirmware({5, 1});
             i.setRemoteFileSelect(0x20);
         },
         "Firmware", "Firmware Revision Level = 5.1"},
        {"5.2 variant 1",
         [](SettingsImage& i) {
             i.setFirmware({5, 2});
             i.setRemoteFileSelect(0x10);
         },
         "Firmware", "Firmware Revision Level = 5.2"},
        {"remote disabled", [](SettingsImage& i) { i.setRemoteFileSelect(0x12); }, "Remote",
         "Remote File Select = Disabled"},
        {"file A", [](SettingsImage& i) { i.setActiveFile(0); }, "Last", "Last Active File = A   "},
        {"file D", [](SettingsImage& i) { i.setActiveFile(3); }, "Last", "Last Active File = D   "},
        {"no such file", [](SettingsImage& i) { i.setActiveFile(7); }, "Last", "Last Active File = ?   "},
        {"no faults", [](SettingsImage& i) { i.setFaultCode(0); }, "Fault", "Fault Code = 0  (hex)    "},
        {"high faults", [](SettingsImage& i) { i.setFaultCode(0x80080000); }, "Fault",
         "Fault Code = 80080000  (hex)    "},
        {"small serial", [](SettingsImage& i) { i.setSerialNumber(4321); }, "Serial",
         "Serial Number = 004321          "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsImage image = firmware56Image();
        c.change(image);
        const SettingsText text = renderSettingsText(image, "x.spt", SettingsTextTarget::Screen);
        const std::string* line = findLine(text, c.prefix);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(*line, c.line);
        // The returned fault code must follow the image even when the case changes it.
        EXPECT_EQ(text.faultCode, image.faultCode());
    }
}

TEST(SettingsText, ThresholdsArePaddedToFiveCharacters) {
    struct Case {
        uint8_t code;
        const char* shown;
    };
    const Case cases[] = {
        {236, "1.0  "}, {232, "-0.0 "}, {228, "-1.0 "}, {0, "-58.0"}, {255, "5.8  "}, {233, "0.2  "},
    };
    for (const Case& c : cases) {
        // Threshold codes print with one decimal place, padded on the right to five characters:
        // 236 gives "1.0" plus two spaces, and 0 gives "-58.0" with no padding.
        SCOPED_TRACE(static_cast<int>(c.code));
        SettingsImage image = firmware56Image();
        FileRecord a = image.fileRecord(0);
        a.setThreshold(c.code);
        image.setFileRecord(0, a);
        // The printer target puts a single tab after the label, which matches the expected row
        // below.
        const SettingsText text = renderSettingsText(image, "x.spt", SettingsTextTarget::Printer);
        const std::string* row = findLine(text, "Threshold =");
        ASSERT_NE(row, nullptr);
        // Only File A's column changes; B, C and D keep the values from firmware56Image.
        EXPECT_EQ(*row, "Threshold =\t" + std::string(c.shown) + "\t-0.0 \t-58.0\t2.0  ");
    }
}

TEST(SettingsText, ViewFaultsListsTheDetailedLinesOfTheSetBits) {
    struct Case {
        uint32_t faultCode;
        const char* text;
    };
    // Zero gives one summary line. Otherwise there is a heading with the code in hex, then a
    // Critical Error(s) line when bit 7 is set, then one line per described bit from low to high.
    // Bit 0 alone adds no detail line, and every line ends with a newline.
    const Case cases[] = {
        {0, "No Faults Detected"},
        {0x00000081, "Fault Code = 81  (hex) \nCritical Error(s) Detected\nbit 7:\tCritical Error\n"},
        {0x00000001, "Fault Code = 1  (hex) \n"},
        {0x80000002, "Fault Code = 80000002  (hex) \nbit 1:\tInstruction Execution Error\nbit 31:\tOver "
                     "Temperature Lock Out "
                     "Fault\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(settingsFaultsText(c.faultCode), c.text) << std::hex << c.faultCode;
    }
}
