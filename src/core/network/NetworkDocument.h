#pragma once
// One open network: its record, whether the record holds a network, the
// demonstration flag, the file it was last loaded from or stored to, and its
// log. The window classes wrap this; every rule about when the log starts,
// moves and ends lives here.
#include "core/io/AtomicFile.h"
#include "core/network/NetworkFile.h"
#include "core/network/NetworkLog.h"
#include "core/network/NetworkRecord.h"
#include "core/network/NoticeTexts.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace core::network {

struct DocumentLoad {
    LoadStatus status = LoadStatus::Refused;
    std::vector<std::string> repairs; // Loaded: what was put right (see repairInvariants)
    std::string error;                // Refused: why
    LogStartResult log;               // Loaded: what became of the log
};

struct DocumentStore {
    io::FileResult file;
    LogStartResult log; // after a successful store
};

class NetworkDocument {
public:
    explicit NetworkDocument(LogClock clock = localTimeNow);

    // A new network: the record of NetworkRecord::createNew(), valid, no demo,
    // no file and so no log until it is first stored.
    void createNew();

    // Reads a network file and hands its path to the log. A file without the
    // magic (NotGraphicsFile) leaves the document not valid with count 0, and
    // is logged all the same: the log records that this file was opened.
    // Refused leaves the document as it was.
    DocumentLoad load(const std::filesystem::path& path);

    // Writes the network file (see storeNetworkFile) and, once it is written,
    // hands the path to the log, which moves when the name changed. A failed or
    // refused store leaves the file, the log and the path as they were.
    DocumentStore store(const std::filesystem::path& path);

    // Starts the log for the current file, for the application once it has
    // set the log from its setting after opening a network. Nothing without a
    // file.
    LogStartResult startLog();

    // The warning due before closing (see saveCheck).
    std::optional<Notice> saveCheck() const;

    // The document closes: the log is finished with the operator's answer to
    // the Save As offer (see NetworkLog::finish); the offer is due only while
    // log().running().
    io::FileResult close(const std::optional<std::filesystem::path>& logSaveAs);

    bool valid() const { return valid_; }
    bool demo() const { return demo_; }
    void setDemo(bool on) { demo_ = on; }

    const std::optional<std::filesystem::path>& path() const { return path_; }

    NetworkRecord& record() { return record_; }
    const NetworkRecord& record() const { return record_; }

    NetworkLog& log() { return log_; }
    const NetworkLog& log() const { return log_; }

private:
    NetworkRecord record_;
    bool valid_ = false;
    bool demo_ = false;
    std::optional<std::filesystem::path> path_;
    NetworkLog log_;
};

} // namespace core::network
