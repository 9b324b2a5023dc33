/*
 * Hooks the change record's failure listener up to standard error and to a file-wide flag that
 * recordFailed reads, and fills a WriteReport's port, address and action from a session.
 */
#include "RecordedWrite.h"

#include "LinkSession.h"

#include "core/audit/ChangeRecorder.h"

#include <iostream>

namespace sptctl {

namespace {

// Set only by the listener and never cleared, so one failure marks the whole run.
bool g_recordFailed = false;

} // namespace

void reportRecordFailures() {
    core::audit::setRecordFailureListener([](const std::string& error) {
        g_recordFailed = true;
        std::cerr << "sptctl: the write is not in the change record: " << error << "\n";
    });
}

bool recordFailed() {
    return g_recordFailed;
}

core::audit::WriteReport writeTo(const LinkSession& session, int address, const std::string& action) {
    core::audit::WriteReport report;
    report.port = session.portPath();
    report.scanner.address = address;
    report.action = action;
    return report;
}

} // namespace sptctl
