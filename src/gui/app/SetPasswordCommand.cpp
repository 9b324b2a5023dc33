#include "gui/app/SetPasswordCommand.h"

#include "gui/app/PasswordDia.h"

namespace gui::app {

std::optional<PasswordVerifier> SetPasswordCommand::run(const PasswordVerifier& current) {
    PasswordDia dia(PasswordDia::Expected::verifier(current));
    dia.setPrompt("Enter Current Password");
    if (dia.exec() != PasswordDia::Ok) {
        return std::nullopt;
    }
    dia.setPrompt("Enter New Password");
    dia.setExpected(PasswordDia::Expected::anything());
    if (dia.exec() != PasswordDia::Ok) {
        return std::nullopt;
    }
    const PasswordVerifier first = PasswordDia::passwordFrom(dia.entry());
    dia.setPrompt("Enter Password Again");
    dia.setExpected(PasswordDia::Expected::verifier(first));
    if (dia.exec() != PasswordDia::Ok) {
        return std::nullopt;
    }
    const PasswordVerifier password = PasswordDia::confirmedPassword(first, dia.entry());
    PasswordDia::storeOperatorPassword(password);
    return password;
}

} // namespace gui::app
