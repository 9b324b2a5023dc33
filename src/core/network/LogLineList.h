#pragma once
// The lines the log window shows. The file keeps every entry; the window keeps
// the latest 511, so a network that runs for weeks does not fill memory.
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace core::network {

class LogLineList {
public:
    static constexpr std::size_t MAX_LINES = 511;

    // Appends a line; returns true when the oldest line had to go to make room.
    bool add(std::string line);

    // "Clear Log List": empties the list; the file is not touched.
    void clear() { lines_.clear(); }

    const std::deque<std::string>& lines() const { return lines_; }

    // For the service-information report: every line that contains `text` or
    // the log's own "Scanner Log " lines, in order, each followed by "\n".
    std::string collect(std::string_view text) const;

private:
    std::deque<std::string> lines_;
};

} // namespace core::network
