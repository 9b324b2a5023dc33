/*
 * Keeps a bounded, oldest-first list of log lines and filters it into report text.
 */
#include "core/network/LogLineList.h"

namespace core::network {

bool LogLineList::add(std::string line) {
    // At MAX_LINES the oldest line is dropped before the new one is appended, so the list never
    // grows past 511.
    const bool full = lines_.size() >= MAX_LINES;
    if (full) {
        lines_.pop_front();
    }
    lines_.push_back(std::move(line));
    return full;
}

std::string LogLineList::collect(std::string_view text) const {
    std::string out;
    for (const std::string& line : lines_) {
        if (line.find(text) != std::string::npos || line.find("Scanner Log ") != std::string::npos) {
            out += line;
            out += '\n';
        }
    }
    return out;
}

} // namespace core::network
