#pragma once
// The wait before the next attempt to reach the broker: one second after the
// first failure, doubling with each further one up to a limit, and back to
// the start once a connection is made. A broker that comes back is found
// soon; one that stays away costs an attempt every half minute.
#include <chrono>

namespace bridge {

class Backoff {
public:
    explicit Backoff(std::chrono::milliseconds first = std::chrono::seconds(1),
                     std::chrono::milliseconds limit = std::chrono::seconds(30))
        : m_first(first), m_limit(limit), m_next(first) {}

    // The wait after this failure; the next one will be longer.
    std::chrono::milliseconds next() {
        const std::chrono::milliseconds wait = m_next;
        m_next = m_next * 2 < m_limit ? m_next * 2 : m_limit;
        return wait;
    }
    void reset() { m_next = m_first; }

private:
    std::chrono::milliseconds m_first;
    std::chrono::milliseconds m_limit;
    std::chrono::milliseconds m_next;
};

} // namespace bridge
