/*
 * Makes and checks salted PBKDF2-HMAC-SHA256 verifiers and turns them into and out of the
 * "scheme$iterations$salt$digest" settings text. matches() derives a digest from the entry with
 * the verifier's own salt and iteration count and compares it with the stored digest without
 * stopping early.
 */
#include "gui/services/PasswordVerifier.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace gui::services {

namespace {

// The first field of the stored text; fromStored() rejects any other scheme.
constexpr const char* SCHEME = "pbkdf2-sha256";
// Slow enough to make guessing a stolen settings file expensive, quick enough
// that a password prompt still answers at once.
constexpr int ITERATIONS = 100000;
constexpr int SALT_BYTES = 16;
constexpr int DIGEST_BYTES = 32;

// The password is hashed as its UTF-8 bytes.
QByteArray derive(const QString& password, const QByteArray& salt, int iterations) {
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt, iterations,
                                              DIGEST_BYTES);
}

// Compares in time independent of where the first difference lies.
bool sameBytes(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size()) {
        return false;
    }
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i) {
        // Every byte pair is XORed and ORed in, so one differing byte anywhere leaves the result
        // nonzero.
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    }
    return difference == 0;
}

} // namespace

PasswordVerifier PasswordVerifier::fromPassword(const QString& password) {
    PasswordVerifier verifier;
    verifier.m_iterations = ITERATIONS;
    verifier.m_salt.resize(SALT_BYTES);
    for (auto& byte : verifier.m_salt) {
        // Each salt byte comes from the system random generator, in the range 0 to 255.
        byte = static_cast<char>(QRandomGenerator::system()->bounded(256));
    }
    verifier.m_digest = derive(password, verifier.m_salt, ITERATIONS);
    return verifier;
}

PasswordVerifier PasswordVerifier::fromStored(const QString& stored) {
    // Base64 never contains '$', so a well-formed text splits into exactly four parts.
    const QStringList parts = stored.split('$');
    PasswordVerifier verifier;
    bool ok = false;
    if (parts.size() != 4 || parts[0] != SCHEME) {
        return verifier;
    }
    const int iterations = parts[1].toInt(&ok);
    const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
    const QByteArray digest = QByteArray::fromBase64(parts[3].toLatin1());
    // A non-numeric or non-positive count, an empty salt or a digest that is not 32 bytes gives an
    // empty verifier.
    if (!ok || iterations <= 0 || salt.isEmpty() || digest.size() != DIGEST_BYTES) {
        return verifier;
    }
    verifier.m_iterations = iterations;
    verifier.m_salt = salt;
    verifier.m_digest = digest;
    return verifier;
}

QString PasswordVerifier::stored() const {
    if (isEmpty()) {
        return {};
    }
    return QString("%1$%2$%3$%4")
        .arg(SCHEME)
        .arg(m_iterations)
        .arg(QString::fromLatin1(m_salt.toBase64()), QString::fromLatin1(m_digest.toBase64()));
}

bool PasswordVerifier::matches(const QString& entry) const {
    // The stored iteration count is used, not ITERATIONS, so a verifier written with another count
    // still checks.
    return !isEmpty() && sameBytes(derive(entry, m_salt, m_iterations), m_digest);
}

} // namespace gui::services
