#include "bridge/TopicMap.h"

#include <utility>

namespace bridge {

std::string defaultPrefix(const std::filesystem::path& networkFile) {
    std::filesystem::path name = networkFile.filename();
    if (name.extension() == ".grf") {
        name.replace_extension();
    }
    return "sptcomm/" + name.string();
}

TopicMap::TopicMap(std::string prefix) : m_prefix(std::move(prefix)) {
    while (!m_prefix.empty() && m_prefix.back() == '/') {
        m_prefix.pop_back();
    }
}

Publication TopicMap::scannerState(int address, std::string json) const {
    return {m_prefix + "/scanner/" + std::to_string(address), std::move(json), 1, true};
}

Publication TopicMap::online(bool running) const {
    return {m_prefix + "/online", running ? "true" : "false", 1, true};
}

Publication TopicMap::info(std::string json) const {
    return {m_prefix + "/info", std::move(json), 1, true};
}

Publication TopicMap::logEntry(std::string text) const {
    // A log entry belongs to its moment: a subscriber that comes later reads
    // the log file, not the last entry.
    return {m_prefix + "/log", std::move(text), 1, false};
}

} // namespace bridge
