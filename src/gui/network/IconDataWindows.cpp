#include "gui/network/IconDataWindows.h"

#include "core/network/FlameIconTexts.h"

#include <utility>

namespace gui::network {

using core::network::DataWindow;

namespace {

constexpr DataWindow ALL_WINDOWS[] = {DataWindow::Spectrum, DataWindow::DetailedStatus,
                                      DataWindow::FlameSignal};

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
    return core::network::detailedStatusTitle(poll.name(), poll.viewedLetter());
}

} // namespace

IconDataWindows::IconDataWindows(FlameIcon& icon) : m_icon(icon) {}

IconDataWindows::~IconDataWindows() {
    for (auto& window : m_windows) {
        delete window.data();
    }
}

void IconDataWindows::setFactory(Factory made) {
    factory() = std::move(made);
}

bool IconDataWindows::factoryInstalled() {
    return static_cast<bool>(factory());
}

QPointer<QWidget>& IconDataWindows::slot(DataWindow window) {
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
        if (!shown && factory()) {
            shown = factory()(m_icon, window);
            if (shown) {
                shown->setWindowTitle(QString::fromStdString(titleOf(window, poll)));
                shown->show();
                result.opened = true;
            }
        }
        if (shown) {
            result.fed = true;
            if (window == DataWindow::Spectrum) {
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
            shown->deleteLater();
            slot(window) = nullptr;
        }
        if (window == DataWindow::DetailedStatus) {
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
