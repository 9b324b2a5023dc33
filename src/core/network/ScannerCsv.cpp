/*
 * Parses exported scanner-list text into checked scanner entries. readScannerCsv cuts the text
 * into lines and skips blank and comment lines. It splits each remaining line with splitFields,
 * drops an optional header, pads the fields to five and passes them to readScannerEntry. The first
 * failure ends the read: the result then holds that line's number and the reason, with no
 * scanners, so a caller never gets a partial list.
 */
#include "core/network/ScannerCsv.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <utility>

namespace core::network {

namespace {

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
constexpr std::size_t FIELD_COUNT = 5;

bool blank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

struct Fields {
    std::vector<std::string> values;
    std::string problem;
};

// Walks the line once with a single cursor. A quoted field is copied up to its closing quote, with
// doubled quotes collapsed; an unquoted field runs to the next comma and is trimmed. A trailing
// comma yields a final empty field, so "5,123," gives three values, and an empty line gives one
// empty value.
Fields splitFields(std::string_view line) {
    Fields fields;
    std::size_t at = 0;
    while (true) {
        while (at < line.size() && blank(line[at])) {
            ++at;
        }
        std::string value;
        if (at < line.size() && line[at] == '"') {
            ++at;
            bool closed = false;
            while (at < line.size()) {
                if (line[at] != '"') {
                    value += line[at++];
                } else if (at + 1 < line.size() && line[at + 1] == '"') {
                    value += '"';
                    at += 2;
                } else {
                    closed = true;
                    ++at;
                    break;
                }
            }
            // Reaching the line's end inside quotes fails the whole line rather than taking what
            // was read.
            if (!closed) {
                return {{}, "a quoted field has no closing quote"};
            }
            while (at < line.size() && blank(line[at])) {
                ++at;
            }
            // Only blanks may come between the closing quote and the next comma, so "ab"c is
            // refused.
            if (at < line.size() && line[at] != ',') {
                return {{}, "text after a quoted field"};
            }
        } else {
            // find gives npos when no comma is left, and min clamps that to the line's end.
            const std::size_t end = std::min(line.find(',', at), line.size());
            value = trimmed(line.substr(at, end - at));
            at = end;
        }
        fields.values.push_back(std::move(value));
        if (at >= line.size()) {
            return fields;
        }
        ++at; // the comma
    }
}

bool isHeader(const std::vector<std::string>& fields) {
    // fields always has at least one value, because splitFields pushes one before it can return
    // successfully.
    std::string first = fields.front();
    std::transform(first.begin(), first.end(), first.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return first == "address";
}

} // namespace

ScannerCsv readScannerCsv(std::string_view text) {
    // The mark is stripped only at the very start of the text.
    if (text.starts_with(BYTE_ORDER_MARK)) {
        text.remove_prefix(BYTE_ORDER_MARK.size());
    }
    ScannerCsv csv;
    // The header is allowed only on the first line that gets past splitting; the exchange below
    // clears this flag on that line whether it was a header or not.
    bool headerPossible = true;
    int number = 0;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        // min(end + 1, size) lets a last line with no newline consume the rest of the text, which
        // ends the loop.
        text.remove_prefix(std::min(end + 1, text.size()));
        // Every line is counted, skipped ones too, so badLine and CsvScanner::line match an
        // editor's line numbers.
        ++number;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        // A comment line may start with blanks before its '#'.
        if (trimmed(line).empty() || trimmed(line).front() == '#') {
            continue;
        }
        // Clearing scanners here is what guarantees that an error result carries no entries read
        // before the bad line.
        const auto fail = [&](std::string problem) {
            csv.badLine = number;
            csv.problem = std::move(problem);
            csv.scanners.clear();
            return csv;
        };
        Fields fields = splitFields(line);
        if (!fields.problem.empty()) {
            return fail(fields.problem);
        }
        if (std::exchange(headerPossible, false) && isHeader(fields.values)) {
            continue;
        }
        // Two to five fields are accepted: the address and serial number are required, and the
        // rest may be left out.
        if (fields.values.size() < 2 || fields.values.size() > FIELD_COUNT) {
            return fail(std::to_string(fields.values.size()) +
                        " fields; a scanner is address, serial number, name, group, style");
        }
        // The missing trailing fields become empty strings, which readScannerEntry reads as no
        // name, no group and the bar style.
        fields.values.resize(FIELD_COUNT);
        const std::vector<std::string>& v = fields.values;
        ScannerEntryRead read = readScannerEntry(v[0], v[1], v[2], v[3], v[4]);
        if (!read.entry) {
            return fail(read.problem);
        }
        csv.scanners.push_back({number, std::move(*read.entry)});
    }
    return csv;
}

} // namespace core::network
