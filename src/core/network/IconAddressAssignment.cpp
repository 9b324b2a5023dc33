/*
 * Assigns an icon's address to a scanner chosen by serial number. start() loads a countdown of
 * attempts, and nextAttempt() spends it while marking the assignment unconfirmed. Either
 * confirmed() or noResponseTimer() then closes the round, and answered() may reopen it.
 */
#include "core/network/IconAddressAssignment.h"

#include "core/network/ScanAddressAssignment.h"

namespace core::network {

void IconAddressAssignment::start(const std::array<uint8_t, 3>& serialBytes, const std::string& serialText,
                                  bool alternative) {
    serialBytes_ = serialBytes;
    serialText_ = serialText;
    alternative_ = alternative;
    countdown_ = ICON_ASSIGN_ATTEMPTS;
}

std::optional<core::protocol::RequestFrame>
IconAddressAssignment::nextAttempt(core::protocol::CommandSet& commands, uint8_t address) {
    // Recomputed on every call, so once the attempts run out the next poll request clears
    // inFlight_ and its reply is parsed normally.
    inFlight_ = countdown_ > 0;
    if (!inFlight_) {
        return std::nullopt;
    }
    if (alternative_) {
        // The sub-code is only switched on here, never off.
        commands.setAlternativeAssignment(true);
    }
    unconfirmed_ = true;
    address_ = address;
    --countdown_;
    return commands.assignAddress(serialBytes_, address);
}

void IconAddressAssignment::confirmed(PollKind polled) {
    if (unconfirmed_) {
        // Success is logged once per unconfirmed assignment, so the good replies that follow
        // confirmation record nothing.
        recordAssignment("assign-address", {}, serialText_, address_, true);
    }
    countdown_ = 0;
    unconfirmed_ = false;
    // A good reply to an identity read keeps the alternative sub-code for later attempts.
    if (polled != PollKind::Identity) {
        alternative_ = false;
    }
}

bool IconAddressAssignment::noResponseTimer() {
    countdown_ = 0;
    if (!unconfirmed_) {
        // The last attempt was answered after all.
        return false;
    }
    // While the notice is open, IconPoll sends no further attempts.
    noticeOpen_ = true;
    recordAssignment("assign-address", {}, serialText_, address_, false);
    return true;
}

void IconAddressAssignment::answered(bool retry) {
    if (retry) {
        // Retry grants three more attempts. Cancel leaves the countdown at zero, so no more
        // assignments go out.
        countdown_ = ICON_ASSIGN_RETRIES;
    }
    noticeOpen_ = false;
}

} // namespace core::network
