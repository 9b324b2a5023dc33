#pragma once
// The change record as people read it: the records a filter keeps, as the rows
// of the table that sptctl prints and the desktop program shows, and as CSV.
#include "core/audit/ChangeRecord.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace core::audit {

struct ChangeFilter {
    // The serial number as printed, e.g. "512345".
    std::optional<std::string> serial;
    std::optional<int> address;
    // YYYY-MM-DD: records of that day (UTC) and later.
    std::optional<std::string> since;

    bool keeps(const ChangeRecord& record) const;
};

// The filter a window's one entry field makes: empty keeps everything, a
// number of up to three digits is an address, a longer one a serial number.
ChangeFilter filterFromText(const std::string& text);

std::vector<ChangeRecord> filterRecords(const std::vector<ChangeRecord>& records, const ChangeFilter& filter);

// A YYYY-MM-DD date as the filter takes it; false for anything else.
bool isDateText(const std::string& text);

inline constexpr std::array<const char*, 6> TABLE_COLUMNS = {"Time", "User", "Scanner", "Action", "Change",
                                                             "Outcome"};
using TableRow = std::array<std::string, TABLE_COLUMNS.size()>;

TableRow tableRow(const ChangeRecord& record);
// "5 (512345)", "5", "serial 512345" or "-".
std::string scannerText(const ScannerRef& scanner);
// "Threshold: -20 dB -> -10 dB; Gain: 5 -> 7", or "-" without changes.
std::string changesText(const std::vector<FieldChange>& changes);

// The table as aligned text with a heading line, for a terminal.
std::string tableText(const std::vector<ChangeRecord>& records);

// Every field of every record, one line each after a heading, quoted where
// a field holds a comma, a quote or a line end.
std::string csvText(const std::vector<ChangeRecord>& records);

} // namespace core::audit
