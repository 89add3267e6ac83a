#pragma once
// Salted password digests (PBKDF2 with HMAC-SHA-256) for the logins and the role.

#include <QString>

namespace db {

// "pbkdf2-sha256$<iterations>$<salt hex>$<digest hex>" with a fresh random salt.
QString hashPassword(const QString &password);
// Compares in constant time; a malformed stored value never matches.
bool verifyPassword(const QString &password, const QString &stored);

} // namespace db
