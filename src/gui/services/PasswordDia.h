#pragma once
// The password prompt that guards programming, shared by first-run setup, Set
// Password, programming mode, the noise filter command and the reserved-address
// prompt. The typed text comes from Prompts::current().password(prompt); what
// it is checked against is an Expected: the operator's password (a verifier,
// never the text), a built-in code, or anything at all (setup mode). The
// factory password is accepted at every prompt.
//
//     PasswordDia dia(PasswordDia::Expected::verifier(app.password()));
//     if (dia.exec() == PasswordDia::Ok) { ... }
#include "gui/services/PasswordVerifier.h"

#include <QString>

#include <utility>

namespace gui::services {

class PasswordDia {
public:
    // Ok and Cancel as the buttons; Denied when a wrong entry was refused
    // (after the notice), which callers treat like Cancel.
    enum Result { Denied = 0, Ok = 1, Cancel = 2 };

    class Expected {
    public:
        // A code of empty text: only an empty entry matches it.
        Expected() = default;
        // Setup mode: every entry is accepted.
        static Expected anything();
        // The operator's password. An empty verifier means no password has
        // been set, and then only an empty entry matches.
        static Expected verifier(const PasswordVerifier& verifier);
        // A built-in code, compared exactly.
        static Expected code(const QString& text);
        // A value from the settings: a verifier text, or else a code as text.
        static Expected fromStored(const QString& stored);

        bool isEmpty() const;
        bool matches(const QString& entry) const;
        // The password this stands for, as a verifier; empty for setup mode.
        PasswordVerifier toVerifier() const;

    private:
        enum class Kind { Code, Verifier, Anything };
        Kind m_kind = Kind::Code;
        QString m_code;
        PasswordVerifier m_verifier;
    };

    explicit PasswordDia(Expected expected);
    // The alternative, when not empty, is accepted beside the expected text.
    PasswordDia(Expected expected, Expected alternative);

    // "Enter Password" until changed; the prompt and the expected text may be
    // changed between two showings.
    void setPrompt(const QString& prompt) { m_prompt = prompt; }
    const QString& prompt() const { return m_prompt; }
    void setExpected(Expected expected) { m_expected = std::move(expected); }

    // Shows the prompt with an empty entry and checks what was typed.
    Result exec();
    // What was typed at the last showing (empty after Cancel). Callers that
    // keep a password turn it into a verifier at once.
    const QString& entry() const { return m_entry; }

    // A built-in code from the settings (setting::FACTORY_PASSWORD,
    // FIRST_RUN_PASSWORD, RESERVED_ADDRESS_CODE, NOISE_FILTER_CODE), its
    // factory value when the setting is absent or empty. The setting may hold
    // the code as text or as a verifier text.
    static Expected builtInCode(const char* settingName);
    // The factory value of a built-in code; empty for any other name.
    static QString builtInDefault(const char* settingName);

    // The operator's password as stored. A value that is not a verifier (an
    // older program kept the password as text) is taken as the password
    // itself and replaced in the settings by its verifier at once, so the text
    // does not stay on disk; an empty value gives an empty verifier.
    static PasswordVerifier operatorPassword();
    static void storeOperatorPassword(const PasswordVerifier& verifier);
    // The verifier to keep for a password the operator chose. An empty
    // password gives an empty verifier: programming then needs no password.
    static PasswordVerifier passwordFrom(const QString& entry);
    // The password chosen when `confirmation` was accepted at a prompt that
    // expected `first`: `first` itself, or the factory password, which is
    // accepted as the confirmation of any entry and is then what was chosen.
    static PasswordVerifier confirmedPassword(const PasswordVerifier& first, const QString& confirmation);

private:
    bool accepts(const QString& entry) const;

    Expected m_expected;
    Expected m_alternative;
    QString m_prompt;
    QString m_entry;
};

} // namespace gui::services
