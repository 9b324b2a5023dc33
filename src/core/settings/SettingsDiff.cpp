/*
 * Compares the setpoint lines of a file's settings text with a scanner's and lays the differing
 * lines out in two columns. Both images are rendered as printer text, and every table row and
 * three common lines are keyed by their label. Lines are paired by key; expandedLine turns each
 * line's tabs into fixed columns, and sideBySide then sets the file side and the scanner side next
 * to each other.
 */
#include "core/settings/SettingsDiff.h"

#include "core/io/Padded.h"
#include "core/settings/SettingsText.h"

#include <algorithm>
#include <array>

namespace core::settings {

namespace {

using core::io::padded;

// expandedLine pads the label to 22 columns and each later field to 8.
constexpr std::size_t LABEL_COLUMNS = 22;
constexpr std::size_t VALUE_COLUMNS = 8;

// The common-data lines that hold setpoints; the table rows all do.
constexpr std::array<std::string_view, 3> COMMON_SETPOINTS{"Last Active File", "Remote File Select",
                                                           "Signal Smoothing Value"};

struct KeyedLine {
    std::string key;
    std::string text;
};

// Only spaces are removed, and only at the end.
std::string_view trimmedRight(std::string_view text) {
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    return text;
}

// The setpoint lines of an image's text, each with what names it: the label
// before its tab or before " =".
std::vector<KeyedLine> setpointLines(const SettingsImage& image) {
    // On paper a row has one tab after its label, whatever the label's length.
    const SettingsText text = renderSettingsText(image, "", SettingsTextTarget::Printer);
    std::vector<KeyedLine> lines;
    for (const std::string& line : text.lines) {
        const std::size_t tab = line.find('\t');
        if (tab != std::string::npos) {
            // The key is everything before the first tab, kept as rendered with " =" included.
            lines.push_back({line.substr(0, tab), line});
            continue;
        }
        // Without " =" the find gives npos and the whole line, trimmed, is the key; the line
        // counts only if that key is one of COMMON_SETPOINTS.
        const std::string key(trimmedRight(std::string_view(line).substr(0, line.find(" ="))));
        if (std::find(COMMON_SETPOINTS.begin(), COMMON_SETPOINTS.end(), key) != COMMON_SETPOINTS.end()) {
            lines.push_back({key, std::string(trimmedRight(line))});
        }
    }
    return lines;
}

// Returns the first line with the key, or null, so of duplicate keys only the first is ever found.
const KeyedLine* find(const std::vector<KeyedLine>& lines, const std::string& key) {
    const auto found =
        std::find_if(lines.begin(), lines.end(), [&key](const KeyedLine& line) { return line.key == key; });
    return found == lines.end() ? nullptr : &*found;
}

} // namespace

std::vector<SettingsDifference> settingsDifferences(const SettingsImage& file, const SettingsImage& scanner) {
    const std::vector<KeyedLine> fileLines = setpointLines(file);
    const std::vector<KeyedLine> scannerLines = setpointLines(scanner);
    std::vector<SettingsDifference> differences;
    // File lines come first in file order, each with its scanner line or an empty one; then come
    // scanner lines whose key the file lacks, with an empty file side. Lines with equal text drop
    // out.
    for (const KeyedLine& line : fileLines) {
        const KeyedLine* other = find(scannerLines, line.key);
        if (!other || other->text != line.text) {
            differences.push_back({line.text, other ? other->text : std::string()});
        }
    }
    for (const KeyedLine& line : scannerLines) {
        if (!find(fileLines, line.key)) {
            differences.push_back({std::string(), line.text});
        }
    }
    return differences;
}

std::string expandedLine(std::string_view line) {
    std::string out;
    std::size_t width = LABEL_COLUMNS;
    // E.g. the fields "Threshold =", "-10" and "-12", tab-separated, give "Threshold = " padded to
    // 22 columns, "-10 " padded to 8, then "-12".
    while (true) {
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos) {
            out += line;
            // The last field is not padded, and trailing blanks are cut, so an empty line stays
            // empty.
            return std::string(trimmedRight(out));
        }
        // A field as wide as its column or wider still gets one blank.
        out += padded(std::string(line.substr(0, tab)) + ' ', width);
        line.remove_prefix(tab + 1);
        width = VALUE_COLUMNS;
    }
}

std::vector<std::string> sideBySide(const std::vector<SettingsDifference>& differences) {
    std::vector<std::pair<std::string, std::string>> rows{{"File", "Scanner"}};
    std::size_t width = 0;
    for (const SettingsDifference& difference : differences) {
        rows.emplace_back(expandedLine(difference.fileLine), expandedLine(difference.scannerLine));
    }
    // The width is that of the longest file side, "File" included, so every bar lines up.
    for (const auto& row : rows) {
        width = std::max(width, row.first.size());
    }
    std::vector<std::string> lines;
    for (const auto& [fileSide, scannerSide] : rows) {
        // Trimming drops the blank after the bar when the scanner side is empty.
        lines.push_back(std::string(trimmedRight(padded(fileSide, width) + " | " + scannerSide)));
    }
    return lines;
}

std::string agreeText(std::string_view path) {
    return "The scanner's setpoints agree with " + std::string(path);
}

} // namespace core::settings
