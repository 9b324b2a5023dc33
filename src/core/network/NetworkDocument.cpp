/*
 * Holds one open network and orders its file operations with its log: load and store reach the log
 * only through startLog, which does nothing until the document has a path.
 */
#include "core/network/NetworkDocument.h"

namespace core::network {

NetworkDocument::NetworkDocument(LogClock clock) : log_(std::move(clock)) {}

void NetworkDocument::createNew() {
    record_ = NetworkRecord::createNew();
    valid_ = true;
    demo_ = false;
    path_.reset();
}

DocumentLoad NetworkDocument::load(const std::filesystem::path& path) {
    LoadResult loaded = loadNetworkFile(path);
    DocumentLoad result{loaded.status, std::move(loaded.repairs), std::move(loaded.error), {}};
    if (loaded.status == LoadStatus::Refused) {
        return result;
    }
    record_ = loaded.record;
    // A NotGraphicsFile load still takes the record (with count already 0) and the path, so the
    // log starts for it exactly as for a good file; only valid_ differs.
    valid_ = loaded.status == LoadStatus::Loaded;
    path_ = path;
    result.log = startLog();
    return result;
}

DocumentStore NetworkDocument::store(const std::filesystem::path& path) {
    DocumentStore result{storeNetworkFile(path, record_), {}};
    // The path and the log change only after the write succeeded.
    if (result.file.ok) {
        path_ = path;
        result.log = startLog();
    }
    return result;
}

LogStartResult NetworkDocument::startLog() {
    if (!path_) {
        return {};
    }
    return log_.startOrMove(*path_);
}

std::optional<Notice> NetworkDocument::saveCheck() const {
    return core::network::saveCheck(record_);
}

io::FileResult NetworkDocument::close(const std::optional<std::filesystem::path>& logSaveAs) {
    return log_.finish(logSaveAs);
}

} // namespace core::network
