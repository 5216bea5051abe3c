/*
 * Turns a clip name into sound: PlaySound announces the clip, stops the active effect, takes one
 * from a per-clip cache and starts it. effectFor fills that cache on first use, and Release
 * empties it when the application is about to quit.
 */
#include "ui/common/SoundEffectPlayer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QJSEngine>
#include <QSoundEffect>
#include <QUrl>

#include <algorithm>

#include "art/SoundArt.h"
#include "platform/Audio.h"
#include "platform/Log.h"
#include "platform/Random.h"

namespace qm {

SoundEffectPlayer *SoundEffectPlayer::instance()
{
    static SoundEffectPlayer *s = [] {
        auto *p = new SoundEffectPlayer();
        // Connected once, on the first call, so the application object must exist by then for
        // Release to run at quit.
        if (QCoreApplication *app = QCoreApplication::instance())
            QObject::connect(app, &QCoreApplication::aboutToQuit, p, &SoundEffectPlayer::Release);
        return p;
    }();
    current = s;
    return s;
}

void SoundEffectPlayer::Release()
{
    // Qt 6.4 leaks an effect's sample (and at exit may touch freed memory on its loader thread)
    // when the effect goes while the sample still loads: let the loads finish first, briefly.
    auto loading = [this] {
        return std::any_of(m_effects.begin(), m_effects.end(),
                           [](const auto &kv) { return kv.second && kv.second->status() == QSoundEffect::Loading; });
    };
    // Waits at most two seconds, in slices of up to 10 ms, running the event loop so that loads
    // can complete.
    const QDeadlineTimer deadline(2000);
    while (loading() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    for (auto &[clip, effect] : m_effects)
        delete effect.data();
    m_effects.clear();
    m_active = nullptr;
}

SoundEffectPlayer *SoundEffectPlayer::create(QQmlEngine *, QJSEngine *)
{
    SoundEffectPlayer *s = instance();
    // Without this the QML engine could delete an object that the static pointer still uses.
    QJSEngine::setObjectOwnership(s, QJSEngine::CppOwnership);
    return s;
}

QSoundEffect *SoundEffectPlayer::effectFor(const QString &clip)
{
    // A reference into the map, so the assignment below fills the cache. A clip without a file
    // keeps a null entry and is looked up again next time.
    QPointer<QSoundEffect> &e = m_effects[clip];
    if (!e) {
        const QString file = art::soundFile(clip);
        if (file.isEmpty()) {
            qCInfo(lcUi).noquote() << "no sound" << clip;
            return nullptr;
        }
        e = new QSoundEffect(this);
        e->setSource(QUrl::fromLocalFile(file));
    }
    return e;
}

void SoundEffectPlayer::PlaySound(const QString &clip)
{
    if (clip.isEmpty())
        return;
    m_playing = clip;
    emit started(clip);
    if (silent)
        return;
    // One source: whatever plays is cut off.
    if (m_active)
        m_active->stop();
    QSoundEffect *e = effectFor(clip);
    m_active = e;
    if (!e)
        return;
    // Read on every play, so a cached effect follows changes to the setting.
    e->setVolume(float(Audio::instance().masterVolume()));
    e->play();
}

void SoundEffectPlayer::PlayNeigh()
{
    if (neighs.isEmpty())
        return;
    PlaySound(neighs.at(randomInt(0, int(neighs.size()) - 1)));
}

} // namespace qm
