#pragma once
// What a network window needs of the program around it: the icons' link, the
// operator's password and the scanner search of Find Available Scanner.
#include "gui/network/FlameIcon.h"
#include "gui/services/LinkEvents.h"
#include "gui/services/PasswordVerifier.h"

#include <functional>

namespace core::network {
struct ScanResults;
}

namespace gui::network {

// How a network window reaches the program around it. The application makes
// them for each window it opens; tests hand in their own.
struct NetworkServices {
    // The icons' link to the line.
    IconLink link;
    // The link's announcements, for the windows that hold requests on one
    // port (the File Editor); none: the port outlives the window.
    services::LinkEvents* linkEvents = nullptr;
    // The operator's password, as it was when the window was created.
    services::PasswordVerifier password;
    // Find Connected Scanners, unattended and short (addresses 1 to 9), for
    // Find Available Scanner; returns how many scanners it found.
    std::function<int()> findScanners;
    // What the last search found, address by address.
    std::function<core::network::ScanResults&()> scanResults;
    // The program has finished starting (the fixed factory password counts
    // only then).
    std::function<bool()> startupComplete;
};

// Makes a window's services when the window is created, so that it sees the
// password as it is then.
using NetworkServicesMaker = std::function<NetworkServices()>;

} // namespace gui::network
