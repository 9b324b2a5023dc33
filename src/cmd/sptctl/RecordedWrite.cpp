#include "RecordedWrite.h"

#include "LinkSession.h"

#include "core/audit/ChangeLogFile.h"
#include "core/audit/ChangeRecorder.h"

#include <iostream>

namespace sptctl {

bool recordWrite(const core::audit::WriteReport& report) {
    const core::io::FileResult result = core::audit::recordWrite(report);
    return recorded(result.ok ? std::string() : result.error);
}

bool recorded(const std::string& recordError) {
    if (recordError.empty()) {
        return true;
    }
    std::cerr << "sptctl: the write is not in the change record: " << recordError << "\n";
    return false;
}

core::audit::WriteReport writeTo(const LinkSession& session, int address, const std::string& action) {
    core::audit::WriteReport report;
    report.port = session.portPath();
    report.scanner.address = address;
    report.action = action;
    return report;
}

} // namespace sptctl
