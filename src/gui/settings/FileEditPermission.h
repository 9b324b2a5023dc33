#pragma once
// Who may change a scanner's settings from the File Editor: programming mode
// (on without a password, otherwise enabled with it for the programming
// time), the security notice of a change that is not allowed, and the
// factory's own access to SB scanners.
#include "core/settings/ProgrammingMode.h"
#include "core/settings/SettingsImage.h"
#include "gui/services/PasswordVerifier.h"

#include <functional>
#include <optional>

namespace gui::settings {

inline constexpr const char* SECURITY_CAPTION = "Security Notice";
inline constexpr const char* SECURITY_TEXT = "Programming mode needs to be enabled to change this setting";

class FileEditPermission {
public:
    FileEditPermission(services::PasswordVerifier password, bool programmingEnabled,
                       core::settings::ProgrammingMode* programming);

    bool programmingEnabled() const { return m_enabled; }
    // Programming mode ends without a word (the timer ran out, the scanner
    // stopped answering).
    void endProgramming() { m_enabled = false; }

    // The operator's toggle. While the active file is not known (255) there is
    // nothing to unlock. Returns true when the state changed.
    bool toggle(uint8_t activeFile);

    // A change is allowed when no password guards programming or programming
    // mode is on; otherwise the operator is told so (one notice at a time).
    bool programmingCheck();

    // The permission for an edit. Calls from the controls are counted, and
    // only the odd-numbered ones run the check that may tell the operator:
    // a control that reports one action twice tells him once, not twice.
    bool allowed(bool fromControl, const std::optional<core::settings::SettingsImage>& image);

    // The factory's access to scanners of the SB product line. The factory
    // dialog that grants it is not part of this editor; until it is, there is
    // no such access.
    static bool factoryAccessForSb();

private:
    services::PasswordVerifier m_password;
    bool m_enabled;
    core::settings::ProgrammingMode* m_programming;
    bool m_noticeShown = false;
    int m_controlCalls = 0;
};

// The scanner belongs to the SB line (product byte 70, bit 0 or 2).
bool isSbScanner(const core::settings::SettingsImage& image);

} // namespace gui::settings
