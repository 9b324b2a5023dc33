// What the change record adds to a write to a scanner: the time of one
// record (the locked append with its fsync, as every write makes it), beside
// the time of a live edit itself against the simulator at real wire speed.
// The record's goal is to stay below 5 ms.
//
// Usage: change_record [RECORDS]   (default 200)
#include "core/audit/ChangeChain.h"
#include "core/audit/ChangeLogFile.h"
#include "core/audit/ChangeRecorder.h"
#include "core/link/CommMessage.h"
#include "core/link/CommPort.h"
#include "core/protocol/ExchangeProcedure.h"
#include "core/settings/ActiveFileEditRun.h"
#include "sim/Bus.h"
#include "sim/PtyServer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

using namespace std::chrono;

namespace {

// Sorts its own copy and picks the value at index share × (n − 1), rounded down: with 200 values,
// 0.95 gives index 189 and 1.0 gives the largest.
double percentile(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(share * static_cast<double>(values.size() - 1))];
}

void print(const char* what, const std::vector<double>& ms) {
    std::printf("%-34s median %7.3f ms   p95 %7.3f ms   max %7.3f ms\n", what, percentile(ms, 0.5),
                percentile(ms, 0.95), percentile(ms, 1.0));
}

} // namespace

int main(int argc, char** argv) {
    // A count that is not a number reads as 0 and, like anything under 10, is raised to 10.
    const int records = argc > 1 ? std::max(10, std::atoi(argv[1])) : 200;
    // mkdtemp fills in the Xs in place, so the pattern has to be a writable array rather than a
    // string literal.
    char pattern[] = "/tmp/spt-bench-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::filesystem::path folder = pattern;
    // The change log lives in the temporary folder, and the environment variable set next points
    // the recorder at it.
    const std::string log = (folder / "changes.jsonl").string();
    ::setenv(core::audit::CHANGE_LOG_VARIABLE, log.c_str(), 1);

    core::audit::WriteReport report = core::audit::writeAt(4, "edit");
    report.port = "/dev/ttyUSB0";
    report.scanner.serial = "712345";
    report.scanner.firmware = "6.0";
    report.changes = {{"Threshold (File A)", "-20.0", "-10.0"}};
    report.outcome = core::audit::WriteOutcome::Confirmed;
    std::vector<double> appendMs;
    // The same report is appended each time, so every sample times one lock, append and fsync. Any
    // failed write ends the run before numbers are printed.
    for (int i = 0; i < records; ++i) {
        const auto start = steady_clock::now();
        if (!core::audit::recordWrite(report).ok) {
            std::fprintf(stderr, "the record could not be written to %s\n", log.c_str());
            return 1;
        }
        appendMs.push_back(duration<double, std::milli>(steady_clock::now() - start).count());
    }

    // Live edits at wire speed, each with its record, against one scanner.
    sim::Bus bus;
    // The simulated scanner's address, serial and firmware match the report's, so the edits'
    // records describe the same scanner.
    bus.add({4, 712345, {6, 0}});
    sim::PtyServer server(bus);
    // With wire timing on, the simulator answers at line speed, so edit times include the time on
    // the line.
    server.setWireTiming(true);
    const std::string line = (folder / "line").string();
    if (!server.start(line)) {
        std::fprintf(stderr, "the simulator did not start: %s\n", server.lastError().c_str());
        return 1;
    }
    std::vector<double> editMs;
    {
        core::link::CommSettings settings;
        settings.portName = line;
        core::link::CommPort port(settings);
        core::link::CommMessage message;
        port.Register(message, false);
        core::protocol::ExchangeProcedure procedure(port, message);
        // The threshold alternates between 100 and 120 (i % 2 × 20 is 0 or 20), so each edit
        // changes the value the previous one wrote.
        for (int i = 0; i < 20; ++i) {
            const auto start = steady_clock::now();
            const auto result = core::settings::runEditToEnd(
                procedure, 4, core::settings::ThresholdEdit{static_cast<uint8_t>(100 + i % 2 * 20)}, 0, report);
            editMs.push_back(duration<double, std::milli>(steady_clock::now() - start).count());
            // An edit that was not written is reported but still counted in the timings.
            if (result.outcome != core::settings::EditRunOutcome::Written) {
                std::fprintf(stderr, "edit %d was not written\n", i);
            }
        }
        port.Close();
    }
    server.stop();

    // The whole log is read back and its chain checked, covering both the appended records and
    // those the edits added.
    std::string text;
    core::audit::readChangeLog(log, text);
    const auto verdict = core::audit::verifyChain(text);
    std::printf("change record: %d records appended, then 20 live edits with theirs (%s)\n", records,
                core::audit::verdictText(verdict).c_str());
    print("one record (lock, append, fsync)", appendMs);
    print("one live edit with its record", editMs);
    // Median against median: 2 ms of record in a 40 ms edit prints 5.0 %.
    std::printf("share of the record in an edit: %.1f %%   goal: a record below 5 ms: %s\n",
                100.0 * percentile(appendMs, 0.5) / percentile(editMs, 0.5),
                percentile(appendMs, 0.5) < 5.0 ? "met" : "NOT met");
    std::filesystem::remove_all(folder);
    return 0;
}
