#pragma once
// What a network window needs of the program around it: the icons' link, the
// operator's password and the scanner search of Find Available Scanner.
#include "gui/app/PasswordVerifier.h"
#include "gui/network/FlameIcon.h"

#include <functional>

namespace gui::app {
struct ScanResults;
}

namespace gui::network {

// How a network window reaches the program around it. fromApplication() takes
// everything from the application object (an empty link when there is none);
// tests hand in their own.
struct NetworkServices {
    // The icons' link to the line.
    IconLink link;
    // The operator's password, as it was when the window was created.
    app::PasswordVerifier password;
    // Find Connected Scanners, unattended and short (addresses 1 to 9), for
    // Find Available Scanner; returns how many scanners it found.
    std::function<int()> findScanners;
    // What the last search found, address by address.
    std::function<app::ScanResults&()> scanResults;

    static NetworkServices fromApplication();
};

} // namespace gui::network
