#pragma once
// Set Password: the current password, then the new one twice. Nothing changes
// when the operator stops early or a prompt refuses the entry.
//
//     if (auto changed = SetPasswordCommand::run(password)) password = *changed;
#include "gui/services/PasswordVerifier.h"

#include <optional>

namespace gui::app {

class SetPasswordCommand {
public:
    // The new password, already written to "PasswordToUseSection"; nullopt
    // when nothing changed.
    static std::optional<services::PasswordVerifier> run(const services::PasswordVerifier& current);
};

} // namespace gui::app
