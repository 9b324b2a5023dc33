/*
 * Turns change records into what people read: filterFromText makes a ChangeFilter from one entry
 * field, filterRecords keeps the records that the filter's keeps accepts, and tableRow,
 * scannerText and changesText shape each record into the six columns that tableText pads into
 * aligned lines. csvText writes every field of each record instead, quoting through csvField. None
 * of these functions keep state between calls.
 */
#include "core/audit/ChangeTable.h"

#include "core/audit/ChangeRecordText.h"

#include <algorithm>
#include <cctype>

namespace core::audit {

namespace {

// Quotes only a field holding a comma, quote or line end, doubling each inner quote: say "hi"
// becomes "say ""hi""" while plain text passes as it is.
std::string csvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) {
        return text;
    }
    std::string quoted = "\"";
    for (const char c : text) {
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    return quoted + "\"";
}

// Columns are as wide as their widest text in characters, not bytes: a unit
// such as "°" is two bytes of UTF-8.
std::size_t displayWidth(const std::string& text) {
    // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so "°", the bytes C2 B0,
    // counts as one.
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

} // namespace

bool ChangeFilter::keeps(const ChangeRecord& record) const {
    const ScannerRef& scanner = record.write.scanner;
    // Comparing optionals, a filter serial drops a record whose scanner has no serial as well as
    // one with another serial; an unset filter field lets every record through.
    if (serial && scanner.serial != serial) {
        return false;
    }
    if (address && scanner.address != address) {
        return false;
    }
    // ISO 8601 times in UTC sort as text.
    return !since || record.time.substr(0, since->size()) >= *since;
}

ChangeFilter filterFromText(const std::string& text) {
    // Spaces are dropped first, so "512 345" filters by serial "512345" and " 5 " by address 5.
    std::string entry;
    for (const char c : text) {
        if (c != ' ') {
            entry += c;
        }
    }
    ChangeFilter filter;
    if (entry.empty()) {
        return filter;
    }
    const bool digits =
        std::all_of(entry.begin(), entry.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
    // std::stoi cannot overflow here: at most three digits give addresses 0 to 999, while "0005"
    // has four digits and becomes a serial.
    if (digits && entry.size() <= 3) {
        filter.address = std::stoi(entry);
    } else {
        filter.serial = entry;
    }
    return filter;
}

std::vector<ChangeRecord> filterRecords(const std::vector<ChangeRecord>& records, const ChangeFilter& filter) {
    std::vector<ChangeRecord> kept;
    std::copy_if(records.begin(), records.end(), std::back_inserter(kept),
                 [&](const ChangeRecord& record) { return filter.keeps(record); });
    return kept;
}

bool isDateText(const std::string& text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
        return false;
    }
    // Each digit position is checked before std::stoi reads the month and day below, so stoi never
    // meets a non-digit.
    for (const std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        if (std::isdigit(static_cast<unsigned char>(text[i])) == 0) {
            return false;
        }
    }
    const int month = std::stoi(text.substr(5, 2));
    const int day = std::stoi(text.substr(8, 2));
    return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

std::string scannerText(const ScannerRef& scanner) {
    if (scanner.address && scanner.serial) {
        return std::to_string(*scanner.address) + " (" + *scanner.serial + ")";
    }
    if (scanner.address) {
        return std::to_string(*scanner.address);
    }
    return scanner.serial ? "serial " + *scanner.serial : "-";
}

std::string changesText(const std::vector<FieldChange>& changes) {
    if (changes.empty()) {
        return "-";
    }
    std::string text;
    for (const FieldChange& change : changes) {
        // The "; " separator goes only between changes, never before the first.
        if (!text.empty()) {
            text += "; ";
        }
        text += change.field + ": " + change.before + " -> " + change.after;
    }
    return text;
}

TableRow tableRow(const ChangeRecord& record) {
    return {record.time, record.user, scannerText(record.write.scanner), record.write.action,
            changesText(record.write.changes), std::string(outcomeWord(record.write.outcome))};
}

// Sizes every column to its widest cell, heading included. Each cell but the last is then padded
// with that width's remainder plus two spaces, so no line ends in spaces: in a Time column 24
// wide, the 4-character heading gets 22 spaces.
std::string tableText(const std::vector<ChangeRecord>& records) {
    std::vector<TableRow> rows;
    TableRow heading;
    std::copy(TABLE_COLUMNS.begin(), TABLE_COLUMNS.end(), heading.begin());
    rows.push_back(heading);
    for (const ChangeRecord& record : records) {
        rows.push_back(tableRow(record));
    }
    std::array<std::size_t, TABLE_COLUMNS.size()> widths{};
    for (const TableRow& row : rows) {
        for (std::size_t column = 0; column < row.size(); ++column) {
            widths[column] = std::max(widths[column], displayWidth(row[column]));
        }
    }
    std::string text;
    for (const TableRow& row : rows) {
        std::string line;
        for (std::size_t column = 0; column < row.size(); ++column) {
            line += row[column];
            if (column + 1 < row.size()) {
                line += std::string(widths[column] - displayWidth(row[column]) + 2, ' ');
            }
        }
        text += line + "\n";
    }
    return text;
}

std::string csvText(const std::vector<ChangeRecord>& records) {
    // Twelve columns in the order of the fields vector below; changing one means changing the
    // other the same way.
    std::string text = "Time,User,Host,Program,Port,Address,Serial,Firmware,Action,Changes,Outcome,Hash\n";
    for (const ChangeRecord& record : records) {
        const WriteReport& write = record.write;
        const std::vector<std::string> fields{record.time,
                                              record.user,
                                              record.host,
                                              record.program,
                                              write.port,
                                              write.scanner.address ? std::to_string(*write.scanner.address) : "",
                                              write.scanner.serial.value_or(""),
                                              write.scanner.firmware.value_or(""),
                                              write.action,
                                              write.changes.empty() ? "" : changesText(write.changes),
                                              std::string(outcomeWord(write.outcome)),
                                              record.hash};
        for (std::size_t i = 0; i < fields.size(); ++i) {
            // A comma goes before every field but the first, so a line has eleven commas besides
            // any inside quoted fields.
            text += (i == 0 ? "" : ",") + csvField(fields[i]);
        }
        text += "\n";
    }
    return text;
}

} // namespace core::audit
