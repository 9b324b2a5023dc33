#pragma once
// The log of one network: a text file beside the network file that receives
// the created line, every status and file-change entry and, when the network
// closes, the closed lines; and the list of recent lines the log window shows.
//
// The file is locked (an exclusive flock) while it is written, so a second
// window or program that opens the same network cannot empty a log that is
// running; readers are not hindered. Entries are appended as they come: a log
// is a record of events, not a document to replace atomically.
#include "core/io/AtomicFile.h"
#include "core/network/LogLineList.h"
#include "core/network/NoticeTexts.h"

#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace core::network {

// Local broken-down time of every log line; tests hand in their own.
using LogClock = std::function<std::tm()>;
std::tm localTimeNow();

enum class LogStart {
    NotEnabled, // logging is off for this network: nothing done
    Unchanged,  // the log already runs in the right file
    Started,    // a log file was created (emptied) and begun with the created line
    Failed,     // the file could not be opened; logging is now off, see the notice
};

struct LogStartResult {
    LogStart outcome = LogStart::NotEnabled;
    std::optional<Notice> notice;
};

class NetworkLog {
public:
    explicit NetworkLog(LogClock clock = localTimeNow);
    ~NetworkLog();
    NetworkLog(const NetworkLog&) = delete;
    NetworkLog& operator=(const NetworkLog&) = delete;

    // The application's setting for new and opened networks.
    void setEnabled(bool on) { enabled_ = on; }
    bool enabled() const { return enabled_; }

    // Enabled and a log file open: entries are written. A network that has
    // never been saved has no file yet and so logs nothing.
    bool running() const;

    // Called with the network file's path after every load and store: starts
    // the log beside it, or moves it there when the network was saved under
    // another name (the old file is closed as it stands, without closing lines).
    // An existing log of the new name is emptied.
    LogStartResult startOrMove(const std::filesystem::path& networkFile);

    void statusEntry(int address, std::string_view name, int flameState, std::string_view flameText,
                     std::string_view reasonText);
    void fileChangeEntry(int address, std::string_view name, char oldLetter, char newLetter);

    // When the network closes: writes the closed lines and closes the file,
    // then moves the file to `saveAs` when the operator chose another path
    // (nullopt: the Save As offer was cancelled; the file stays). The offer is
    // due only while running(); its proposed name is logPath(). A failed move
    // says why and leaves the finished log where it was.
    io::FileResult finish(const std::optional<std::filesystem::path>& saveAs);

    // The current log file (absolute), empty before the first start; the log
    // window's title.
    const std::filesystem::path& logPath() const { return path_; }

    const std::string& lastLine() const { return lastLine_; }

    LogLineList& list() { return list_; }
    const LogLineList& list() const { return list_; }

    // Called whenever a line was added to the list or the list was emptied by
    // a start, so the log window can follow.
    void setListChanged(std::function<void()> callback) { listChanged_ = std::move(callback); }

    // Called with each status or file-change entry written, as the file has
    // it (without the blank line after it), for those who pass it on.
    void setEntryAdded(std::function<void(const std::string&)> callback) { entryAdded_ = std::move(callback); }

    // The first write to the file that failed since the log started, in words;
    // empty while every write succeeded. Entries keep going to the list.
    const std::string& writeError() const { return writeError_; }

private:
    void addEntry(std::string entry);
    void write(std::string_view text);
    void closeFile();

    LogClock clock_;
    bool enabled_ = false;
    int fd_ = -1;
    std::filesystem::path path_;
    std::string lastLine_;
    std::string writeError_;
    LogLineList list_;
    std::function<void()> listChanged_;
    std::function<void(const std::string&)> entryAdded_;
};

// Whether a network is writing this log file right now (its lock is held), for
// the log document, which must not open such a file.
bool logFileInUse(const std::filesystem::path& logFile);

} // namespace core::network
