/*
 * Builds the flame-signal and detailed-status windows for one icon and keeps them fed from its
 * poll. Each window is created from the poll's name, connected to the icon's update signals with
 * the window as context, and fed once at creation, so it shows whatever data is already there.
 */
#include "gui/network/SignalWindowAdapters.h"

#include "gui/analysis/FsDialog.h"
#include "gui/analysis/StatusDialog.h"
#include "gui/network/FlameIcon.h"

namespace gui::network {

namespace {

void feedSignal(analysis::FsDialog& window, const FlameIcon& icon) {
    // Without signal data the window keeps what it already shows.
    if (const auto& data = icon.poll().signalData()) {
        window.showData(*data);
    }
}

void feedStatus(analysis::StatusDialog& window, const FlameIcon& icon) {
    const core::network::IconPoll& poll = icon.poll();
    // Until the status is known, nothing is fed, so the window keeps its previous contents.
    if (!poll.statusKnown()) {
        return;
    }
    window.setIdentity(poll.identity());
    window.showStatus(poll.detailedStatusRecord(), poll.fileRecord(), poll.model(),
                      poll.viewedFileIsActive());
}

} // namespace

QWidget* makeFlameSignalWindow(FlameIcon& icon) {
    const core::network::IconPoll& poll = icon.poll();
    auto* window = new analysis::FsDialog(QString::fromStdString(poll.name()), poll.status().hardware());
    // The window is the connection's context, so the connection ends when the window is destroyed.
    QObject::connect(&icon, &FlameIcon::dataUpdated, window, [window, &icon] { feedSignal(*window, icon); });
    feedSignal(*window, icon);
    return window;
}

QWidget* makeDetailedStatusWindow(FlameIcon& icon) {
    auto* window = new analysis::StatusDialog(QString::fromStdString(icon.poll().name()));
    const auto feed = [window, &icon] { feedStatus(*window, icon); };
    QObject::connect(&icon, &FlameIcon::dataUpdated, window, feed);
    // A read identity also refeeds, so the window updates its identity as soon as it arrives.
    QObject::connect(&icon, &FlameIcon::identityRead, window, feed);
    feed();
    return window;
}

} // namespace gui::network
