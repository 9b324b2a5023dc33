/*
 * Implements the changes command on the change log. It either verifies the log's hash chain, or
 * parses, filters and prints the records as a table or as JSON lines. Every option is checked
 * before recordText reads the log, so a bad option fails without opening the file. A log that
 * cannot be read also ends as a UsageError.
 */
#include "ChangesCommand.h"

#include "Arguments.h"

#include "core/audit/ChangeChain.h"
#include "core/audit/ChangeLogFile.h"
#include "core/audit/ChangeRecordText.h"
#include "core/audit/ChangeTable.h"

#include <iostream>

namespace sptctl {

using namespace core::audit;

namespace {

// The change record's text; a file that cannot be read is a usage problem of
// the command (exit 2), as any file sptctl cannot use.
std::string recordText() {
    const auto path = changeLogPath();
    std::string text;
    const core::io::FileResult read = readChangeLog(path, text);
    if (!read.ok) {
        throw UsageError{read.error};
    }
    return text;
}

} // namespace

int runChanges(const std::vector<std::string>& words) {
    const Arguments args(words, {"--serial", "--address", "--since"}, {"--json", "--verify"});
    if (!args.positional().empty()) {
        throw UsageError{"unexpected \"" + args.positional().front() + "\""};
    }
    if (args.flag("--verify")) {
        // --verify accepts nothing else; combining it with a filter is an error, and the filter is
        // not silently ignored.
        if (args.value("--serial") || args.value("--address") || args.value("--since") || args.flag("--json")) {
            throw UsageError{"--verify checks the whole record and takes no other option"};
        }
        const ChainVerdict verdict = verifyChain(recordText());
        (verdict.intact ? std::cout : std::cerr) << changeLogPath().string() << ": " << verdictText(verdict)
                                                 << "\n";
        return verdict.intact ? 0 : 1;
    }
    ChangeFilter filter;
    filter.serial = args.value("--serial");
    if (args.value("--address")) {
        // The address filter accepts 0 to 255, wider than the 1 to 127 the scanner commands take.
        // requiredInt cannot reach its missing case here, because the value was found just above.
        filter.address = args.requiredInt("--address", 0, 255);
    }
    filter.since = args.value("--since");
    // An absent --since leaves the filter without a date; only a given one has to pass isDateText.
    if (filter.since && !isDateText(*filter.since)) {
        throw UsageError{"--since takes a date as YYYY-MM-DD, not \"" + *filter.since + "\""};
    }
    const auto records = filterRecords(parseChangeLog(recordText()), filter);
    if (args.flag("--json")) {
        for (const ChangeRecord& record : records) {
            std::cout << recordLine(record) << "\n";
        }
    } else {
        std::cout << tableText(records);
    }
    return 0;
}

} // namespace sptctl
