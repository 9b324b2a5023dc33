/*
 * PasswordDia checks a typed password against an Expected: a plain code compared exactly, a PBKDF2
 * verifier, or Anything, which accepts every entry. exec() takes the text from the installed
 * Prompts service, tries the factory password, then the expected value, then the alternative, and
 * reports a refusal through tell(). The static helpers read the built-in codes and the operator's
 * password from AppSettings. A stored operator password that is not in verifier form is rewritten
 * as one the first time it is read.
 */
#include "gui/services/PasswordDia.h"

#include "core/settings/FactoryPassword.h"

#include "gui/services/AppSettings.h"
#include "gui/services/Notices.h"
#include "gui/services/Prompts.h"

#include <cstring>

namespace gui::services {

namespace {

// Pairs a setting's name with the value that builtInCode() uses while that setting is empty or
// absent.
struct BuiltIn {
    const char* settingName;
    const char* factoryValue;
};

// Codes the program has always shipped with. They live in the settings so
// that a site can change them (or keep only a verifier of them); these values
// apply while the setting is absent.
constexpr BuiltIn BUILT_IN_CODES[] = {
    {setting::FACTORY_PASSWORD, core::settings::FACTORY_PASSWORD_DEFAULT},
    {setting::FIRST_RUN_PASSWORD, "Qorb"},
    {setting::RESERVED_ADDRESS_CODE, "Vev Zudid"},
    {setting::NOISE_FILTER_CODE, "frond"},
};

} // namespace

// Anything is the only kind that isEmpty() never reports as empty and that matches() accepts for
// every entry.
PasswordDia::Expected PasswordDia::Expected::anything() {
    Expected expected;
    expected.m_kind = Kind::Anything;
    return expected;
}

PasswordDia::Expected PasswordDia::Expected::verifier(const PasswordVerifier& verifier) {
    Expected expected;
    expected.m_kind = Kind::Verifier;
    expected.m_verifier = verifier;
    return expected;
}

// m_kind is left at its default, Kind::Code.
PasswordDia::Expected PasswordDia::Expected::code(const QString& text) {
    Expected expected;
    expected.m_code = text;
    return expected;
}

PasswordDia::Expected PasswordDia::Expected::fromStored(const QString& stored) {
    const PasswordVerifier verifier = PasswordVerifier::fromStored(stored);
    // A text that parses as "pbkdf2-sha256$iterations$salt$digest" becomes a verifier; any other
    // text, the empty one included, is taken as a code to compare exactly.
    return verifier.isEmpty() ? code(stored) : Expected::verifier(verifier);
}

bool PasswordDia::Expected::isEmpty() const {
    switch (m_kind) {
    case Kind::Code:
        return m_code.isEmpty();
    case Kind::Verifier:
        return m_verifier.isEmpty();
    case Kind::Anything:
        break;
    }
    return false;
}

bool PasswordDia::Expected::matches(const QString& entry) const {
    switch (m_kind) {
    case Kind::Code:
        return entry == m_code;
    case Kind::Verifier:
        // With no verifier set, only an empty entry gets through, which is how an operator with no
        // password passes the prompt.
        return m_verifier.isEmpty() ? entry.isEmpty() : m_verifier.matches(entry);
    case Kind::Anything:
        break;
    }
    return true;
}

PasswordVerifier PasswordDia::Expected::toVerifier() const {
    switch (m_kind) {
    case Kind::Code:
        // An empty code gives an empty verifier through passwordFrom().
        return passwordFrom(m_code);
    case Kind::Verifier:
        return m_verifier;
    case Kind::Anything:
        break;
    }
    return {};
}

// The default alternative is an empty code, which accepts() skips because it is empty.
PasswordDia::PasswordDia(Expected expected) : PasswordDia(std::move(expected), Expected()) {}

PasswordDia::PasswordDia(Expected expected, Expected alternative)
    : m_expected(std::move(expected)), m_alternative(std::move(alternative)), m_prompt("Enter Password") {}

PasswordDia::Result PasswordDia::exec() {
    // Cleared first so that entry() stays empty after Cancel.
    m_entry.clear();
    const std::optional<QString> typed = Prompts::current().password(m_prompt);
    if (!typed) {
        return Cancel;
    }
    m_entry = *typed;
    if (accepts(m_entry)) {
        return Ok;
    }
    // The notice is shown before Denied is returned, so callers only have to treat Denied like
    // Cancel.
    tell("Password Notice", "Incorrect Password:  Access Denied.", core::NoticeIcon::Error);
    return Denied;
}

// The factory password is looked at first: as a plain code it costs nothing,
// while a verifier has to be derived.
bool PasswordDia::accepts(const QString& entry) const {
    // The alternative is tried only when it is not empty. An empty code would otherwise accept an
    // empty entry at every prompt that has an alternative.
    return builtInCode(setting::FACTORY_PASSWORD).matches(entry) || m_expected.matches(entry) ||
           (!m_alternative.isEmpty() && m_alternative.matches(entry));
}

QString PasswordDia::builtInDefault(const char* settingName) {
    for (const BuiltIn& code : BUILT_IN_CODES) {
        // Names are compared by content, so a name from any copy of the setting constant still
        // finds its entry.
        if (std::strcmp(code.settingName, settingName) == 0) {
            return code.factoryValue;
        }
    }
    return {};
}

PasswordDia::Expected PasswordDia::builtInCode(const char* settingName) {
    const QString stored = AppSettings::text(settingName);
    // A stored value of empty text falls back to the factory value, the same as a setting that is
    // absent.
    return Expected::fromStored(stored.isEmpty() ? builtInDefault(settingName) : stored);
}

PasswordVerifier PasswordDia::operatorPassword() {
    const QString stored = AppSettings::text(setting::PASSWORD);
    if (stored.isEmpty()) {
        return {};
    }
    PasswordVerifier verifier = PasswordVerifier::fromStored(stored);
    // The stored text was not a verifier, so it is the password itself. It is hashed and written
    // back at once.
    if (verifier.isEmpty()) {
        verifier = PasswordVerifier::fromPassword(stored);
        storeOperatorPassword(verifier);
    }
    return verifier;
}

void PasswordDia::storeOperatorPassword(const PasswordVerifier& verifier) {
    AppSettings::setText(setting::PASSWORD, verifier.stored());
}

PasswordVerifier PasswordDia::passwordFrom(const QString& entry) {
    return entry.isEmpty() ? PasswordVerifier{} : PasswordVerifier::fromPassword(entry);
}

// Deriving a verifier takes a noticeable moment, so the one made for the first
// entry is kept rather than derived again from the same text.
PasswordVerifier PasswordDia::confirmedPassword(const PasswordVerifier& first, const QString& confirmation) {
    // When the factory password was the confirmation, it becomes the chosen password and needs a
    // verifier of its own. Any other accepted confirmation matched `first`, so `first` is
    // returned.
    if (builtInCode(setting::FACTORY_PASSWORD).matches(confirmation)) {
        return passwordFrom(confirmation);
    }
    return first;
}

} // namespace gui::services
