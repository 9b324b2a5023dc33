#pragma once
// The first-run setup: finds the USB adapter and creates the operator's
// password. Runs at start-up while no line speed is configured, or no port
// (or the port "DISABLED") and no password; when it does not complete the
// program ends.
//
//     FirstRunSetup setup(adapterLink, [&](const PasswordVerifier& v) { password = v; });
//     if (!setup.run()) { /* start-up fails */ }
#include "gui/app/AdapterSearch.h"
#include "gui/services/PasswordVerifier.h"

#include <QString>

#include <functional>

namespace gui::app {

class FirstRunSetup {
public:
    // `adapter` is what the adapter search needs. `setPassword` receives the
    // operator's password whenever the setup changes it: the first-run default
    // at the start, the new password when the setup completes.
    FirstRunSetup(AdapterSearch::Link adapter,
                  std::function<void(const services::PasswordVerifier&)> setPassword);

    // True when complete: "PortToUseSection", "BaudToUseSection" and the new
    // password's verifier in "PasswordToUseSection" are written.
    bool run();
    // The port the setup ends with, never empty: the one found, else the last
    // one tried, else the first device detected, else /dev/ttyUSB0.
    const QString& portName() const { return m_portName; }

private:
    std::function<void()> m_closeMainWindow;
    AdapterSearch m_search;
    std::function<void(const services::PasswordVerifier&)> m_setPassword;
    QString m_portName;
};

} // namespace gui::app
