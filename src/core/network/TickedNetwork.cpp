/*
 * Runs the icon pass of a network tick against any TickedNetwork. tickIcons visits positions in
 * order. It skips disabled icons, names silent ones to the tick, and otherwise runs the owner's
 * poll step. After a Done step, logPolledIcon gives the icon's texts to NetworkTick::polledIcon,
 * whose answer decides which log entries are written and whether the file change is cleared.
 * tick.refreshDue then decides on a refresh.
 */
#include "core/network/TickedNetwork.h"

#include "core/network/ScannerReason.h"

#include <string>

namespace core::network {

namespace {

void logPolledIcon(NetworkTick& tick, std::size_t position, TickedNetwork& network) {
    const IconPoll& poll = network.iconPoll(position);
    const FlameIconView& view = poll.view();
    // Copies: clearing the file change below goes through the owner, which
    // may hand out its icon afresh.
    const std::string flameText = view.flameStateText();
    // loggedReasonText replaces the reason text with the critical-fault line when the fault word
    // calls for it, so the log and the tick see the same text.
    const std::string reasonText = loggedReasonText(poll.status(), poll.reasonText());
    const char previousLetter = view.previousFileLetter();
    const char shownLetter = view.shownFileLetter();
    const TickIconState state{.flameText = flameText,
                              .reasonText = reasonText,
                              .fileChanged = view.fileChanged(),
                              .previousFileLetter = previousLetter,
                              .pollStepCount = poll.pollStepCount(),
                              .errorCount = poll.errorCount()};
    // The flame state, address and name are also taken before clearFileChange, so the status entry
    // describes the icon as it was polled.
    const int flameState = static_cast<int>(poll.flameState());
    const int address = poll.address();
    const std::string name = poll.name();

    const TickEntries entries = tick.polledIcon(static_cast<int>(position), state, network.logCommErrors());
    NetworkLog& log = network.log();
    // The file-change entry is written before the change is cleared, and uses both letters
    // captured above.
    if (entries.fileChange) {
        log.fileChangeEntry(address, name, previousLetter, shownLetter);
    }
    if (entries.clearFileChange) {
        network.clearFileChange(position);
    }
    if (entries.status) {
        log.statusEntry(address, name, flameState, flameText, reasonText);
    }
}

} // namespace

bool tickIcons(NetworkTick& tick, TickedNetwork& network) {
    for (std::size_t p = 0; p < network.iconCount(); ++p) {
        if (!network.iconEnabled(p)) {
            continue;
        }
        // At ICON_MAX_ERRORS or more, the poll step is not run at all and the icon is only named
        // to the tick.
        if (network.iconPoll(p).errorCount() >= ICON_MAX_ERRORS) {
            tick.silentIcon(network.iconPoll(p).name());
            continue;
        }
        switch (network.pollStep(p)) {
        case TickedNetwork::Step::NetworkGone:
            // NetworkGone ends the pass at once. No later icon is polled or logged, and the caller
            // gets false.
            return false;
        case TickedNetwork::Step::IconGone:
            continue;
        case TickedNetwork::Step::Done:
            break;
        }
        logPolledIcon(tick, p, network);
        // A refresh is considered only after a Done step and after that icon's entries are
        // written.
        if (tick.refreshDue(static_cast<int>(p))) {
            network.refreshIconConnection(p);
        }
    }
    return true;
}

} // namespace core::network
