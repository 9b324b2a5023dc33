/*
 * Keeps a log file beside a network file through a POSIX descriptor held under an exclusive flock,
 * and mirrors each entry into a LogLineList for the window. startOrMove opens or switches the file
 * and writes the created line. statusEntry and fileChangeEntry add entries only while running.
 * finish writes the closing lines, closes the descriptor and can move the finished file. A failed
 * start clears enabled_; the first write error is kept in writeError_ and reported by finish.
 */
#include "core/network/NetworkLog.h"

#include "core/network/NetworkLogEntry.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <system_error>
#include <unistd.h>

namespace core::network {

namespace fs = std::filesystem;

namespace {

// Lexically normal absolute form, so that "./Boiler.grf" and the full path of
// the same file name one log.
fs::path normalised(const fs::path& path) {
    std::error_code error;
    const fs::path absolute = fs::absolute(path, error);
    // If absolute fails, the path as given is normalised instead, so comparisons still work on
    // some form of it.
    return (error ? path : absolute).lexically_normal();
}

std::error_code moveFile(const fs::path& from, const fs::path& to) {
    std::error_code error;
    fs::rename(from, to, error);
    // Only a cross-device error falls back to copying; any other rename error is returned as it
    // is.
    if (error == std::errc::cross_device_link) {
        // The chosen folder is on another file system: copy, and drop the
        // original only once the copy is complete.
        error.clear();
        fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
        if (!error) {
            std::error_code ignored;
            // A failure to remove the original is ignored, leaving two copies rather than
            // reporting the move as failed.
            fs::remove(from, ignored);
        }
    }
    return error;
}

} // namespace

std::tm localTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    return local;
}

NetworkLog::NetworkLog(LogClock clock) : clock_(std::move(clock)) {}

NetworkLog::~NetworkLog() {
    closeFile();
}

bool NetworkLog::running() const {
    return enabled_ && fd_ >= 0;
}

LogStartResult NetworkLog::startOrMove(const fs::path& networkFile) {
    if (!enabled_) {
        return {LogStart::NotEnabled, std::nullopt};
    }
    const fs::path target = normalised(logFileName(networkFile));
    // The same normalised target with a file open keeps the running log instead of emptying and
    // restarting it.
    if (fd_ >= 0 && target == path_) {
        return {LogStart::Unchanged, std::nullopt};
    }
    closeFile();
    path_.clear();

    // Lock before emptying: a log that another window is writing stays whole.
    const int fd = ::open(target.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    // LOCK_NB makes a lock held elsewhere fail at once instead of waiting. Because of the &&
    // order, ftruncate runs only after the lock is held. Any of the three steps failing gives
    // Failed.
    const bool opened = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::ftruncate(fd, 0) == 0;
    if (!opened) {
        if (fd >= 0) {
            ::close(fd);
        }
        enabled_ = false;
        return {LogStart::Failed, logOpenFailedNotice(target)};
    }
    fd_ = fd;
    path_ = target;
    // Cleared per file, so an error from an earlier log is not carried into this one.
    writeError_.clear();

    lastLine_ = createdLine(clock_());
    write(lastLine_ + "\n");
    if (!writeError_.empty()) {
        closeFile();
        path_.clear();
        enabled_ = false;
        return {LogStart::Failed, logOpenFailedNotice(target)};
    }
    // The window list restarts with the created line only once that line is in the file.
    list_.clear();
    list_.add(lastLine_);
    if (listChanged_) {
        listChanged_();
    }
    return {LogStart::Started, std::nullopt};
}

void NetworkLog::statusEntry(int address, std::string_view name, int flameState, std::string_view flameText,
                             std::string_view reasonText) {
    if (running()) {
        addEntry(statusEntryText(address, name, flameState, flameText, reasonText, clock_()));
    }
}

void NetworkLog::fileChangeEntry(int address, std::string_view name, char oldLetter, char newLetter) {
    if (running()) {
        addEntry(fileChangeEntryText(address, name, oldLetter, newLetter, clock_()));
    }
}

void NetworkLog::addEntry(std::string entry) {
    // In the file, entries are separated by a blank line; the callback and the list get the entry
    // without these trailing newlines.
    write(entry + "\n\n");
    if (entryAdded_) {
        entryAdded_(entry);
    }
    lastLine_ = entry;
    list_.add(std::move(entry));
    if (listChanged_) {
        listChanged_();
    }
}

io::FileResult NetworkLog::finish(const std::optional<fs::path>& saveAs) {
    if (!running()) {
        return io::FileResult::success();
    }
    write(closedLines(clock_()));
    closeFile();
    // Read after the closing lines are written, so an error writing them is reported too.
    std::string problems = writeError_;

    if (saveAs) {
        const fs::path destination = normalised(*saveAs);
        // path_ keeps naming where the log is; it becomes the destination only when the move
        // succeeds.
        if (destination != path_) {
            if (const std::error_code error = moveFile(path_, destination)) {
                problems += (problems.empty() ? "" : "\n") + std::string("Cannot move the log ") +
                            path_.string() + " to " + destination.string() + ": " + error.message();
            } else {
                path_ = destination;
            }
        }
    }
    return problems.empty() ? io::FileResult::success() : io::FileResult::failure(problems);
}

void NetworkLog::write(std::string_view text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
        // An interrupted write is retried. A write that returns 0 is reported as EIO, so the loop
        // cannot spin without progress.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            if (writeError_.empty()) {
                writeError_ = "Cannot write " + path_.string() + ": " + std::strerror(n < 0 ? errno : EIO);
            }
            return;
        }
        done += static_cast<std::size_t>(n);
    }
}

void NetworkLog::closeFile() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

bool logFileInUse(const fs::path& logFile) {
    const int fd = ::open(logFile.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    // An exclusive lock held by another process makes the shared non-blocking lock fail with
    // EWOULDBLOCK; a missing file or any other error reads as not in use.
    const bool inUse = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return inUse;
}

} // namespace core::network
