#pragma once

#include <map>

#include <QString>
#include <QStringList>

#include "platform/Storage.h"
#include "platform/UrlOpener.h"

namespace qm {

// Installs the fakes in Platform: the scripted HTTP client, stores in memory and an URL opener
// that records, with a data folder of the test's choosing.
void installFakePlatform(const QString &dataDir);

class MemoryStore : public KeyValueStore
{
public:
    void setInt(const QString &key, int value) override { m_values[key] = value; }
    int getInt(const QString &key, int fallback) const override;
    bool has(const QString &key) const override { return m_values.count(key) != 0; }

private:
    std::map<QString, int> m_values;
};

class MemoryCredentialStore : public CredentialStore
{
public:
    bool available = true;
    void read(const QString &account, ReadDone done) override;
    void write(const QString &account, const QString &secret, WriteDone done) override;
    void remove(const QString &account) override { m_secrets.erase(account); }
    std::map<QString, QString> m_secrets;
};

class RecordingUrlOpener : public UrlOpener
{
public:
    void open(const QString &url) override { opened.append(url); }
    QStringList opened;
};

} // namespace qm
