/*
 * Derives and checks salted PBKDF2 password strings, and makes random tokens and passwords. Each
 * string carries its own salt and iteration count, so verifyPassword() repeats the derivation with
 * the stored settings, and older strings still verify after the work factor changes. tokenKey()
 * uses no salt, so the same token gives the same key and can be looked up by it.
 */
#include "Secrets.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace qms::secrets {

static QByteArray randomBytes(int n)
{
    QByteArray b(n, Qt::Uninitialized);
    auto *gen = QRandomGenerator::system();
    for (int i = 0; i < n; ++i)
        b[i] = char(gen->bounded(256));
    return b;
}

static QByteArray derive(const QString &password, const QByteArray &salt, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt, iterations, 32);
}

QString hashPassword(const QString &password, int iterations)
{
    if (iterations < 1)
        iterations = kDefaultIterations;
    const QByteArray salt = randomBytes(16);
    return QStringLiteral("pbkdf2-sha256$%1$%2$%3")
        .arg(iterations)
        .arg(QString::fromLatin1(salt.toHex()), QString::fromLatin1(derive(password, salt, iterations).toHex()));
}

bool verifyPassword(const QString &password, const QString &stored)
{
    const QStringList parts = stored.split(u'$');
    if (parts.size() != 4 || parts[0] != QLatin1String("pbkdf2-sha256"))
        return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    // The upper bound keeps a damaged string from tying up the thread in a huge derivation.
    if (!ok || iterations < 1 || iterations > 10'000'000)
        return false;
    const QByteArray salt = QByteArray::fromHex(parts[2].toLatin1());
    const QByteArray want = QByteArray::fromHex(parts[3].toLatin1());
    // fromHex() skips characters that are not hex digits, so damage shows as a wrong length; 32 is
    // the key size derive() produces.
    if (salt.isEmpty() || want.size() != 32)
        return false;
    return constantTimeEqual(derive(password, salt, iterations), want);
}

QString newToken() { return QString::fromLatin1(randomBytes(32).toHex()); }

QByteArray tokenKey(const QString &token)
{
    return QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256);
}

QString newPassword(int length)
{
    static const char alphabet[] = "abcdefghjkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    // Leaves out the terminating NUL that sizeof counts.
    const int n = int(sizeof(alphabet)) - 1;
    QString out;
    auto *gen = QRandomGenerator::system();
    for (int i = 0; i < length; ++i)
        out += QLatin1Char(alphabet[gen->bounded(n)]);
    return out;
}

bool constantTimeEqual(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    // Visits all bytes, so the time taken does not tell where the first difference lies.
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

} // namespace qms::secrets
