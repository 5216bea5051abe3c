#pragma once

#include <QByteArray>
#include <QString>

namespace qms {

// Passwords, tokens and their hashes. All randomness here comes from the system generator,
// never from the world's seeded one.
namespace secrets {

constexpr int kDefaultIterations = 60000;

// "pbkdf2-sha256$<iterations>$<salt hex>$<key hex>"
QString hashPassword(const QString &password, int iterations = kDefaultIterations);
bool verifyPassword(const QString &password, const QString &stored);

// 256 random bits as 64 hex digits.
QString newToken();
// What the sessions table keeps instead of the token itself.
QByteArray tokenKey(const QString &token);
// A readable random password (no look-alike letters).
QString newPassword(int length = 12);
bool constantTimeEqual(const QByteArray &a, const QByteArray &b);

} // namespace secrets
} // namespace qms
