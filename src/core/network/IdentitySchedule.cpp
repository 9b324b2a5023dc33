/*
 * Decides after each evaluation whether an identity page should be read. It reads one on recovery
 * after errors or on a flame or fault change the page can explain, and otherwise when the period
 * is due.
 */
#include "core/network/IdentitySchedule.h"

namespace core::network {

namespace {

// Firmware from 5.7 on puts the first-out text in the page.
constexpr int FIRST_OUT_MAJOR = 5;
constexpr int FIRST_OUT_MINOR = 7;

} // namespace

bool IdentitySchedule::firstOutInPage(const IconPoll& icon) const {
    // Until a page has been read the firmware is unknown: the page is worth it.
    const auto& identity = icon.identity();
    return !identity || identity->firmware().atLeast(FIRST_OUT_MAJOR, FIRST_OUT_MINOR);
}

IdentityRead IdentitySchedule::after(const IconPoll& icon, IconClock::time_point now) {
    if (!m_periodicDue) {
        // The first call starts the clock with firstPeriod.
        m_periodicDue = now + m_firstPeriod;
    }
    IdentityRead read = IdentityRead::None;
    if (icon.errorCount() > 0) {
        m_failed = true;
    } else if (m_failed) {
        m_failed = false;
        read = IdentityRead::Changed;
    }
    if (icon.errorCount() == 0 && icon.statusKnown()) {
        const FlameState flame = icon.flameState();
        const uint32_t faults = icon.status().faultWord();
        // m_statusSeen keeps the first status seen from counting as a change.
        if (m_statusSeen && (flame != m_flame || faults != m_faults) && firstOutInPage(icon)) {
            read = IdentityRead::Changed;
        }
        m_statusSeen = true;
        m_flame = flame;
        m_faults = faults;
    }
    if (read == IdentityRead::None && now >= *m_periodicDue) {
        read = IdentityRead::Periodic;
    }
    if (read != IdentityRead::None) {
        // Any read restarts the period, so a Changed read also postpones the periodic one.
        m_periodicDue = now + m_period;
    }
    return read;
}

} // namespace core::network
