#include "gui/network/NetworkServices.h"

#include "gui/app/SptCommApp.h"
#include "gui/app/SptMainFrame.h"

namespace gui::network {

NetworkServices NetworkServices::fromApplication() {
    NetworkServices services;
    app::SptCommApp* application = app::SptCommApp::instance();
    if (!application) {
        return services;
    }
    // The application outlives every document and its window.
    services.link.registerMessage = [application](core::link::CommMessage& message) {
        application->registerNow(message, false);
    };
    services.link.port = [application] { return application->port(); };
    // While the save questions of a closing main window are open, the icons
    // must not poll on, nor ask whether to exit.
    services.link.mainWindowClosing = [application] {
        const app::SptMainFrame* frame = application->mainFrame();
        return frame != nullptr && frame->closing();
    };
    services.link.closeMainWindow = [application] {
        if (QWidget* frame = application->mainFrame()) {
            frame->close();
        }
    };
    services.password = application->password();
    services.findScanners = [application] { return application->findConnectedScanners(true, true); };
    services.scanResults = [application]() -> app::ScanResults& { return application->scanResults(); };
    return services;
}

} // namespace gui::network
