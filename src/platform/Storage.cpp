/*
 * Keeps integer settings in an ini file and passwords in the system keychain. The settings calls
 * open the file by path and finish before returning, so no settings object stays open between
 * them. The keychain calls start a job on the heap and return at once; a read or write reports
 * through its callback when the job finishes.
 */
#include "platform/Storage.h"

#include "platform/Log.h"

#include <QSettings>
#include <qt6keychain/keychain.h>

namespace qm {

QSettingsStore::QSettingsStore(QString iniPath) : m_path(std::move(iniPath)) {}

void QSettingsStore::setInt(const QString &key, int value)
{
    QSettings s(m_path, QSettings::IniFormat);
    s.setValue(key, value);
}

int QSettingsStore::getInt(const QString &key, int fallback) const
{
    QSettings s(m_path, QSettings::IniFormat);
    // A missing key and a value that is no integer both leave ok false and give the fallback, so
    // has() can be true for a key whose getInt() still falls back.
    bool ok = false;
    const int v = s.value(key).toInt(&ok);
    return ok ? v : fallback;
}

bool QSettingsStore::has(const QString &key) const
{
    QSettings s(m_path, QSettings::IniFormat);
    return s.contains(key);
}

KeychainCredentialStore::KeychainCredentialStore(QString service) : m_service(std::move(service)) {}

void KeychainCredentialStore::read(const QString &account, ReadDone done)
{
    auto *job = new QKeychain::ReadPasswordJob(m_service);
    job->setAutoDelete(true);
    job->setKey(account);
    QObject::connect(job, &QKeychain::Job::finished, [done = std::move(done)](QKeychain::Job *j) {
        auto *rj = static_cast<QKeychain::ReadPasswordJob *>(j);
        const bool ok = j->error() == QKeychain::NoError;
        // A missing entry is an ordinary answer: it reports ok as false with an empty secret, but
        // is not logged.
        if (!ok && j->error() != QKeychain::EntryNotFound)
            qCInfo(lcPlatform) << "no keychain answered; the password is not remembered";
        if (done)
            done(ok, ok ? rj->textData() : QString());
    });
    job->start();
}

void KeychainCredentialStore::write(const QString &account, const QString &secret, WriteDone done)
{
    auto *job = new QKeychain::WritePasswordJob(m_service);
    job->setAutoDelete(true);
    job->setKey(account);
    job->setTextData(secret);
    QObject::connect(job, &QKeychain::Job::finished, [done = std::move(done)](QKeychain::Job *j) {
        const bool ok = j->error() == QKeychain::NoError;
        if (!ok)
            qCInfo(lcPlatform) << "no keychain answered; the password is not remembered";
        if (done)
            done(ok);
    });
    job->start();
}

void KeychainCredentialStore::remove(const QString &account)
{
    auto *job = new QKeychain::DeletePasswordJob(m_service);
    job->setAutoDelete(true);
    job->setKey(account);
    // No finished handler is connected, so the caller gets no word of the outcome.
    job->start();
}

} // namespace qm
