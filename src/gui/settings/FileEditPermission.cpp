#include "gui/settings/FileEditPermission.h"

#include "gui/services/Intervals.h"
#include "gui/services/Notices.h"
#include "gui/services/PasswordDia.h"

#include <chrono>
#include <utility>

namespace gui::settings {

FileEditPermission::FileEditPermission(services::PasswordVerifier password, bool programmingEnabled,
                                       core::settings::ProgrammingMode* programming)
    : m_password(std::move(password)), m_enabled(programmingEnabled), m_programming(programming) {}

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
    if (!m_noticeShown) {
        m_noticeShown = true;
        services::tell(SECURITY_CAPTION, SECURITY_TEXT, core::NoticeIcon::Warning);
        m_noticeShown = false;
    }
    return false;
}

bool FileEditPermission::allowed(bool fromControl,
                                 const std::optional<core::settings::SettingsImage>& image) {
    bool check = true;
    if (fromControl) {
        ++m_controlCalls;
        check = m_controlCalls % 2 != 0;
    }
    if (check) {
        programmingCheck();
    }
    const bool sb = image && isSbScanner(*image);
    if (sb) {
        return factoryAccessForSb();
    }
    return m_enabled;
}

bool FileEditPermission::factoryAccessForSb() {
    return false;
}

bool isSbScanner(const core::settings::SettingsImage& image) {
    return (image.bytes[core::settings::SettingsImage::PRODUCT] & 0x05) != 0;
}

} // namespace gui::settings
