/*
 * Keeps the operator's start-up choices both in these members and in AppSettings. read() loads
 * them once and writes defaults for absent log and auto-open values. Each setter updates its
 * member and writes the stored value at once, so memory and storage agree after every call.
 */
#include "gui/app/StartSettings.h"

#include "gui/services/AppSettings.h"

namespace gui::app {

using services::AppSettings;
namespace setting = services::setting;

void StartSettings::read(bool leaveStored) {
    const QString log = AppSettings::text(setting::LOG_FILE);
    if (log.isEmpty() && !leaveStored) {
        AppSettings::setText(setting::LOG_FILE, services::DISABLED);
    }
    // Taken from the value as read, before any default is written: an absent log value gives
    // false, the same as the DISABLED default.
    m_logEnabled = log == services::ENABLED;
    const QString autoOpen = AppSettings::text(setting::AUTO_OPEN);
    if (autoOpen.isEmpty() && !leaveStored) {
        AppSettings::setText(setting::AUTO_OPEN, services::ENABLED);
    }
    // An absent auto-open value counts as on even when `leaveStored` keeps it unwritten.
    m_autoOpen = autoOpen.isEmpty() || autoOpen == services::ENABLED;
    m_dontShowNewFile = AppSettings::integer(setting::DONT_SHOW_NEW_FILE) == 1;
    m_dontShowGettingStarted = AppSettings::integer(setting::DONT_SHOW_GETTING_STARTED) == 1;
}

void StartSettings::setLogEnabled(bool on) {
    m_logEnabled = on;
    AppSettings::setText(setting::LOG_FILE, on ? services::ENABLED : services::DISABLED);
}

void StartSettings::setAutoOpen(bool on) {
    m_autoOpen = on;
    AppSettings::setText(setting::AUTO_OPEN, on ? services::ENABLED : services::DISABLED);
}

void StartSettings::setDontShowNewFile() {
    AppSettings::setInteger(setting::DONT_SHOW_NEW_FILE, 1);
    m_dontShowNewFile = true;
}

void StartSettings::setDontShowGettingStarted() {
    AppSettings::setInteger(setting::DONT_SHOW_GETTING_STARTED, 1);
    m_dontShowGettingStarted = true;
}

} // namespace gui::app
