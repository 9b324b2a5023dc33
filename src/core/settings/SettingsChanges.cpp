/*
 * Builds the change record of a write by comparing two settings pages. Each page is rendered as
 * printer text and split into named values, and values that differ are listed by name. Bytes that
 * the text neither shows nor uses for framing are compared directly and listed as runs of hex.
 * Active-file blocks are compared by placing each one on an otherwise default page first.
 */
#include "core/settings/SettingsChanges.h"

#include "core/settings/SettingsText.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>

namespace core::settings {

namespace {

struct Entry {
    std::string field;
    std::string value;
};

// Strips spaces and tabs from both ends only.
std::string trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return std::string(text);
}

// Empty parts are kept: two tabs in a row give an empty part, and text without the separator gives
// one part, the whole text.
std::vector<std::string> split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    for (std::size_t at = 0;;) {
        const std::size_t end = text.find(separator, at);
        parts.emplace_back(text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
        if (end == std::string_view::npos) {
            return parts;
        }
        at = end + 1;
    }
}

// The named values of an image's settings text: "Label (File X)" for each file
// of a table row, "Label" for a common line.
std::vector<Entry> textEntries(const SettingsImage& image) {
    // Printer text puts one tab after a row's label, so the first cell holds the whole label.
    const SettingsText text = renderSettingsText(image, "", SettingsTextTarget::Printer);
    std::vector<Entry> entries;
    for (const std::string& line : text.lines) {
        if (line.find('\t') != std::string::npos) {
            const std::vector<std::string> cells = split(line, '\t');
            std::string label = trimmed(cells.front());
            // Only a label ending in " =" marks a setpoint row.
            if (label.size() > 2 && label.ends_with(" =")) {
                label.resize(label.size() - 2);
            } else {
                continue; // the row naming the files
            }
            // Cell 1 is file A; cells beyond FILE_COUNT are ignored, and a short row yields fewer
            // files.
            for (std::size_t file = 1; file < cells.size() && file <= SettingsImage::FILE_COUNT; ++file) {
                entries.push_back({label + " (File " + static_cast<char>('A' + file - 1) + ")", trimmed(cells[file])});
            }
            continue;
        }
        const std::size_t equals = line.find(" = ");
        // A common line needs " = " with a blank on both sides, and its value is everything after
        // the first such match.
        if (equals != std::string::npos && !line.starts_with("File:")) {
            entries.push_back({trimmed(line.substr(0, equals)), trimmed(line.substr(equals + 3))});
        }
    }
    return entries;
}

std::vector<audit::FieldChange> textChanges(const SettingsImage& before, const SettingsImage& after) {
    const std::vector<Entry> old = textEntries(before);
    const std::vector<Entry> now = textEntries(after);
    std::vector<audit::FieldChange> changes;
    // Entries are walked in the new text's order; a field that only the old text has is not
    // reported.
    for (const Entry& entry : now) {
        // The first field of the same name in the old text is the match; a field missing there
        // counts as an empty previous value.
        const auto match = std::find_if(old.begin(), old.end(), [&](const Entry& e) { return e.field == entry.field; });
        const std::string previous = match == old.end() ? std::string() : match->value;
        if (previous != entry.value) {
            changes.push_back({entry.field, previous, entry.value});
        }
    }
    return changes;
}

// Bytes the settings text shows, or that frame the page rather than hold a
// setting (header, selector, write marker, CRC).
bool shownOrFraming(std::size_t offset) {
    using I = SettingsImage;
    const auto within = [offset](std::size_t first, std::size_t count) {
        return offset >= first && offset < first + count;
    };
    // Covers bytes from 0 up to FILE_RECORDS, the file records themselves, then each named field
    // with its width in bytes.
    return within(0, I::FILE_RECORDS) || within(I::FILE_RECORDS, I::FILE_COUNT * FileRecord::SIZE) ||
           within(I::SMOOTHING_OR_OLD_MAX_TEMPERATURE, 1) || within(I::FAULT_CODE, 4) ||
           within(I::REMOTE_FILE_SELECT, 2) || within(I::SERIAL_NUMBER, 5) || within(I::WRITE_MARKER, 1) ||
           within(I::MAX_TEMPERATURE, 2) || within(I::FIRMWARE_MAJOR, 2) || within(I::CRC, 2);
}

std::string hexBytes(const SettingsImage& image, std::size_t first, std::size_t end) {
    std::string text;
    for (std::size_t i = first; i < end; ++i) {
        // Two hex digits plus the terminating zero fit in four chars.
        std::array<char, 4> digits{};
        std::snprintf(digits.data(), digits.size(), "%02X", image.bytes[i]);
        // E.g. bytes 0x0A and 0xFF give "0A FF".
        text += (i == first ? "" : " ") + std::string(digits.data());
    }
    return text;
}

// Each run of differing bytes that the text does not show, as "Byte N" or
// "Bytes N-M" with the bytes in hex.
std::vector<audit::FieldChange> byteChanges(const SettingsImage& before, const SettingsImage& after) {
    std::vector<audit::FieldChange> changes;
    for (std::size_t at = 0; at < SettingsImage::SIZE;) {
        if (shownOrFraming(at) || before.bytes[at] == after.bytes[at]) {
            ++at;
            continue;
        }
        std::size_t end = at + 1;
        // A run ends at the first byte that is equal, shown or framing, or at the end of the page:
        // differing bytes 70, 71 and 72, none of them shown or framing, give "Bytes 70-72", and a
        // lone byte 70 gives "Byte 70".
        while (end < SettingsImage::SIZE && !shownOrFraming(end) && before.bytes[end] != after.bytes[end]) {
            ++end;
        }
        const std::string field = end == at + 1 ? "Byte " + std::to_string(at)
                                                : "Bytes " + std::to_string(at) + "-" + std::to_string(end - 1);
        changes.push_back({field, hexBytes(before, at, end), hexBytes(after, at, end)});
        at = end;
    }
    return changes;
}

// A page holding only what a block carries, so that the block's fields are
// named and shown as the settings text shows them.
SettingsImage pageOfBlock(const ActiveFileBlock& block) {
    // All else stays as a default page holds it, built the same way for both blocks, so only the
    // block's own lines can differ.
    SettingsImage image;
    // A firmware that has the smoothing value, which the block carries.
    image.setFirmware(protocol::FirmwareVersion{5, 6});
    image.setFileRecord(block.file(), block.fileRecord());
    image.setActiveFile(block.activeFile());
    image.setSmoothing(block.smoothing());
    return image;
}

} // namespace

std::vector<audit::FieldChange> imageChanges(const SettingsImage& before, const SettingsImage& after) {
    // Named text changes come first, then the unnamed byte runs.
    std::vector<audit::FieldChange> changes = textChanges(before, after);
    const std::vector<audit::FieldChange> bytes = byteChanges(before, after);
    changes.insert(changes.end(), bytes.begin(), bytes.end());
    return changes;
}

std::vector<audit::FieldChange> blockChanges(const ActiveFileBlock& before, const ActiveFileBlock& after) {
    // Only the rendered text is compared; the bytes of these pages are not.
    return textChanges(pageOfBlock(before), pageOfBlock(after));
}

audit::ScannerRef scannerOf(const SettingsImage& image) {
    return {image.address(), image.serialText(), image.firmwareDisplayText()};
}

} // namespace core::settings
