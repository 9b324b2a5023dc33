/*
 * Picks each next request for one scanner and keeps the state that picks it. Identity comes first,
 * then signal data, then a plain status or the viewed file's status. Open and close calls only set
 * the wanted flags and the viewed letter, which next() reads on its following call.
 */
#include "core/network/IconRequests.h"

#include "core/settings/SetpointLimits.h"

namespace core::network {

core::protocol::RequestFrame IconRequests::next(const core::protocol::CommandSet& commands, uint8_t address,
                                                const IconReplies& replies) {
    const auto& status = replies.status();
    // "Current Status" ('E') becomes the active file's letter once a status is known, e.g. active
    // file 2 gives 'C'. After that the letter no longer follows the active file.
    if (viewedLetter_ == 'E' && replies.statusKnown() && status.activeFile() <= settings::LAST_FILE) {
        viewedLetter_ = static_cast<char>('A' + status.activeFile());
    }
    // While the serial is unknown, identity is forced until ICON_IDENTITY_ATTEMPTS attempts are
    // used up.
    if (replies.serialNumber() == 0 && identityAttempts_ < ICON_IDENTITY_ATTEMPTS) {
        identityRequest_ = true;
    }
    if (identityRequest_) {
        // The flag is cleared here, so each request for the identity yields one identity read.
        identityRequest_ = false;
        pollKind_ = PollKind::Identity;
        return commands.readIdentity(address);
    }
    const uint8_t file = viewedFileIndex();
    if (signalWanted_) {
        pollKind_ = PollKind::SignalData;
        return commands.readSignalData(address, file);
    }
    // A plain status is sent only when no spectrum is wanted and no file is viewed. Otherwise the
    // viewed file's status is read.
    if (!spectrumWanted_ && viewedLetter_ == 0) {
        pollKind_ = PollKind::Status;
        return commands.readStatus(address);
    }
    pollKind_ = PollKind::FileStatus;
    return commands.readFileStatus(address, file);
}

void IconRequests::identityTaken(uint32_t serial) {
    // A nonzero serial resets the count, while a page with serial 0 counts as one more attempt.
    identityAttempts_ = serial != 0 ? 0 : identityAttempts_ + 1;
}

bool IconRequests::identityMissed() {
    // At the limit it returns false without counting, so the count never passes
    // ICON_IDENTITY_ATTEMPTS.
    if (identityAttempts_ >= ICON_IDENTITY_ATTEMPTS) {
        return false;
    }
    ++identityAttempts_;
    return true;
}

uint8_t IconRequests::viewedFileIndex() const {
    // A letter of 0, 'E' or anything outside 'A' to 'D' reads file 0.
    return viewedLetter_ >= 'A' && viewedLetter_ <= 'D' ? static_cast<uint8_t>(viewedLetter_ - 'A') : 0;
}

void IconRequests::showFile(char letter) {
    viewedLetter_ = letter;
    statusWanted_ = true;
}

void IconRequests::openWindow(DataWindow window) {
    switch (window) {
    case DataWindow::Spectrum:
        spectrumWanted_ = true;
        break;
    case DataWindow::FlameSignal:
        signalWanted_ = true;
        break;
    case DataWindow::DetailedStatus:
        showFile('E');
        break;
    }
}

void IconRequests::closeWindow(DataWindow window) {
    switch (window) {
    case DataWindow::Spectrum:
        spectrumWanted_ = false;
        break;
    case DataWindow::FlameSignal:
        signalWanted_ = false;
        break;
    case DataWindow::DetailedStatus:
        // Closing the detailed window leaves viewedLetter_ set until clearViewedLetter() is
        // called.
        statusWanted_ = false;
        break;
    }
}

bool IconRequests::windowWanted(DataWindow window) const {
    switch (window) {
    case DataWindow::Spectrum:
        return spectrumWanted_;
    case DataWindow::FlameSignal:
        return signalWanted_;
    case DataWindow::DetailedStatus:
        break;
    }
    return statusWanted_;
}

} // namespace core::network
