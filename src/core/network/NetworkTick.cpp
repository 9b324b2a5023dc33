#include "core/network/NetworkTick.h"

#include "core/network/NetworkLogEntry.h"

#include <algorithm>
#include <cstdlib>

namespace core::network {

namespace {

std::string kept(std::string_view text) {
    return std::string(text.substr(0, TICK_TEXT_MAX));
}

std::size_t iconSlot(int position) {
    // Positions come from the window's own icon list (at most 32); one outside
    // the table is a fault in the calling code.
    if (position < 0 || position >= ADDRESS_SLOTS) {
        std::abort();
    }
    return static_cast<std::size_t>(position);
}

} // namespace

void NetworkTick::begin() {
    cycleComplete_ = true;
    // The list is the scanners silent in this tick: one silent for many ticks
    // is named once, and one that answered again is not named at all.
    notResponding_.clear();
}

void NetworkTick::silentIcon(std::string_view name) {
    if (initialised_) {
        return;
    }
    if (!notResponding_.empty()) {
        notResponding_ += ", ";
    }
    notResponding_ += name;
}

TickEntries NetworkTick::polledIcon(int position, const TickIconState& icon, bool logCommErrors) {
    const std::size_t p = iconSlot(position);
    TickEntries entries;
    if (logEverything_) {
        entries.status = true;
        entries.clearFileChange = true;
    } else {
        if (icon.fileChanged) {
            entries.fileChange = icon.previousFileLetter != 0;
            entries.clearFileChange = true;
        }
        entries.status = statusEntryDue(previousFlame_[p], previousReason_[p], kept(icon.flameText),
                                        kept(icon.reasonText), logCommErrors);
    }
    previousFlame_[p] = kept(icon.flameText);
    previousReason_[p] = kept(icon.reasonText);
    // An icon is done with the first cycle once it had a good exchange; one
    // that keeps failing reaches five errors and is named instead.
    if (icon.pollStepCount == icon.errorCount) {
        cycleComplete_ = false;
    }
    return entries;
}

void NetworkTick::iconRemoved(int position) {
    const std::size_t p = iconSlot(position);
    std::move(previousFlame_.begin() + static_cast<std::ptrdiff_t>(p) + 1, previousFlame_.end(),
              previousFlame_.begin() + static_cast<std::ptrdiff_t>(p));
    std::move(previousReason_.begin() + static_cast<std::ptrdiff_t>(p) + 1, previousReason_.end(),
              previousReason_.begin() + static_cast<std::ptrdiff_t>(p));
    previousFlame_.back().clear();
    previousReason_.back().clear();
}

std::optional<Notice> NetworkTick::end(bool logRunning) {
    refreshCounter_ = (refreshCounter_ + 1) % TICK_REFRESH_POSITIONS;
    if (logRunning) {
        logEverything_ = false;
    }
    if (initialised_ || !cycleComplete_) {
        return std::nullopt;
    }
    initialised_ = true;
    if (notResponding_.empty()) {
        return std::nullopt;
    }
    return initializationResultsNotice(notResponding_);
}

const std::string& NetworkTick::previousFlameText(int position) const {
    return previousFlame_[iconSlot(position)];
}

const std::string& NetworkTick::previousReasonText(int position) const {
    return previousReason_[iconSlot(position)];
}

Notice initializationResultsNotice(std::string_view notResponding) {
    return {"Initialization Results",
            "Initialization complete.  The following scanners are not responding: " +
                std::string(notResponding),
            NoticeIcon::Warning};
}

} // namespace core::network
