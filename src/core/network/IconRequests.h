#pragma once
// Which request a scanner icon sends next: the identity page while it is asked
// for (by the identity timer, Refresh Connection, or a serial number still
// unknown, five failed attempts at most), otherwise the status together with
// what the open data windows show: the flame signal, or the viewed file's
// setpoints and spectrum.
#include "core/network/FlameIconState.h"
#include "core/network/IconReplies.h"
#include "core/protocol/CommandSet.h"

#include <cstdint>

namespace core::network {

inline constexpr int ICON_IDENTITY_ATTEMPTS = 5;

class IconRequests {
public:
    // Chooses the request for the scanner at `address`; what the replies told
    // (serial number, active file) decides whether the identity is asked for
    // and which file "Current Status" shows.
    core::protocol::RequestFrame next(const core::protocol::CommandSet& commands, uint8_t address,
                                      const IconReplies& replies);
    // What the last request chosen asks for.
    PollKind pollKind() const { return pollKind_; }

    void requestIdentity() { identityRequest_ = true; }
    bool identityRequested() const { return identityRequest_; }
    int identityAttempts() const { return identityAttempts_; }
    // An identity page arrived. One that names no serial number has not told
    // who the scanner is: it counts as an attempt, so the icon does not read
    // identities forever.
    void identityTaken(uint32_t serial);
    // The identity read failed; true when another attempt is due (the
    // identity timer is started for it).
    bool identityMissed();

    // "View Scanner File" 'A' to 'D', or 'E' for "Current Status": the
    // detailed status window shows that file.
    void showFile(char letter);
    void openWindow(DataWindow window);
    // A data window was closed by the operator: the icon stops feeding it.
    void closeWindow(DataWindow window);
    bool windowWanted(DataWindow window) const;
    // The detailed status window has gone.
    void clearViewedLetter() { viewedLetter_ = 0; }
    char viewedLetter() const { return viewedLetter_; }

private:
    uint8_t viewedFileIndex() const;

    PollKind pollKind_ = PollKind::None;
    bool identityRequest_ = false;
    int identityAttempts_ = 0;
    char viewedLetter_ = 0;
    bool spectrumWanted_ = false;
    bool signalWanted_ = false;
    bool statusWanted_ = false;
};

} // namespace core::network
