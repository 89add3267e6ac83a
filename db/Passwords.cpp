/*
 * Turns a password into a self-describing text and checks a password against such a text. Both
 * directions derive the digest through the same pbkdf2 helper, and the check takes salt and
 * iteration count from the stored text.
 */
#include "Passwords.h"

#include <QByteArray>
#include <QRandomGenerator>
#include <QStringList>

#include <nettle/pbkdf2.h>
#include <nettle/sha2.h>

namespace db {

namespace {

// Used for new hashes only; changing it leaves stored ones verifiable, since each carries its own
// count.
constexpr int kIterations = 20000;

// One block of PBKDF2-HMAC-SHA256, the stored hash's length. The crypto library's
// form runs the login's iterations several times faster than a loop of Qt HMACs.
QByteArray pbkdf2(const QByteArray &password, const QByteArray &salt, int iterations)
{
    QByteArray out(SHA256_DIGEST_SIZE, '\0');
    pbkdf2_hmac_sha256(size_t(password.size()), reinterpret_cast<const uint8_t *>(password.constData()),
                       unsigned(iterations), size_t(salt.size()), reinterpret_cast<const uint8_t *>(salt.constData()),
                       size_t(out.size()), reinterpret_cast<uint8_t *>(out.data()));
    return out;
}

} // namespace

QString hashPassword(const QString &password)
{
    QByteArray salt(16, '\0');
    // fillRange counts 32-bit words, so 16 bytes are four of them; the salt size must stay a
    // multiple of 4.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()), salt.size() / 4);
    const QByteArray digest = pbkdf2(password.toUtf8(), salt, kIterations);
    return QStringLiteral("pbkdf2-sha256$%1$%2$%3")
        .arg(kIterations)
        .arg(QString::fromLatin1(salt.toHex()), QString::fromLatin1(digest.toHex()));
}

bool verifyPassword(const QString &password, const QString &stored)
{
    const QStringList parts = stored.split(u'$');
    if (parts.size() != 4 || parts[0] != QLatin1String("pbkdf2-sha256")) return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    // The count sets how long the derivation runs, so the upper bound keeps a damaged value from
    // stalling a login.
    if (!ok || iterations < 1 || iterations > 10000000) return false;
    const QByteArray expected = QByteArray::fromHex(parts[3].toLatin1());
    const QByteArray actual = pbkdf2(password.toUtf8(), QByteArray::fromHex(parts[2].toLatin1()), iterations);
    // Rejects a truncated or empty digest, and keeps the loop below within both arrays.
    if (expected.size() != actual.size()) return false;
    unsigned char diff = 0;
    // Gathers differing bits over the whole digest instead of stopping at the first mismatch,
    // whose place would show in the timing.
    for (int i = 0; i < actual.size(); ++i) diff |= static_cast<unsigned char>(actual[i] ^ expected[i]);
    return diff == 0;
}

} // namespace db
