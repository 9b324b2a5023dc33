/*
 * Keeps an icon's live-data windows in a three-slot array of guarded pointers, made through one
 * factory shared by the whole program. feed() opens the windows the poll wants after a good
 * exchange, closeUnwanted() deletes the ones it no longer wants, and retitle() renames the
 * spectrum and flame-signal windows after a new identity. Each window deletes itself on close, and
 * its destroyed signal is passed to the icon's dataWindowClosed().
 */
#include "gui/network/IconDataWindows.h"

#include "core/network/FlameIconTexts.h"
#include "gui/network/FlameIcon.h"

#include <utility>

namespace gui::network {

using core::network::DataWindow;

namespace {

constexpr DataWindow ALL_WINDOWS[] = {DataWindow::Spectrum, DataWindow::DetailedStatus,
                                      DataWindow::FlameSignal};

// A function-local static, empty until setFactory() is called; while it is empty, feed() opens
// nothing.
IconDataWindows::Factory& factory() {
    static IconDataWindows::Factory made;
    return made;
}

std::string titleOf(DataWindow window, const core::network::IconPoll& poll) {
    switch (window) {
    case DataWindow::Spectrum:
        return core::network::spectrumWindowTitle(poll.name(), poll.identity());
    case DataWindow::FlameSignal:
        return core::network::flameSignalWindowTitle(poll.name(), poll.identity());
    case DataWindow::DetailedStatus:
        break;
    }
    // The detailed-status title is built from the viewed letter instead of the identity, which is
    // why retitle() leaves that window alone.
    return core::network::detailedStatusTitle(poll.name(), poll.viewedLetter());
}

} // namespace

IconDataWindows::IconDataWindows(FlameIcon& icon) : m_icon(icon) {}

IconDataWindows::~IconDataWindows() {
    for (auto& window : m_windows) {
        if (window) {
            // Gone with the icon: nobody is to be told of it any more.
            window->disconnect(&m_icon);
            delete window.data();
        }
    }
}

void IconDataWindows::setFactory(Factory made) {
    factory() = std::move(made);
}

bool IconDataWindows::factoryInstalled() {
    return static_cast<bool>(factory());
}

QPointer<QWidget>& IconDataWindows::slot(DataWindow window) {
    // The enum's underlying value is the index into m_windows.
    return m_windows[static_cast<std::size_t>(window)];
}

QWidget* IconDataWindows::window(DataWindow window) const {
    return m_windows[static_cast<std::size_t>(window)];
}

IconDataWindows::Fed IconDataWindows::feed(core::network::IconPoll& poll) {
    Fed result;
    for (const DataWindow window : ALL_WINDOWS) {
        if (!poll.windowWanted(window)) {
            continue;
        }
        QPointer<QWidget>& shown = slot(window);
        // A wanted window with no factory installed stays missing without the poll being told, so
        // feed() reports neither opened nor fed for it.
        if (!shown && factory()) {
            shown = factory()(m_icon, window);
            if (!shown) {
                // Nothing to feed: the icon goes back to its status poll
                // rather than asking for the data reply for good.
                poll.closeWindow(window);
                continue;
            }
            shown->setWindowTitle(QString::fromStdString(titleOf(window, poll)));
            // Closing the window is the operator's word that it is no longer
            // wanted, whatever the window itself does about it.
            shown->setAttribute(Qt::WA_DeleteOnClose);
            QObject::connect(shown, &QObject::destroyed, &m_icon,
                             [icon = &m_icon, window] { icon->dataWindowClosed(window); });
            shown->show();
            result.opened = true;
        }
        if (shown) {
            result.fed = true;
            if (window == DataWindow::Spectrum) {
                // Done on every feed while a spectrum window is shown, not only when it is first
                // opened.
                poll.adoptScannerScale();
            }
        }
    }
    return result;
}

void IconDataWindows::closeUnwanted(core::network::IconPoll& poll) {
    for (const DataWindow window : ALL_WINDOWS) {
        if (poll.windowWanted(window)) {
            continue;
        }
        if (QWidget* shown = slot(window)) {
            // The slot is cleared now, while the widget itself is deleted later from the event
            // loop; its destroyed signal still reaches the icon.
            shown->deleteLater();
            slot(window) = nullptr;
        }
        if (window == DataWindow::DetailedStatus) {
            // The viewed letter is cleared whenever the detailed status is unwanted, whether or
            // not a window was shown.
            poll.clearViewedLetter();
        }
    }
}

void IconDataWindows::retitle(const core::network::IconPoll& poll) {
    for (const DataWindow window : {DataWindow::Spectrum, DataWindow::FlameSignal}) {
        if (QWidget* shown = slot(window)) {
            shown->setWindowTitle(QString::fromStdString(titleOf(window, poll)));
        }
    }
}

} // namespace gui::network
