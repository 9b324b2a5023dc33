#pragma once
// A plant's scanner list as a spreadsheet exports it, one scanner per line:
// address, serial number, name, group, style. The last three may be left out
// or empty (no name, no group, a bar icon).
//
// - Blank lines and lines starting with '#' are skipped.
// - The first remaining line is a header, and skipped, when its first field is
//   "address" (any case).
// - Fields are separated by commas; blanks around a field are dropped. A field
//   in double quotes keeps its commas and blanks, and "" inside it is one
//   quote. A quote cannot run past the end of its line.
// - A UTF-8 byte-order mark and Windows line ends are accepted.
#include "core/network/ScannerEntry.h"

#include <string>
#include <string_view>
#include <vector>

namespace core::network {

struct CsvScanner {
    int line = 0; // 1-based, as an editor counts
    ScannerEntry entry;
};

struct ScannerCsv {
    std::vector<CsvScanner> scanners;
    // The first line that is not a scanner, and why; 0 when every line is.
    int badLine = 0;
    std::string problem;
};

ScannerCsv readScannerCsv(std::string_view text);

} // namespace core::network
