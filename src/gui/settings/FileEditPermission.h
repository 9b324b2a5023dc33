#pragma once
// Who may change a scanner's settings from the File Editor: programming mode
// (on without a password, otherwise enabled with it for the programming
// time), the security notice of a change that is not allowed, and the
// factory's own access to SB scanners.
#include "core/settings/ProgrammingMode.h"
#include "core/settings/SettingsImage.h"
#include "gui/services/PasswordVerifier.h"

#include <chrono>
#include <functional>
#include <optional>

class QWidget;

namespace gui::settings {

inline constexpr const char* SECURITY_CAPTION = "Security Notice";
inline constexpr const char* SECURITY_TEXT = "Programming mode needs to be enabled to change this setting";
// How long factory access lasts once the factory password was given.
inline constexpr std::chrono::minutes FACTORY_ACCESS_TIME{5};

class FileEditPermission {
public:
    using Clock = std::chrono::steady_clock;

    FileEditPermission(services::PasswordVerifier password, bool programmingEnabled,
                       core::settings::ProgrammingMode* programming);

    // Where the factory password dialog opens, and whether the program has
    // finished starting (the fixed factory password counts only then).
    void setFactoryDialog(QWidget* parent, std::function<bool()> startupComplete);

    bool programmingEnabled() const { return m_enabled; }
    // Programming mode ends without a word (the timer ran out, the scanner
    // stopped answering).
    void endProgramming() { m_enabled = false; }

    // The operator's toggle. While the active file is not known (255) there is
    // nothing to unlock. Returns true when the state changed.
    bool toggle(uint8_t activeFile);

    // The setup wizard keeps programming mode on while it learns: on, and
    // (when a password guards it) timed anew for `duration`.
    void keepProgramming(std::chrono::milliseconds duration);

    // A change is allowed when no password guards programming or programming
    // mode is on; otherwise the operator is told so (one notice at a time).
    bool programmingCheck();

    // The maintenance commands' own check: programming mode must be on, and
    // the factory password is asked for every time (with the Maintenance
    // text); a right one grants factory access for FACTORY_ACCESS_TIME too.
    bool factoryCheck(const std::optional<core::settings::SettingsImage>& image,
                      Clock::time_point now = Clock::now());

    // The permission for an edit. Calls from the controls are counted, and
    // only the odd-numbered ones run the check that may tell the operator:
    // a control that reports one action twice tells him once, not twice. An
    // SB scanner, which is not programmable, asks for the factory password
    // instead; working silently (the scanner replacement), an SB scanner is
    // never changed and nothing is asked.
    bool allowed(bool fromControl, const std::optional<core::settings::SettingsImage>& image,
                 bool silent = false, Clock::time_point now = Clock::now());

    // Factory access was granted less than FACTORY_ACCESS_TIME ago.
    bool factoryAccess(Clock::time_point now = Clock::now()) const;

private:
    // The programming notice, one at a time.
    void tellProgrammingNeeded();

    services::PasswordVerifier m_password;
    bool m_enabled;
    core::settings::ProgrammingMode* m_programming;
    bool m_noticeShown = false;
    int m_controlCalls = 0;
    QWidget* m_factoryParent = nullptr;
    std::function<bool()> m_startupComplete;
    std::optional<Clock::time_point> m_factoryGranted;
};

} // namespace gui::settings
