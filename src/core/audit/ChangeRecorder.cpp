/*
 * Builds each change record: recordWrite stamps a WriteReport with the current UTC time, the
 * account the process runs as, the host name and the program text, and appends it to the change
 * log file. The reason for a failed append goes to the listener set with setRecordFailureListener.
 * The append's result is then returned unchanged either way.
 */
#include "core/audit/ChangeRecorder.h"

#include "core/audit/ChangeLogFile.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <pwd.h>
#include <unistd.h>

namespace core::audit {

namespace {

std::function<void(const std::string&)>& failureListener() {
    // A function-local static, so the one listener exists before any caller sets or reads it,
    // whatever order static objects are built in.
    static std::function<void(const std::string&)> listener;
    return listener;
}

} // namespace

void setRecordFailureListener(std::function<void(const std::string& error)> listener) {
    failureListener() = std::move(listener);
}

io::FileResult recordWrite(const WriteReport& report) {
    ChangeRecord record;
    record.time = utcTimeText(std::chrono::system_clock::now());
    record.user = loginName();
    record.host = hostName();
    record.program = programText();
    record.write = report;
    io::FileResult appended = appendChangeRecord(changeLogPath(), record);
    // An empty listener is skipped: with none set, a failure reaches the caller only through the
    // returned result.
    if (!appended.ok && failureListener()) {
        failureListener()(appended.error);
    }
    return appended;
}

core::Notice recordFailureNotice(const std::string& error) {
    return {"Change Record",
            "This write to the scanner could not be added to the change record.\n\n" + error,
            core::NoticeIcon::Warning, core::NoticeButtons::Ok};
}

std::string loginName() {
    // The account the process runs as: a login name from the terminal or the
    // environment could name someone else after su or sudo.
    std::array<char, 4096> buffer{};
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_name != nullptr) {
        return found->pw_name;
    }
    // Without a passwd entry the numeric user id is recorded instead, so the record still names
    // the account.
    return std::to_string(::getuid());
}

std::string hostName() {
    std::array<char, 256> name{};
    // Passing one byte less than the zeroed buffer keeps its last byte zero, so the text ends
    // there even when a long name is cut short.
    if (::gethostname(name.data(), name.size() - 1) != 0) {
        return {};
    }
    return name.data();
}

std::string programText() {
    return std::string(program_invocation_short_name) + " " + SPT_VERSION;
}

std::string utcTimeText(std::chrono::system_clock::time_point time) {
    const auto sinceEpoch = time.time_since_epoch();
    // floor rather than a cast keeps the millisecond remainder between 0 and 999 for times before
    // 1970 as well: -0.5 s gives -1 s and 500 ms.
    const auto seconds = std::chrono::floor<std::chrono::seconds>(sinceEpoch);
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch - seconds).count();
    const std::time_t whole = seconds.count();
    std::tm utc{};
    ::gmtime_r(&whole, &utc);
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
    return text.data();
}

} // namespace core::audit
