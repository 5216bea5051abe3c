#pragma once

#include <cstdint>
#include <vector>

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "model/RaceData.h"
#include "platform/Json.h"

namespace qm {

// One race of the player's, as the my-races answer tells it: the race, where it runs and the
// player's horses in it (their place and prize once it was run).
struct MyRaceEntry
{
    struct Horse
    {
        int64_t id = 0;
        QString name;
        int place = 0;
        int64_t prize = 0;
    };
    RacePtr race;
    int64_t countryId = 0;
    QString countryName;
    std::vector<Horse> horses;

    bool finished() const { return race && race->status >= 4; }
    // "Copper Kettle", "Copper Kettle and Ashfoot".
    QString HorseNames() const;

    // Reads "r" + N while it has a race; a race the reader cannot take is skipped.
    static std::vector<MyRaceEntry> ReadAll(const Json &j);
};

// A row of the my-races list: an upcoming race with its live countdown, or a run one with the
// result of the player's horse.
class MyRaceRow : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by MyRacesPanel")
    Q_PROPERTY(int index READ index CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString details READ details CONSTANT)
    Q_PROPERTY(QString horses READ horses CONSTANT)
    Q_PROPERTY(QString where READ where CONSTANT)
    Q_PROPERTY(bool here READ here CONSTANT)
    Q_PROPERTY(bool finished READ finished CONSTANT)
    Q_PROPERTY(QString when READ when NOTIFY whenChanged)
    Q_PROPERTY(QString result READ result CONSTANT)
    Q_PROPERTY(bool won READ won CONSTANT)
public:
    // `resultShown` false: a run race the track is still playing, listed as running so that the
    // list does not tell its result before the race view does.
    MyRaceRow(int index, MyRaceEntry entry, int64_t currentCountry, bool resultShown = true,
        QObject *parent = nullptr);

    int index() const { return m_index; }
    const MyRaceEntry &entry() const { return m_entry; }
    QString title() const;
    QString details() const;
    QString horses() const { return m_entry.HorseNames(); }
    QString where() const;
    bool here() const { return m_here; }
    bool finished() const { return m_entry.finished() && m_resultShown; }
    QString when() const { return m_when; }
    QString result() const;
    bool won() const;

    // Recomputes the countdown from the clock; true when the text changed.
    bool UpdateWhen(int64_t nowMs);
    // Seconds to the start by the clock, rounded up (negative once started).
    int SecondsLeft(int64_t nowMs) const;

    // "Starts in 1:05", "Starts in 45 s", "Running now", "Run 12 min ago".
    static QString WhenText(int secondsLeft, int status);

signals:
    void whenChanged();

private:
    int m_index;
    MyRaceEntry m_entry;
    bool m_here;
    bool m_resultShown;
    QString m_when;
};

} // namespace qm
