#include "MonitorNetwork.h"

#include "core/network/NetworkEditing.h"
#include "core/protocol/RequestFrame.h"

#include <utility>

namespace sptctl {

namespace {

// The page messages' owner keys: above every scanner address, so that the
// queue never takes one for a second icon of the same scanner.
constexpr int32_t PAGE_OWNER_KEYS = 256;

} // namespace

using core::network::IconClock;
using core::network::IconPoll;

MonitorNetwork::MonitorNetwork(core::network::NetworkDocument& document, core::link::CommPort& port,
                               std::function<void(const core::Notice&)> tell, IdentityPages pages)
    : m_document(document), m_port(port), m_tell(std::move(tell)), m_pages(pages) {
    core::network::NetworkRecord& record = document.record();
    const std::vector<int> addresses =
        document.valid() ? core::network::iconAddresses(record) : std::vector<int>{};
    m_icons.reserve(addresses.size());
    for (const int address : addresses) {
        // The icons' periodic pages spread over the period.
        const auto spread = core::network::IDENTITY_REFRESH_PERIOD * static_cast<long>(m_icons.size() + 1) /
                            static_cast<long>(addresses.size());
        Icon icon{
            IconPoll(core::network::iconSetup(record, address)), std::make_unique<core::link::CommMessage>(),
            core::network::IdentitySchedule(core::network::IDENTITY_REFRESH_PERIOD,
                                            std::chrono::duration_cast<std::chrono::milliseconds>(spread)),
            std::make_unique<core::link::CommMessage>()};
        icon.poll.prepareMessage(*icon.message);
        m_port.Register(*icon.message, false);
        if (m_pages == IdentityPages::MonitorSchedule) {
            icon.page->ownerKey = PAGE_OWNER_KEYS + address;
            m_port.Register(*icon.page, false);
        }
        m_icons.push_back(std::move(icon));
    }
    m_port.wake();
}

MonitorNetwork::~MonitorNetwork() {
    for (Icon& icon : m_icons) {
        m_port.retire(std::move(icon.message));
        m_port.retire(std::move(icon.page));
    }
}

void MonitorNetwork::tick(IconClock::time_point now) {
    m_now = now;
    if (!m_silentRetryAt) {
        m_silentRetryAt = now + MONITOR_SILENT_RETRY;
    } else if (now >= *m_silentRetryAt) {
        m_silentRetryAt = now + MONITOR_SILENT_RETRY;
        for (Icon& icon : m_icons) {
            icon.poll.silentRetryTimer();
        }
    }
    m_tick.begin();
    core::network::tickIcons(m_tick, *this);
    if (const auto notice = m_tick.end(m_document.log().running())) {
        m_tell(*notice);
    }
}

core::network::TickedNetwork::Step MonitorNetwork::pollStep(std::size_t position) {
    Icon& icon = m_icons[position];
    takePage(icon);
    startTimers(icon, icon.poll.evaluate(*icon.message, m_now).timers);
    const auto read = m_pages == IdentityPages::MonitorSchedule ? icon.identity.after(icon.poll, m_now)
                                                                : core::network::IdentityRead::None;
    if (read == core::network::IdentityRead::Periodic) {
        icon.poll.clearErrorCount();
    }
    // Nobody is there to answer the communication-delay question: the
    // monitor is told, keeps running, and the icon shows its time-out state.
    const core::network::WatchdogLimits limits;
    const auto delayed = [this, &icon, &limits] {
        m_tell({"Communications Error",
                "Scanner " + std::to_string(icon.poll.address()) + " (" + icon.poll.name() +
                    "): an exchange has not ended for more than " + std::to_string(limits.question.count()) +
                    " ms.",
                core::NoticeIcon::Error});
        return false;
    };
    const auto start = icon.poll.startNextRequest(*icon.message, m_now, limits, delayed);
    startTimers(icon, start.timers);
    // The page after the status request: a worker woken in between must not
    // find the page waiting and the request not yet.
    const bool pageSent = read != core::network::IdentityRead::None && startPage(icon);
    if (start.sent || pageSent) {
        m_port.wake();
    }
    return Step::Done;
}

void MonitorNetwork::refreshIconConnection(std::size_t position) {
    // On the monitor's schedule the refresh in turn is left out.
    if (m_pages == IdentityPages::WindowCycle) {
        m_icons[position].poll.refreshConnection();
    }
}

void MonitorNetwork::takePage(Icon& icon) {
    if (icon.pageInFlight && icon.page->status.load(std::memory_order_acquire) != core::link::COMM_NONE) {
        icon.pageInFlight = false;
        icon.poll.takePage(*icon.page);
    }
}

bool MonitorNetwork::startPage(Icon& icon) {
    // One page at a time: a change while one is on its way is in the page
    // that comes.
    if (icon.pageInFlight) {
        return false;
    }
    core::protocol::fillMessage(*icon.page, icon.poll.pageRequest());
    icon.page->status.store(core::link::COMM_NONE, std::memory_order_relaxed);
    icon.page->pending.store(1, std::memory_order_release);
    icon.pageInFlight = true;
    return true;
}

void MonitorNetwork::startTimers(Icon& icon, const core::network::IconTimers& timers) {
    // The window's one-shot timers run at once here: there is no screen for
    // their short delays to let settle.
    if (timers.identity) {
        icon.poll.identityTimer();
    }
    if (timers.addressConflict) {
        if (const auto notice = icon.poll.addressConflictTimer(*icon.message)) {
            m_tell(*notice);
        }
    }
}

} // namespace sptctl
