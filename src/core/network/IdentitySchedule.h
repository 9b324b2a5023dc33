#pragma once
// When a headless monitor reads a scanner's identity page. The network
// window refreshes one icon's connection on every tick, and each refresh
// reads a 256-byte page: on a line of 32 scanners that is most of the wire,
// and a flame change waits behind it. The monitor reads a page only when it
// may tell something new: when the flame state or the fault word changed
// (the first-out text of firmware 5.7 and later is in the page), when the
// scanner answers again after failed exchanges (it may be another scanner
// now), and otherwise once a period, with the refresh's fresh error count.
// The page at start is read anyway: an icon asks for it while it does not
// know the scanner's serial number.
#include "core/network/FlameIconState.h"
#include "core/network/IconPoll.h"

#include <chrono>
#include <cstdint>
#include <optional>

namespace core::network {

inline constexpr std::chrono::seconds IDENTITY_REFRESH_PERIOD{60};

enum class IdentityRead {
    None,
    Changed,  // ask for the page: the scanner told of a change
    Periodic, // Refresh Connection: the period has passed
};

class IdentitySchedule {
public:
    // `firstPeriod`: the wait before the first periodic read. Icons that
    // start together are given different ones, so that their pages do not
    // all fall due in the same few ticks and hold up the line for seconds.
    explicit IdentitySchedule(std::chrono::milliseconds period = IDENTITY_REFRESH_PERIOD,
                              std::chrono::milliseconds firstPeriod = IDENTITY_REFRESH_PERIOD)
        : m_period(period), m_firstPeriod(firstPeriod) {}

    // After the icon's evaluation at `now`, before its next request.
    IdentityRead after(const IconPoll& icon, IconClock::time_point now);

private:
    bool firstOutInPage(const IconPoll& icon) const;

    std::chrono::milliseconds m_period;
    std::chrono::milliseconds m_firstPeriod;
    std::optional<IconClock::time_point> m_periodicDue;
    bool m_statusSeen = false;
    FlameState m_flame = FlameState::Off;
    uint32_t m_faults = 0;
    bool m_failed = false;
};

} // namespace core::network
