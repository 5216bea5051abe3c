/*
 * Keeps the player's settings in a JSON file and the password in the platform's credential store.
 * Load starts from the defaults, takes over the file values that have a usable type, and asks the
 * store for a password if a user name came without one. That answer may arrive later, so it is
 * checked against the current state and announced by passwordLoaded. Save writes the file and the
 * password separately. Both end by applying the sound setting and making this object the current
 * one.
 */
#include "core/GameSettings.h"

#include "platform/Audio.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/Storage.h"

#include <QFile>
#include <QPointer>

namespace qm {

namespace {
const QString kAccountPrefix = QStringLiteral("player:");
}

GameSettings::GameSettings(QObject *parent) : QObject(parent) {}

QString GameSettings::FilePath()
{
    // The folder comes from the installed platform, so that must be set up before the first Load
    // or Save.
    return Platform::get().dataDir + QStringLiteral("/GameSettings.dat");
}

void GameSettings::Load()
{
    QFile f(FilePath());
    if (!f.exists()) {
        qCDebug(lcCore) << "Game Settings file doesn't exist";
    } else if (f.open(QIODevice::ReadOnly)) {
        const QByteArray text = f.readAll();
        if (!text.isEmpty()) {
            bool ok = false;
            const Json j = Json::parse(std::string_view(text.constData(), size_t(text.size())), &ok);
            if (!ok || !j.isObject())
                qCWarning(lcCore) << "settings file is not a JSON object; keeping defaults";
            // A missing key or a value of another type keeps the default, so one bad entry does
            // not spoil the others.
            auto readBool = [&](const char *key, bool &field) {
                if (const Json *v = j.find(key))
                    if (v->type() == Json::Type::Bool)
                        field = v->toBool();
            };
            auto readInt = [&](const char *key, auto &field) {
                if (const Json *v = j.find(key)) {
                    bool good = false;
                    const qint64 n = v->str().toLongLong(&good);
                    if (good)
                        field = decltype(+field)(n);
                }
            };
            auto readStr = [&](const char *key, QString &field) {
                if (const Json *v = j.find(key))
                    if (v->isString())
                        field = v->str();
            };
            readBool("gameSound", gameSound);
            readStr("un", un);
            readStr("pw", pw);
            readBool("isChatReversed", isChatReversed);
            readInt("lastCountryType", lastCountryType);
            readInt("lastUserID", lastUserID);
            readStr("savedColors", savedColors);
        }
    }
    // A password from an older file is used as it is and moves to the credential store at the next save.
    if (pw.isEmpty() && !un.isEmpty())
        readSavedPassword();
    // Runs even when the file is missing or unreadable, so the audio volume matches the defaults.
    ApplyGameSettings();
    current = this;
}

void GameSettings::readSavedPassword()
{
    auto store = Platform::get().credentials;
    if (!store)
        return;
    QPointer<GameSettings> self(this);
    // A copy of the name is kept because un may change while the store is working.
    const QString user = un;
    store->read(kAccountPrefix + user, [self, user](bool ok, const QString &secret) {
        // The secret is dropped if the settings object is gone, the read failed, another user name
        // was entered, or a password is already present. An answer for "anna" is thus ignored once
        // un is "ben", and a password typed meanwhile is not overwritten.
        if (!self || !ok || self->un != user || !self->pw.isEmpty())
            return;
        self->pw = secret;
        emit self->passwordLoaded();
    });
}

void GameSettings::Save()
{
    if (auto kv = Platform::get().kv) {
        kv->setInt(QStringLiteral("gameSound"), gameSound ? 1 : 0);
        kv->setInt(QStringLiteral("isChatReversed"), isChatReversed ? 1 : 0);
    }
    Json j = Json::object();
    j.add("gameSound", Json::boolean(gameSound));
    j.add("un", Json(un));
    // The key stays in the file with an empty value; the password itself goes to the credential
    // store below.
    j.add("pw", Json(""));
    j.add("isChatReversed", Json::boolean(isChatReversed));
    j.add("lastCountryType", Json::number(lastCountryType));
    j.add("lastUserID", Json::number(lastUserID));
    j.add("savedColors", Json(savedColors));
    QFile f(FilePath());
    // Truncation removes the old content first, so a shorter text leaves no remains of a longer
    // one behind it.
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(j.toBytes());
    else
        qCWarning(lcCore) << "cannot write the settings file" << FilePath();

    // An empty password is not written: the stored one may still be on its way in.
    if (auto store = Platform::get().credentials; store && !un.isEmpty() && !pw.isEmpty())
        store->write(kAccountPrefix + un, pw, [](bool ok) {
            // A refused write is only logged; the password stays in memory for this run.
            if (!ok)
                qCInfo(lcCore) << "no credential store answered: the password is not remembered";
        });
    ApplyGameSettings();
    qCDebug(lcCore) << "saving";
    current = this;
}

void GameSettings::ApplyGameSettings()
{
    // Sound is switched through the master volume, so gameSound gives either full volume or
    // silence.
    Audio::instance().setMasterVolume(gameSound ? 1.0 : 0.0);
    qCDebug(lcCore).noquote() << "AUDIO VOL SET AT " + QString::number(Audio::instance().masterVolume());
}

} // namespace qm
