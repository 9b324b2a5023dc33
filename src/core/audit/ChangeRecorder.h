#pragma once
// The one entry through which every write to a scanner is reported, whichever
// window or command sent it: it adds who, where and when to what the write path
// knows and appends the record to the change record file before the write's
// result is told. A record that cannot be written goes to the program's
// listener, which tells the operator; it never changes what is reported about
// the write itself.
#include "core/Notice.h"
#include "core/audit/ChangeRecord.h"
#include "core/io/AtomicFile.h"

#include <chrono>
#include <functional>
#include <string>

namespace core::audit {

io::FileResult recordWrite(const WriteReport& report);

// Who hears of a record that could not be written: the desktop program shows
// a notice, sptctl writes to standard error and ends with exit code 2. One
// per process; an empty function removes it.
void setRecordFailureListener(std::function<void(const std::string& error)> listener);

// What the operator is told when recordWrite failed.
core::Notice recordFailureNotice(const std::string& error);

// The parts of a record the process knows by itself.
std::string loginName();
std::string hostName();
// The running program's name and the program's version, e.g. "sptctl 7.1".
std::string programText();
// UTC, ISO 8601 with milliseconds: 2026-12-13T16:37:56.123Z.
std::string utcTimeText(std::chrono::system_clock::time_point time);

} // namespace core::audit
