#pragma once
// What waits for the broker, bounded whatever the broker does: the current
// state of each scanner (a newer state replaces the older one, so a scanner
// never has more than one waiting) and the newest network-log entries (older
// ones are dropped and counted). On every connection the monitor's whole
// picture is due again: the running flag, the description and every state.
//
// Not thread-safe: its owner guards it.
#include "bridge/TopicMap.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace bridge {

inline constexpr std::size_t OUTBOX_LOG_LIMIT = 1000;

class Outbox {
public:
    Outbox(TopicMap topics, std::string info, std::size_t logLimit = OUTBOX_LOG_LIMIT);

    void state(int address, std::string json);
    void logEntry(std::string text);

    // A connection was made: the running flag, the description and every
    // known state are due again, before anything else.
    void connected();

    // Everything due, in the order to publish it; the outbox keeps only the
    // states, for the next connection.
    std::vector<Publication> takeDue();
    // Publications taken that the connection did not accept: their log
    // entries wait again, ahead of newer ones (the states wait anyway).
    void putBack(std::vector<Publication> unsent);

    // Log entries dropped since the last call.
    uint64_t takeDropped();

private:
    TopicMap m_topics;
    std::string m_info;
    std::size_t m_logLimit;
    bool m_introDue = false;
    std::map<int, std::string> m_states;
    std::map<int, bool> m_stateDue;
    std::deque<std::string> m_log;
    uint64_t m_dropped = 0;
};

} // namespace bridge
