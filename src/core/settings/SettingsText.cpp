/*
 * Turns a settings image into the lines of its settings text: the file line, blank lines, the
 * common data, and then a 16-row table with one column per file. Screen text differs from other
 * targets only in how many blank lines follow the file line and in an extra tab after short
 * labels. Each table row pairs a label with a function that formats one file record, and the row
 * applies it to the four records in turn. The fault code is returned beside the lines so that
 * settingsFaultsText can explain it.
 */
#include "core/settings/SettingsText.h"

#include "core/protocol/Conversions.h"
#include "core/protocol/FaultText.h"

#include <array>
#include <cstdio>

namespace core::settings {

namespace {

// Labels shorter than this get a second tab on screen.
constexpr std::size_t SCREEN_LABEL_WIDTH = 18;

constexpr std::string_view COMMON_DATA_HEADING =
    "--------------------------------------------- Common Data ----------------------------------";
constexpr std::string_view FILE_DATA_HEADING =
    "--------------------------------------------- File Data ------------------------------------------";

// snprintf cuts any longer text to the 63 characters that fit the buffer.
std::string formatInt(const char* format, long long value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string formatHex(const char* format, uint32_t value) {
    char text[64];
    std::snprintf(text, sizeof text, format, static_cast<unsigned>(value));
    return text;
}

std::string formatDouble(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Takes the record's disabled flag, so true gives "Disabled".
std::string enabledText(bool disabled) {
    return disabled ? "Disabled" : "Enabled";
}

// Byte 64 holds the file number; its bit 5 is the scanner's own and is not part
// of the number. A number beyond D (a damaged file) shows as '?'.
char activeFileLetter(uint8_t activeFileByte) {
    // E.g. 0x21 gives file 1 and so 'B'; 0x05 or 0x24 give 4 or more and so '?'.
    const int file = activeFileByte & ~0x20;
    return file < static_cast<int>(SettingsImage::FILE_COUNT) ? static_cast<char>('A' + file) : '?';
}

// The value of a row for one file; the heading row ("File Attribute") has none
// and names the files instead.
using RowValue = std::string (*)(const FileRecord&);

struct Row {
    std::string_view label;
    RowValue value;
};

// Built on the first call. The entries' order is the order of the table lines, and the first
// entry's null value marks the heading row.
const std::array<Row, 16>& tableRows() {
    static const std::array<Row, 16> rows{{
        {"File Attribute", nullptr},
        {"Flicker Frequency =", [](const FileRecord& r) { return formatInt("%lld", r.flickerFrequency()); }},
        {"Flicker Bandwidth =", [](const FileRecord& r) { return formatInt("%lld", r.flickerBandwidth()); }},
        {"Threshold =",
         [](const FileRecord& r) {
             // The threshold is left-aligned in five columns with one decimal.
             return formatDouble("%-5.1f", protocol::thresholdDisplayDb(r.threshold()));
         }},
        {"Flame-On Time =", [](const FileRecord& r) { return formatInt("%lld", r.fort()); }},
        {"T. Flame-out Time =", [](const FileRecord& r) { return formatInt("%lld", r.tffrt()); }},
        {"M. Flame-out Time =", [](const FileRecord& r) { return formatInt("%lld", r.mffrt()); }},
        {"Gain Configuration =",
         [](const FileRecord& r) { return std::string(r.automaticGain() ? "Auto" : "Manual"); }},
        {"Max Auto Gain =",
         [](const FileRecord& r) {
             return formatDouble("%3.1f",
                                 protocol::maxAutoGainFromCode(r.maxAutoGain(), r.highGainChannel()));
         }},
        {"Manual Gain =",
         [](const FileRecord& r) {
             return formatDouble("%-5.1f", protocol::gainFromCode(r.manualGain(), r.highGainChannel()));
         }},
        {"Gain Channel =",
         [](const FileRecord& r) { return std::string(r.highGainChannel() ? "High" : "Low"); }},
        {"Noise Filter =", [](const FileRecord& r) { return enabledText(r.noiseFilterDisabled()); }},
        {"Mains Signal Logic =", [](const FileRecord& r) { return enabledText(r.mainsLogicDisabled()); }},
        {"Rails Signal Logic =", [](const FileRecord& r) { return enabledText(r.railLogicDisabled()); }},
        {"Solar Signal Logic =", [](const FileRecord& r) { return enabledText(r.solarLogicDisabled()); }},
        {"Flame Signal Logic =", [](const FileRecord& r) { return enabledText(r.flameLogicDisabled()); }},
    }};
    return rows;
}

std::string tableRow(const Row& row, const SettingsImage& image, SettingsTextTarget target) {
    std::string line(row.label);
    line += '\t';
    // On screen a label under 18 characters, e.g. "Threshold =" (11), gets a second tab, so its
    // values line up with those after longer labels such as "Gain Configuration =" (20).
    if (target == SettingsTextTarget::Screen && row.label.size() < SCREEN_LABEL_WIDTH) {
        line += '\t';
    }
    for (std::size_t file = 0; file < SettingsImage::FILE_COUNT; ++file) {
        if (file > 0) {
            line += '\t';
        }
        // The heading row writes "File A" to "File D" in place of values.
        if (row.value == nullptr) {
            line += "File ";
            line += static_cast<char>('A' + file);
        } else {
            // File numbers here stay within 0 to 3, so fileRecord never falls back to its all-zero
            // record.
            line += row.value(image.fileRecord(file));
        }
    }
    return line;
}

} // namespace

SettingsText renderSettingsText(const SettingsImage& image, std::string_view path,
                                SettingsTextTarget target) {
    SettingsText text;
    text.faultCode = image.faultCode();
    std::vector<std::string>& lines = text.lines;

    lines.push_back("File:  " + std::string(path) + "   ");
    // Screen text gets two empty lines after the file line and other targets get three.
    lines.resize(lines.size() + (target == SettingsTextTarget::Screen ? 2 : 3));
    lines.emplace_back(COMMON_DATA_HEADING);
    lines.push_back(formatInt("Scanner Address = %lld", image.address()));
    lines.push_back(std::string("Last Active File = ") + activeFileLetter(image.activeFile()) + "   ");
    // The minimum and smoothing lines appear only when hasSmoothingByte holds, so an older image's
    // text has two lines fewer.
    if (const std::optional<int> minimum = image.minTemperature()) {
        lines.push_back(formatInt("Minimum Recorded Temperature  = %lld C    ", *minimum));
    }
    lines.push_back(formatInt("Maximum Recorded Temperature  = %lld C    ", image.maxTemperature()));
    if (const std::optional<uint8_t> smoothing = image.smoothing()) {
        lines.push_back(formatInt("Signal Smoothing Value  = %lld    ", *smoothing));
    }
    // %0X has no width, so no leading zeros are added; e.g. 0x1A0 shows as "1A0".
    lines.push_back(formatHex("Fault Code = %0X  (hex)    ", text.faultCode));
    lines.push_back("Serial Number = " + image.serialText() + "          ");
    lines.push_back("Firmware Revision Level = " + image.firmwareDisplayText());
    // Either SB bit of byte 70 gives SB; every other code is shown as MB.
    lines.emplace_back(image.isSbProduct() ? "Product Code = SB" : "Product Code = MB ");
    lines.emplace_back(image.remoteFileSelectEnabled() ? "Remote File Select = Enabled"
                                                       : "Remote File Select = Disabled");
    lines.emplace_back();
    lines.emplace_back(FILE_DATA_HEADING);
    for (const Row& row : tableRows()) {
        lines.push_back(tableRow(row, image, target));
    }
    return text;
}

std::string settingsFaultsText(uint32_t faultCode) {
    // A zero code gives the fixed no-faults text instead of a hex line.
    if (faultCode == 0) {
        return std::string(NO_FAULTS_TEXT);
    }
    // E.g. code 0x10 gives "Fault Code = 10  (hex) ", a line break, then the detailed fault text.
    return formatHex("Fault Code = %0X  (hex) \n", faultCode) + protocol::detailedFaultText(faultCode);
}

} // namespace core::settings
