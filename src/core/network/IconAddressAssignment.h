#pragma once
// Adding a scanner by its serial number: the icon's address goes out by
// broadcast to whichever scanner carries the number, up to four times, and
// three times more after Retry. A good reply to anything confirms it; when the
// last attempt has gone out unconfirmed, the failed-to-respond notice asks
// whether to retry.
#include "core/network/FlameIconState.h"
#include "core/protocol/CommandSet.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace core::network {

// Address assignments sent for a newly added scanner, and again after Retry.
inline constexpr int ICON_ASSIGN_ATTEMPTS = 4;
inline constexpr int ICON_ASSIGN_RETRIES = 3;

class IconAddressAssignment {
public:
    // `alternative`: with sub-code 0x08.
    void start(const std::array<uint8_t, 3>& serialBytes, const std::string& serialText, bool alternative);

    // Attempts still to send.
    int countdown() const { return countdown_; }
    // Silence is what an assignment to a serial number nobody has gets: while
    // attempts remain it is no communication error.
    bool underWay() const { return countdown_ > 0; }
    // The request in flight is an assignment: its 9-byte reply only confirms
    // the address.
    bool inFlight() const { return inFlight_; }
    bool noticeOpen() const { return noticeOpen_; }

    // The next attempt, if one is due, to send in place of the poll request
    // (the commands keep the sub-code from then on). nullopt: the poll
    // request goes out.
    std::optional<core::protocol::RequestFrame> nextAttempt(core::protocol::CommandSet& commands,
                                                            uint8_t address);
    // A good reply arrived: the scanner answers at the address. One to a
    // request polled as anything but an identity read also ends the
    // alternative sub-code.
    void confirmed(PollKind polled);

    // The failed-to-respond timer: no more attempts. True (and the notice
    // open) unless the scanner confirmed its address meanwhile; answer with
    // answered().
    bool noResponseTimer();
    void answered(bool retry);
    // As the operator typed it, for the notice.
    const std::string& serialText() const { return serialText_; }

private:
    std::array<uint8_t, 3> serialBytes_{};
    std::string serialText_;
    bool alternative_ = false;
    int countdown_ = 0;
    bool inFlight_ = false;
    // An assignment went out and no exchange has succeeded since.
    bool unconfirmed_ = false;
    uint8_t address_ = 0;
    bool noticeOpen_ = false;
};

} // namespace core::network
