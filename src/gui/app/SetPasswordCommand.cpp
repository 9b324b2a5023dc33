/*
 * Runs one password dialog three times, changing its prompt and what it accepts each time: first
 * the current verifier, then anything, then the first new entry.
 */
#include "gui/app/SetPasswordCommand.h"

#include "gui/services/PasswordDia.h"

namespace gui::app {

std::optional<services::PasswordVerifier> SetPasswordCommand::run(const services::PasswordVerifier& current) {
    services::PasswordDia dia(services::PasswordDia::Expected::verifier(current));
    dia.setPrompt("Enter Current Password");
    if (dia.exec() != services::PasswordDia::Ok) {
        return std::nullopt;
    }
    dia.setPrompt("Enter New Password");
    dia.setExpected(services::PasswordDia::Expected::anything());
    if (dia.exec() != services::PasswordDia::Ok) {
        return std::nullopt;
    }
    const services::PasswordVerifier first = services::PasswordDia::passwordFrom(dia.entry());
    dia.setPrompt("Enter Password Again");
    dia.setExpected(services::PasswordDia::Expected::verifier(first));
    if (dia.exec() != services::PasswordDia::Ok) {
        return std::nullopt;
    }
    const services::PasswordVerifier password = services::PasswordDia::confirmedPassword(first, dia.entry());
    // Reached only after all three prompts are accepted, so stopping at any earlier point leaves
    // the stored password as it was.
    services::PasswordDia::storeOperatorPassword(password);
    return password;
}

} // namespace gui::app
