/*
 * Decides whether the File Editor may change a scanner. It tracks programming mode, which may be
 * guarded by a password and a timer, and a time-limited factory access. The edit check goes
 * through allowed; the maintenance commands go through factoryCheck. An SB scanner is changed only
 * while factory access lasts.
 */
#include "gui/settings/FileEditPermission.h"

#include "gui/services/Intervals.h"
#include "gui/services/Notices.h"
#include "gui/services/PasswordDia.h"
#include "gui/settings/FactoryAccess.h"

#include <chrono>
#include <utility>

namespace gui::settings {

FileEditPermission::FileEditPermission(services::PasswordVerifier password, bool programmingEnabled,
                                       core::settings::ProgrammingMode* programming)
    : m_password(std::move(password)), m_enabled(programmingEnabled), m_programming(programming) {}

void FileEditPermission::keepProgramming(std::chrono::milliseconds duration) {
    m_enabled = true;
    // The programming timer is restarted only when a password guards programming mode.
    if (m_programming && !m_password.isEmpty()) {
        m_programming->startTimer(duration);
    }
}

bool FileEditPermission::toggle(uint8_t activeFile) {
    if (m_enabled) {
        m_enabled = false;
        if (m_programming) {
            m_programming->stopTimer();
        }
        return true;
    }
    if (activeFile == 255) {
        return false;
    }
    if (m_password.isEmpty()) {
        // With no password, programming mode turns on at once and no timer is started.
        m_enabled = true;
        return true;
    }
    services::PasswordDia dia(services::PasswordDia::Expected::verifier(m_password));
    if (dia.exec() != services::PasswordDia::Ok) {
        return false;
    }
    m_enabled = true;
    if (m_programming) {
        m_programming->startTimer(std::chrono::milliseconds(services::intervals().programmingTime));
    }
    return true;
}

bool FileEditPermission::programmingCheck() {
    if (m_password.isEmpty() || m_enabled) {
        return true;
    }
    tellProgrammingNeeded();
    return false;
}

void FileEditPermission::tellProgrammingNeeded() {
    if (!m_noticeShown) {
        m_noticeShown = true;
        services::tell(SECURITY_CAPTION, SECURITY_TEXT, core::NoticeIcon::Warning);
        // The flag is cleared only after tell returns. A call made while the notice is still
        // running shows no second one.
        m_noticeShown = false;
    }
}

bool FileEditPermission::factoryCheck(const std::optional<core::settings::SettingsImage>& image,
                                      Clock::time_point now) {
    if (!m_enabled) {
        tellProgrammingNeeded();
        return false;
    }
    const bool complete = m_startupComplete && m_startupComplete();
    if (!askFactoryAccess(m_factoryParent, FactoryPasswordDia::Text::Maintenance,
                          image ? image->packedSerialValue() : 0, complete)) {
        return false;
    }
    m_factoryGranted = now;
    return true;
}

void FileEditPermission::setFactoryDialog(QWidget* parent, std::function<bool()> startupComplete) {
    m_factoryParent = parent;
    m_startupComplete = std::move(startupComplete);
}

bool FileEditPermission::factoryAccess(Clock::time_point now) const {
    // Access runs out exactly FACTORY_ACCESS_TIME after the grant. At five minutes the check is
    // false.
    return m_factoryGranted && now - *m_factoryGranted < FACTORY_ACCESS_TIME;
}

bool FileEditPermission::allowed(bool fromControl, const std::optional<core::settings::SettingsImage>& image,
                                 bool silent, Clock::time_point now) {
    const bool sb = image && image->isSbProduct();
    if (silent) {
        return !sb;
    }
    bool check = true;
    if (fromControl) {
        ++m_controlCalls;
        // The first, third and fifth control calls run the check; the second and fourth are
        // skipped.
        check = m_controlCalls % 2 != 0;
    }
    if (check && !factoryAccess(now)) {
        if (sb) {
            const bool complete = m_startupComplete && m_startupComplete();
            if (askFactoryAccess(m_factoryParent, FactoryPasswordDia::Text::NonProgrammableSb,
                                 image->packedSerialValue(), complete)) {
                m_factoryGranted = now;
            }
        } else {
            programmingCheck();
        }
    }
    // For an SB scanner programming mode is never enough; only factory access allows the change.
    // For other scanners either one will do.
    return (m_enabled && !sb) || factoryAccess(now);
}

} // namespace gui::settings
