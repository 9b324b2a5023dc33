#pragma once
// The operator's password is never kept or stored as text: what the program
// holds is a salted PBKDF2-HMAC-SHA256 digest, and windows that guard
// programming are handed this verifier, not the password.
#include <QByteArray>
#include <QString>

namespace gui::services {

class PasswordVerifier {
public:
    PasswordVerifier() = default;

    // A verifier for `password`, with a fresh random salt.
    static PasswordVerifier fromPassword(const QString& password);
    // The verifier as kept in the settings ("pbkdf2-sha256$iterations$salt$digest",
    // salt and digest in base64); an empty or unreadable text gives an empty verifier.
    static PasswordVerifier fromStored(const QString& stored);
    QString stored() const;

    bool isEmpty() const { return m_digest.isEmpty(); }
    // True when `entry` is the password (compared exactly; case matters).
    bool matches(const QString& entry) const;

private:
    int m_iterations = 0;
    QByteArray m_salt;
    QByteArray m_digest;
};

} // namespace gui::services
