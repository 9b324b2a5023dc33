#pragma once
// The network window's 250 ms housekeeping tick, without a window: which log
// entries each polled icon calls for, the texts each icon position showed at
// the last tick, the periodic connection refresh of positions 0 to 29, and the
// report once the first poll cycle is over. The window runs the icons' poll
// steps and writes the entries; this class decides.
//
// One tick, for a window that is the active one:
//     tick.begin();
//     for each enabled icon at position p:
//         silent (error count 5 or more): tick.silentIcon(name);
//         else: poll step, then tick.polledIcon(p, ...) and tick.refreshDue(p)
//     notice = tick.end(logRunning);
#include "core/Notice.h"
#include "core/network/NetworkRecord.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace core::network {

// Icon positions 0 to 29 get their connection refreshed in turn, one per tick.
inline constexpr int TICK_REFRESH_POSITIONS = 30;
// The previous texts are kept to this many characters.
inline constexpr std::size_t TICK_TEXT_MAX = 127;

// What one polled icon showed at this tick.
struct TickIconState {
    std::string_view flameText;
    std::string_view reasonText;
    // The icon's active-file letter changed since the window last looked,
    // and the letter it showed before (0 before its first reading).
    bool fileChanged = false;
    char previousFileLetter = 0;
    int pollStepCount = 0;
    int errorCount = 0;
};

// The entries one polled icon calls for; the window writes them in this order
// and clears the icon's file-change flag when told. An icon's first reading
// of its scanner's active file is taken without an entry: nothing changed.
struct TickEntries {
    bool fileChange = false;
    bool status = false;
    bool clearFileChange = false;

    bool operator==(const TickEntries&) const = default;
};

class NetworkTick {
public:
    // The start of a tick of the active window.
    void begin();

    // An enabled icon that no longer answers (error count 5 or more): named in
    // the initialisation report when it is still silent at the end of the
    // first poll cycle.
    void silentIcon(std::string_view name);

    // An enabled icon that had its poll step at `position` (0 to 31).
    // `logCommErrors`: the log window's "Log Comm Errors".
    TickEntries polledIcon(int position, const TickIconState& icon, bool logCommErrors);

    // The icon that had its poll step at `position` gets its connection
    // refreshed at this tick.
    bool refreshDue(int position) const { return position == refreshCounter_; }

    // The icon at `position` was deleted and the icons after it moved up one
    // place: their remembered texts move with them, so the deletion itself is
    // not taken for a change of each later icon.
    void iconRemoved(int position);

    // The end of the tick: the refresh moves on, the first tick with a running
    // log ends the logging of everything, and the first complete poll cycle
    // makes the window initialised. Returns the "Initialization Results"
    // notice when that cycle left scanners silent.
    std::optional<Notice> end(bool logRunning);

    bool initialised() const { return initialised_; }
    bool logEverything() const { return logEverything_; }
    int refreshCounter() const { return refreshCounter_; }
    const std::string& previousFlameText(int position) const;
    const std::string& previousReasonText(int position) const;

private:
    bool initialised_ = false;
    bool logEverything_ = true;
    int refreshCounter_ = 0;
    // This tick: every polled icon has had a good exchange.
    bool cycleComplete_ = true;
    std::string notResponding_;
    std::array<std::string, ADDRESS_SLOTS> previousFlame_;
    std::array<std::string, ADDRESS_SLOTS> previousReason_;
};

// "Initialization complete.  The following scanners are not responding: " and
// the names, caption "Initialization Results".
Notice initializationResultsNotice(std::string_view notResponding);

} // namespace core::network
