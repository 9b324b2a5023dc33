#pragma once
// Where each of a monitor's messages goes under its prefix, and how the broker
// keeps it: a retained state per scanner, a retained running flag (also the
// connection's last will), a retained description of the monitor, and the
// network log's entries as they come.
#include "bridge/Publication.h"

#include <filesystem>
#include <string>

namespace bridge {

// "sptcomm/" and the network file's name without ".grf": Boiler.grf gives
// "sptcomm/Boiler".
std::string defaultPrefix(const std::filesystem::path& networkFile);

class TopicMap {
public:
    // A trailing "/" of `prefix` is dropped: topics never hold an empty level.
    explicit TopicMap(std::string prefix);

    const std::string& prefix() const { return m_prefix; }

    // PREFIX/scanner/ADDRESS: the scanner's state object (JSON).
    Publication scannerState(int address, std::string json) const;
    // PREFIX/online: "true" or "false".
    Publication online(bool running) const;
    // PREFIX/info: the monitor's description (JSON).
    Publication info(std::string json) const;
    // PREFIX/log: one network-log entry as the log file has it (text).
    Publication logEntry(std::string text) const;

private:
    std::string m_prefix;
};

} // namespace bridge
