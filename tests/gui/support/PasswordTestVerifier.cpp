/*
 * Makes a verifier in the program's stored form: pbkdf2-sha256, then the iteration count, salt and
 * digest in Base64, joined by $.
 */
#include "support/PasswordTestVerifier.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>

namespace guitest {

gui::services::PasswordVerifier quickVerifier(const QString& password) {
    constexpr int ITERATIONS = 100;
    // The salt is a hash of the password, so the same password always gives the same stored
    // string.
    const QByteArray salt = QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Md5);
    const QByteArray digest = QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256,
                                                                 password.toUtf8(), salt, ITERATIONS, 32);
    return gui::services::PasswordVerifier::fromStored(
        QString("pbkdf2-sha256$%1$%2$%3")
            .arg(ITERATIONS)
            .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(digest.toBase64())));
}

} // namespace guitest
