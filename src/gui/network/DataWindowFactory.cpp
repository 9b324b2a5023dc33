/*
 * Builds the data-window factory as a lambda that maps each DataWindow kind to its window maker.
 */
#include "gui/network/DataWindowFactory.h"

#include "gui/network/SignalWindowAdapters.h"
#include "gui/network/SpectrumWindowAdapter.h"

namespace gui::network {

IconDataWindows::Factory dataWindowFactory() {
    return [](FlameIcon& icon, core::network::DataWindow window) -> QWidget* {
        switch (window) {
        case core::network::DataWindow::Spectrum:
            return makeSpectrumWindow(icon);
        case core::network::DataWindow::FlameSignal:
            return makeFlameSignalWindow(icon);
        case core::network::DataWindow::DetailedStatus:
            return makeDetailedStatusWindow(icon);
        }
        // A value outside the three cases gives nullptr.
        return nullptr;
    };
}

} // namespace gui::network
