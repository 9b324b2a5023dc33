#include "gui/app/FirstRunSetup.h"

#include "gui/services/AppSettings.h"
#include "gui/services/Notices.h"
#include "gui/services/PasswordDia.h"

#include <utility>

namespace gui::app {

namespace {

// Where a USB adapter appears when it is the only one. A machine without any
// serial device yet still gets a port to keep, so that the next start looks
// for the adapter there instead of running this setup again.
constexpr const char* FIRST_ADAPTER_PORT = "/dev/ttyUSB0";

} // namespace

FirstRunSetup::FirstRunSetup(AdapterSearch::Link adapter,
                             std::function<void(const services::PasswordVerifier&)> setPassword)
    : m_closeMainWindow(adapter.closeMainWindow), m_search(std::move(adapter)),
      m_setPassword(std::move(setPassword)) {}

bool FirstRunSetup::run() {
    if (services::ask(
            "Setup Notice",
            "To initialize, Talvo Software will attempt to locate the USB Adapter.  Before continuing, "
            "please ensure that your USB Adapter is connected to your computer.\n\n"
            "You will also create a password to allow changes or programming of your flame scanner(s).\n\n"
            "Do not forget your password.",
            core::NoticeButtons::OkCancel, core::NoticeIcon::None) != core::NoticeAnswer::Ok) {
        if (m_closeMainWindow) {
            m_closeMainWindow();
        }
        return false;
    }
    m_portName = m_search.candidates().value(0, FIRST_ADAPTER_PORT);
    if (m_setPassword) {
        m_setPassword(services::PasswordDia::builtInCode(services::setting::FIRST_RUN_PASSWORD).toVerifier());
    }

    services::PasswordDia dia(services::PasswordDia::Expected::anything());
    // Answering No to the search's first question closes the main window, but
    // the password is still asked for: the program ends after start-up.
    m_search.run();
    if (!m_search.lastPortTried().isEmpty()) {
        m_portName = m_search.lastPortTried();
    }

    if (dia.exec() != services::PasswordDia::Ok) {
        return false;
    }
    const services::PasswordVerifier first = services::PasswordDia::passwordFrom(dia.entry());
    dia.setPrompt("Enter Password Again");
    dia.setExpected(services::PasswordDia::Expected::verifier(first));
    if (dia.exec() != services::PasswordDia::Ok) {
        services::tell("Setup Notice", "Setup Error - Inconsistant Password Entry!", core::NoticeIcon::Error);
        return false;
    }
    const services::PasswordVerifier password = services::PasswordDia::confirmedPassword(first, dia.entry());
    services::AppSettings::setText(services::setting::PORT, m_portName);
    services::AppSettings::setText(services::setting::BAUD, services::BAUD_19200);
    services::PasswordDia::storeOperatorPassword(password);
    if (m_setPassword) {
        m_setPassword(password);
    }
    return true;
}

} // namespace gui::app
