// A plant's scanner list comes from whatever a spreadsheet exported, or from
// any file named by mistake: the reader must take any bytes, say which line
// it refused, and hand on only entries the network can take as they are.
#include "core/network/NetworkEditing.h"
#include "core/network/NetworkFile.h"
#include "core/network/ScannerCsv.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace core::network;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ScannerCsv csv = readScannerCsv(text);
    if ((csv.badLine != 0) == csv.problem.empty()) {
        std::abort();
    }
    // Lines are counted as an editor counts them, in order, and none is past
    // the text's end.
    const auto lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    int previous = 0;
    for (const CsvScanner& scanner : csv.scanners) {
        if (scanner.line <= previous || scanner.line > lines) {
            std::abort();
        }
        previous = scanner.line;
    }
    if (csv.badLine < 0 || csv.badLine > lines) {
        std::abort();
    }
    // What `sptctl grf import` does next: every entry into one network.
    NetworkRecord record;
    for (const CsvScanner& scanner : csv.scanners) {
        addScannerEntry(record, scanner.entry);
    }
    const auto addresses = iconAddresses(record);
    if (addresses.size() > MAX_SCANNERS || static_cast<int>(addresses.size()) != record.count()) {
        std::abort();
    }
    volatile std::size_t sink = scannerListLines(record).size() + saveCheck(record).has_value();
    (void)sink;
    return 0;
}
