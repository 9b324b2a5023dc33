#pragma once
// sptctl's side of the change record: every write a command sends is reported
// through the engine's one entry, and a record that cannot be written is told
// on standard error and ends the command with exit code 2, after the write's
// own outcome has been printed as it was.
#include "core/audit/ChangeRecord.h"

#include <string>

namespace sptctl {

class LinkSession;

// Records the write; false after telling standard error why it could not.
bool recordWrite(const core::audit::WriteReport& report);

// For a write the engine recorded itself: false after telling standard error
// the error it reported, true when there was none.
bool recorded(const std::string& recordError);

// The exit code of a command whose writes were or were not all recorded.
inline int exitCode(int code, bool allRecorded) {
    return allRecorded ? code : 2;
}

// What the record says about writes to `address` through this session's port,
// the scanner's serial number and firmware being unknown.
core::audit::WriteReport writeTo(const LinkSession& session, int address, const std::string& action);

} // namespace sptctl
