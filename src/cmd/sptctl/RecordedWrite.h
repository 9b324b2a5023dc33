#pragma once
// sptctl's side of the change record: every write a command sends is reported
// through the engine's one entry; a record that cannot be written is told on
// standard error, and the command, after printing the write's own outcome as
// it was, ends with exit code 2.
#include "core/audit/ChangeRecord.h"

#include <string>

namespace sptctl {

class LinkSession;

// Makes the engine's change record tell its failures on standard error.
void reportRecordFailures();
// A write of this run could not be recorded.
bool recordFailed();

// What the record says about writes to `address` through this session's port,
// the scanner's serial number and firmware being unknown.
core::audit::WriteReport writeTo(const LinkSession& session, int address, const std::string& action);

} // namespace sptctl
