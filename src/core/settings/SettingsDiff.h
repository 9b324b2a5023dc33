#pragma once
// A settings file compared with what a scanner holds now: the lines of the
// settings text whose setpoints differ, the file's beside the scanner's.
//
// Setpoints are what a restore puts back and the operator chose: the four
// files' table rows, the last active file, remote file select and the signal
// smoothing value. What a scanner measures or is (temperatures, fault code,
// address, serial number, firmware, product code) is left out: a backup of
// the same scanner differs there without anything having been changed.
#include "core/settings/SettingsImage.h"

#include <string>
#include <string_view>
#include <vector>

namespace core::settings {

struct SettingsDifference {
    // The line of each side's settings text; empty on the side whose firmware
    // has no such line (the smoothing value before 5.6).
    std::string fileLine;
    std::string scannerLine;

    bool operator==(const SettingsDifference&) const = default;
};

// In the order of the file's text, then the lines only the scanner has.
std::vector<SettingsDifference> settingsDifferences(const SettingsImage& file, const SettingsImage& scanner);

// A table row's tabs as blanks: the label in 22 columns, each value in 8.
std::string expandedLine(std::string_view line);

// The differences side by side for a terminal: a heading, then per difference
// the file's expanded line, " | " and the scanner's, the file side padded to
// one width.
std::vector<std::string> sideBySide(const std::vector<SettingsDifference>& differences);

// Said when nothing differs.
inline constexpr std::string_view COMPARE_CAPTION = "Compare with Scanner File";
std::string agreeText(std::string_view path);

} // namespace core::settings
