#pragma once

#include <functional>

#include <QString>
#include <QVariant>

namespace qm {

// Small key-value settings (the platform's preference store).
class KeyValueStore
{
public:
    virtual ~KeyValueStore() = default;
    virtual void setInt(const QString &key, int value) = 0;
    virtual int getInt(const QString &key, int fallback = 0) const = 0;
    virtual bool has(const QString &key) const = 0;
};

class QSettingsStore : public KeyValueStore
{
public:
    explicit QSettingsStore(QString iniPath);
    void setInt(const QString &key, int value) override;
    int getInt(const QString &key, int fallback) const override;
    bool has(const QString &key) const override;

private:
    QString m_path;
};

// Protected storage for the saved password. Reads and writes may finish later; a store that
// cannot keep a secret reports failure and nothing is written anywhere else.
class CredentialStore
{
public:
    using ReadDone = std::function<void(bool ok, const QString &secret)>;
    using WriteDone = std::function<void(bool ok)>;
    virtual ~CredentialStore() = default;
    virtual void read(const QString &account, ReadDone done) = 0;
    virtual void write(const QString &account, const QString &secret, WriteDone done) = 0;
    virtual void remove(const QString &account) = 0;
};

class KeychainCredentialStore : public CredentialStore
{
public:
    explicit KeychainCredentialStore(QString service);
    void read(const QString &account, ReadDone done) override;
    void write(const QString &account, const QString &secret, WriteDone done) override;
    void remove(const QString &account) override;

private:
    QString m_service;
};

} // namespace qm
