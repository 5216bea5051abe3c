/*
 * Fills Platform with new in-memory fakes, so nothing stored by one test reaches the next, and
 * answers credential calls at once, inside the call itself.
 */
#include "support/FakePlatform.h"

#include <QDir>

#include "platform/Platform.h"
#include "support/FakeHttpClient.h"

namespace qm {

void installFakePlatform(const QString &dataDir)
{
    Platform &p = Platform::get();
    p.dataDir = dataDir;
    QDir().mkpath(p.dataDir);
    p.http = std::make_shared<FakeHttpClient>();
    p.kv = std::make_shared<MemoryStore>();
    p.credentials = std::make_shared<MemoryCredentialStore>();
    p.urls = std::make_shared<RecordingUrlOpener>();
}

int MemoryStore::getInt(const QString &key, int fallback) const
{
    auto it = m_values.find(key);
    return it == m_values.end() ? fallback : it->second;
}

void MemoryCredentialStore::read(const QString &account, ReadDone done)
{
    auto it = m_secrets.find(account);
    // Switching available off makes reads fail without losing the stored secrets; a failed read
    // hands over an empty string.
    const bool ok = available && it != m_secrets.end();
    if (done)
        done(ok, ok ? it->second : QString());
}

void MemoryCredentialStore::write(const QString &account, const QString &secret, WriteDone done)
{
    // An unavailable store keeps the old secret and reports false.
    if (available)
        m_secrets[account] = secret;
    if (done)
        done(available);
}

} // namespace qm
