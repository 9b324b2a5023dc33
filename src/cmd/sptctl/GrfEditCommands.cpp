/*
 * Implements the grf add, remove and import commands, which edit a network file in memory and then
 * write it back whole. Each command opens the network through openNetwork, which gives a new empty
 * network when the path does not exist, and changes it with addScannerEntry or deleteScanner. Only
 * after the change succeeds does it call saveNetwork, so a refused change never touches the file.
 * Exit 2 means a file could not be read, loaded or saved or a list line is bad; 1 means the
 * network refused the change; bad arguments throw UsageError. Import reads and parses the whole
 * list before it opens the network.
 */
#include "GrfEditCommands.h"

#include "Arguments.h"

#include "core/network/NetworkEditing.h"
#include "core/network/NetworkFile.h"
#include "core/network/ScannerCsv.h"
#include "core/network/ScannerEntry.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

namespace sptctl {

using namespace core::network;

namespace {

// A file at most this long is a plant's list; anything longer is not one.
constexpr std::uintmax_t MAX_CSV_BYTES = 1024 * 1024;

// The network in FILE, or a new one when there is no such file yet. Nothing,
// after saying why, for a file that is not a network.
std::optional<NetworkRecord> openNetwork(const std::string& path) {
    // A failed existence check also counts as "no file", so a new network is returned and any real
    // trouble surfaces when saving.
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        return NetworkRecord::createNew();
    }
    LoadResult loaded = loadNetworkFile(path);
    switch (loaded.status) {
    case LoadStatus::Refused:
        std::cerr << loaded.error << "\n";
        return std::nullopt;
    case LoadStatus::NotGraphicsFile:
        std::cerr << path << ": " << notGraphicsFileNotice().text << "\n";
        return std::nullopt;
    case LoadStatus::Loaded:
        break;
    }
    // Repairs go to stderr, which leaves stdout with just the one result line.
    for (const std::string& repair : loaded.repairs) {
        std::cerr << "Repaired: " << repair << "\n";
    }
    return std::move(loaded.record);
}

// Returns whether the store worked; on failure the store's own error text is printed first.
bool saveNetwork(const std::string& path, NetworkRecord& record) {
    const core::io::FileResult stored = storeNetworkFile(path, record);
    if (!stored.ok) {
        std::cerr << stored.error << "\n";
    }
    return stored.ok;
}

// The size is checked before anything is read, so an oversized file is never loaded into memory. A
// file_size error, such as for a missing path, is printed with the system's message.
std::optional<std::string> readText(const std::string& path) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size > MAX_CSV_BYTES) {
        std::cerr << path << ": " << (error ? error.message() : "larger than a scanner list can be") << "\n";
        return std::nullopt;
    }
    // Opened in binary, so the bytes and line endings reach readScannerCsv unchanged.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // A failed open leaves the ifstream in a failed state, so an unreadable file is caught here as
    // well as a failed read.
    if (!in) {
        std::cerr << path << ": cannot be read\n";
        return std::nullopt;
    }
    return text.str();
}

} // namespace

// --address and --serial are required, while name, group and style default to empty.
// readScannerEntry checks them, and an entry it rejects becomes a usage error carrying its problem
// text. A missing network file is created.
int runGrfAdd(const std::vector<std::string>& words) {
    const Arguments args(words, {"--address", "--serial", "--name", "--group", "--style"}, {});
    const std::string path = args.onlyPositional("FILE");
    const ScannerEntryRead read = readScannerEntry(
        args.required("--address"), args.required("--serial"), args.value("--name").value_or(""),
        args.value("--group").value_or(""), args.value("--style").value_or(""));
    if (!read.entry) {
        throw UsageError{read.problem};
    }
    std::optional<NetworkRecord> record = openNetwork(path);
    if (!record) {
        return 2;
    }
    // A refused add yields a notice from addNotice; the command then exits 1 without saving.
    const AddOutcome outcome = addScannerEntry(*record, *read.entry);
    if (const auto notice = addNotice(outcome)) {
        std::cerr << notice->text << "\n";
        return 1;
    }
    if (!saveNetwork(path, *record)) {
        return 2;
    }
    std::cout << "Scanner " << read.entry->address << " added to " << path << "\n";
    return 0;
}

// Only --address and FILE are taken, and requiredInt keeps the address within the scanner address
// range.
int runGrfRemove(const std::vector<std::string>& words) {
    const Arguments args(words, {"--address"}, {});
    const std::string path = args.onlyPositional("FILE");
    const int address = args.requiredInt("--address", FIRST_SCANNER_ADDRESS, LAST_SCANNER_ADDRESS);
    std::error_code error;
    // Needed because openNetwork would make an empty network for a missing path, and the remove
    // would then just fail as "no scanner".
    if (!std::filesystem::exists(path, error)) {
        std::cerr << path << " does not exist\n";
        return 2;
    }
    std::optional<NetworkRecord> record = openNetwork(path);
    if (!record) {
        return 2;
    }
    // deleteScanner returning false means nothing was at that address, which exits 1 with the file
    // unchanged.
    if (!deleteScanner(*record, address)) {
        std::cerr << "No scanner at address " << address << " in " << path << "\n";
        return 1;
    }
    if (!saveNetwork(path, *record)) {
        return 2;
    }
    // What was learned for the address stays, for a scanner added there later.
    std::cout << "Scanner " << address << " removed from " << path << "\n";
    return 0;
}

// Takes exactly two positionals, the network file and then the scanner list, and no options.
int runGrfImport(const std::vector<std::string>& words) {
    const Arguments args(words, {}, {});
    if (args.positional().size() != 2) {
        throw UsageError{"a network file and a scanner list are required: grf import FILE.grf PLANT.csv"};
    }
    const std::string path = args.positional()[0];
    const std::string csvPath = args.positional()[1];
    const std::optional<std::string> text = readText(csvPath);
    if (!text) {
        return 2;
    }
    const ScannerCsv csv = readScannerCsv(*text);
    // A non-zero badLine is the line where parsing stopped. It is printed as "path:line: problem",
    // and nothing is opened or changed.
    if (csv.badLine != 0) {
        std::cerr << csvPath << ":" << csv.badLine << ": " << csv.problem << "\n";
        return 2;
    }
    std::optional<NetworkRecord> record = openNetwork(path);
    if (!record) {
        return 2;
    }
    // Every line is added before anything is saved: one refused line leaves
    // the file as it was.
    for (const CsvScanner& scanner : csv.scanners) {
        if (const auto notice = addNotice(addScannerEntry(*record, scanner.entry))) {
            // The program's texts start with their own blank.
            std::cerr << csvPath << ":" << scanner.line << ":" << notice->text << "\n";
            return 1;
        }
    }
    if (!saveNetwork(path, *record)) {
        return 2;
    }
    // Counts every list entry, since reaching this line means each one was added.
    std::cout << csv.scanners.size() << " scanners added to " << path << "\n";
    return 0;
}

} // namespace sptctl
