#pragma once
// The network window without a window, for `sptctl monitor`: one icon poll
// cycle per scanner of the network file, each with its own message on the
// port, driven by the network window's own tick (core::network::tickIcons and
// NetworkTick) and logging into the network's log as the window does. Its
// owner also ticks it whenever an exchange ends, and it reads identity pages
// on its own schedule (core::network::IdentitySchedule) and its own messages
// instead of the window's refresh of one icon per tick, so that on a busy
// line a flame change is seen within a round of status requests.
#include "core/link/CommMessage.h"
#include "core/link/CommPort.h"
#include "core/network/IconPoll.h"
#include "core/network/IdentitySchedule.h"
#include "core/network/NetworkDocument.h"
#include "core/network/NetworkTick.h"
#include "core/network/TickedNetwork.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sptctl {

// The network window's tick period and its icons' silent-scanner retry
// (timers 103 and 559).
inline constexpr std::chrono::milliseconds MONITOR_TICK{250};
inline constexpr std::chrono::milliseconds MONITOR_SILENT_RETRY{120000};

// Which identity pages the icons read: on the monitor's schedule, or on the
// network window's cycle (one icon's refresh per tick), which the monitor's
// benchmark measures beside it.
enum class IdentityPages { MonitorSchedule, WindowCycle };

class MonitorNetwork final : private core::network::TickedNetwork {
public:
    // Every scanner of `document`'s network gets an icon, registered on
    // `port`. `tell` receives what the window would show the operator.
    MonitorNetwork(core::network::NetworkDocument& document, core::link::CommPort& port,
                   std::function<void(const core::Notice&)> tell,
                   IdentityPages pages = IdentityPages::MonitorSchedule);
    // Retires the messages to the port, which frees them once its worker has
    // let go of them.
    ~MonitorNetwork() override;
    MonitorNetwork(const MonitorNetwork&) = delete;
    MonitorNetwork& operator=(const MonitorNetwork&) = delete;

    // One tick of the network window; `now` also runs the silent retry.
    void tick(core::network::IconClock::time_point now);

    std::size_t size() const { return m_icons.size(); }
    const core::network::IconPoll& icon(std::size_t position) const { return m_icons[position].poll; }

private:
    struct Icon {
        core::network::IconPoll poll;
        std::unique_ptr<core::link::CommMessage> message;
        core::network::IdentitySchedule identity;
        // The scheduled identity pages go on a message of their own,
        // registered right behind the icon's: the page follows the status
        // request in the same round instead of taking its turn, so that a
        // flame change never waits a second round for it.
        std::unique_ptr<core::link::CommMessage> page;
        bool pageInFlight = false;
    };

    std::size_t iconCount() const override { return m_icons.size(); }
    bool iconEnabled(std::size_t) const override { return true; }
    const core::network::IconPoll& iconPoll(std::size_t position) const override {
        return m_icons[position].poll;
    }
    Step pollStep(std::size_t position) override;
    void refreshIconConnection(std::size_t position) override;
    void clearFileChange(std::size_t position) override { m_icons[position].poll.view().clearFileChange(); }
    core::network::NetworkLog& log() override { return m_document.log(); }
    // The log window's menu item starts unchecked and nobody checks it here.
    bool logCommErrors() const override { return false; }

    void startTimers(Icon& icon, const core::network::IconTimers& timers);
    void takePage(Icon& icon);
    // False when the icon's last page is still on its way.
    bool startPage(Icon& icon);

    core::network::NetworkDocument& m_document;
    core::link::CommPort& m_port;
    std::function<void(const core::Notice&)> m_tell;
    IdentityPages m_pages;
    core::network::NetworkTick m_tick;
    std::vector<Icon> m_icons;
    core::network::IconClock::time_point m_now{};
    std::optional<core::network::IconClock::time_point> m_silentRetryAt;
};

} // namespace sptctl
