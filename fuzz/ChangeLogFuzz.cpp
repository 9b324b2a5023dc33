// A change record file may have been edited by anyone: the verifier must give
// a verdict on any bytes, name a line inside the file when it finds one bad,
// and the reader must take only what it can read.
#include "core/audit/ChangeChain.h"
#include "core/audit/ChangeLogFile.h"
#include "core/audit/ChangeRecordText.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

using namespace core::audit;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const ChainVerdict verdict = verifyChain(text);
    const auto lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    if (!verdict.intact && (verdict.line < 1 || verdict.line > lines || verdict.problem.empty())) {
        std::abort();
    }
    // What reads as a record writes back as the same record.
    for (const ChangeRecord& record : parseChangeLog(text)) {
        const auto again = parseRecordLine(recordLine(record));
        if (!again || again->write != record.write || again->hash != record.hash) {
            std::abort();
        }
    }
    volatile std::size_t sink = verdictText(verdict).size();
    (void)sink;
    return 0;
}
