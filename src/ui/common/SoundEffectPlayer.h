#pragma once

#include <map>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;
class QSoundEffect;

namespace qm {

// Plays the game's short sound effects through one source: a new effect cuts off the one playing.
// Whether anything is heard is the master volume's business (the sound setting).
class SoundEffectPlayer : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    static SoundEffectPlayer *instance();
    static SoundEffectPlayer *create(QQmlEngine *, QJSEngine *);
    static inline SoundEffectPlayer *current = nullptr;

    // The clips, by their names in the synthesiser (art/SoundArt.h).
    QString tap = QStringLiteral("tap"), whip = QStringLiteral("whip"), whinny = QStringLiteral("whinny"),
            neigh = QStringLiteral("neigh"), cashRegister = QStringLiteral("cashRegister"),
            brushing = QStringLiteral("brushing"), eatTreat = QStringLiteral("eatTreat"),
            trashCan = QStringLiteral("trashCan"), anvil = QStringLiteral("anvil"), snip = QStringLiteral("snip"),
            camera = QStringLiteral("camera"), gatesOpen = QStringLiteral("gatesOpen"),
            raceWin = QStringLiteral("raceWin"), betWin = QStringLiteral("betWin"),
            achievement = QStringLiteral("achievement"), haySearch = QStringLiteral("haySearch"),
            haySearchComplete = QStringLiteral("haySearchComplete"),
            hayShortRustle = QStringLiteral("hayShortRustle"), shortAchieve = QStringLiteral("shortAchieve");
    QStringList neighs{QStringLiteral("neigh1"), QStringLiteral("neigh2"), QStringLiteral("neigh3")};

    Q_INVOKABLE void PlaySound(const QString &clip);
    Q_INVOKABLE void PlayTap() { PlaySound(tap); }
    Q_INVOKABLE void PlayWhip() { PlaySound(whip); }
    Q_INVOKABLE void PlayWhinny() { PlaySound(whinny); }
    Q_INVOKABLE void PlayNeigh();
    Q_INVOKABLE void PlayCashRegister() { PlaySound(cashRegister); }
    Q_INVOKABLE void PlayBrushing() { PlaySound(brushing); }
    Q_INVOKABLE void PlayEatTreat() { PlaySound(eatTreat); }
    Q_INVOKABLE void PlayTrash() { PlaySound(trashCan); }
    Q_INVOKABLE void PlayAnvil() { PlaySound(anvil); }
    Q_INVOKABLE void PlaySnip() { PlaySound(snip); }
    Q_INVOKABLE void PlayCamera() { PlaySound(camera); }
    Q_INVOKABLE void PlayGatesOpen() { PlaySound(gatesOpen); }
    Q_INVOKABLE void PlayRaceWin() { PlaySound(raceWin); }
    Q_INVOKABLE void PlayBetWin() { PlaySound(betWin); }
    Q_INVOKABLE void PlayAchievement() { PlaySound(achievement); }

    // Stops and frees the audio outputs; they are made again on the next play. Called before the
    // application object goes away (audio backends need its event loop to shut down).
    void Release();

    // The clip last started (tests; empty before the first).
    QString playing() const { return m_playing; }
    // Tests turn the audio output off; `started` still reports every clip.
    bool silent = false;

signals:
    void started(const QString &clip);

private:
    SoundEffectPlayer() = default;
    QSoundEffect *effectFor(const QString &clip);

    std::map<QString, QPointer<QSoundEffect>> m_effects;
    QPointer<QSoundEffect> m_active;
    QString m_playing;
};

} // namespace qm
