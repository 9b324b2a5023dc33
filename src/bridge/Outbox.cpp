/*
 * Holds the latest state of each scanner address with a due flag, a log bounded by its limit, and
 * a count of dropped entries. takeDue() drains what is due in publishing order; putBack() queues
 * the unaccepted log entries again ahead of newer ones.
 */
#include "bridge/Outbox.h"

#include <utility>

namespace bridge {

Outbox::Outbox(TopicMap topics, std::string info, std::size_t logLimit)
    : m_topics(std::move(topics)), m_info(std::move(info)), m_logLimit(logLimit) {}

void Outbox::state(int address, std::string json) {
    // A state not yet published is replaced, so each address has at most one waiting.
    m_states[address] = std::move(json);
    m_stateDue[address] = true;
}

void Outbox::logEntry(std::string text) {
    // With a limit of 0 every entry is counted as dropped.
    if (m_logLimit == 0) {
        ++m_dropped;
        return;
    }
    // When full the oldest goes: limit 3 holding a, b, c, then d, leaves b, c, d with one dropped.
    if (m_log.size() == m_logLimit) {
        m_log.pop_front();
        ++m_dropped;
    }
    m_log.push_back(std::move(text));
}

void Outbox::connected() {
    m_introDue = true;
    for (auto& [address, due] : m_stateDue) {
        due = true;
    }
}

std::vector<Publication> Outbox::takeDue() {
    std::vector<Publication> due;
    if (m_introDue) {
        due.push_back(m_topics.online(true));
        due.push_back(m_topics.info(m_info));
        m_introDue = false;
    }
    // Map order: states go out by ascending address.
    for (auto& [address, isDue] : m_stateDue) {
        if (isDue) {
            due.push_back(m_topics.scannerState(address, m_states[address]));
            isDue = false;
        }
    }
    for (std::string& text : m_log) {
        due.push_back(m_topics.logEntry(std::move(text)));
    }
    m_log.clear();
    return due;
}

void Outbox::putBack(std::vector<Publication> unsent) {
    // The log topic is found by building an empty entry; only publications on it are queued again.
    const std::string logTopic = m_topics.logEntry({}).topic;
    std::deque<std::string> log;
    for (Publication& publication : unsent) {
        if (publication.topic == logTopic) {
            log.push_back(std::move(publication.payload));
        }
    }
    for (std::string& text : m_log) {
        log.push_back(std::move(text));
    }
    m_log.clear();
    // Re-adding through logEntry() keeps the limit, dropping and counting the oldest first.
    for (std::string& text : log) {
        logEntry(std::move(text));
    }
}

uint64_t Outbox::takeDropped() {
    return std::exchange(m_dropped, 0);
}

} // namespace bridge
