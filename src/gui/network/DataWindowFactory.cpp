#include "gui/network/DataWindowFactory.h"

#include "gui/network/SpectrumWindowAdapter.h"

namespace gui::network {

IconDataWindows::Factory dataWindowFactory() {
    return [](FlameIcon& icon, core::network::DataWindow window) -> QWidget* {
        switch (window) {
        case core::network::DataWindow::Spectrum:
            return makeSpectrumWindow(icon);
        case core::network::DataWindow::FlameSignal:
        case core::network::DataWindow::DetailedStatus:
            // Not built yet: the icon drops the request.
            return nullptr;
        }
        return nullptr;
    };
}

} // namespace gui::network
