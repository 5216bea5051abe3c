#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include <QString>

#include "model/RunnerData.h"
#include "platform/Json.h"

namespace qm {

class RaceData;
using RacePtr = std::shared_ptr<RaceData>;

// One race: identity, track, restrictions, prizes, state, its field of horses and, once run,
// the result texts and exotic dividends. One record per race id for the run.
class RaceData
{
public:
    int64_t raceID = 0;
    int shortID = 0;
    QString raceName;
    int raceLength = 0;
    int numHorses = 0;
    int trackCondition = 0;   // 1 Fast .. 6 Snow
    int status = 0;           // 1 open, 2 betting, 3 running, 4 run
    int special1 = 0;
    int special2 = 0;
    int64_t prize1 = 0, prize2 = 0, prize3 = 0;
    int timeToRace = 0;
    int64_t startAtMs = 0;    // device time of the start, from the last answer that gave timeToRace
    float betCloseBefore = -1; // seconds before the start betting closes, when the server says
    // Who may enter, when the server says: field size, pedigree band, entries' close before the start.
    int fieldSize = 0;
    int minPed = -1, maxPed = -1;
    float entryCloseBefore = -1;
    // When betting on the race closes, in seconds before its start.
    float BettingClosesBefore() const;
    int trackStyle = 0;
    int weather = 0;
    QString raceType;
    std::vector<RunnerPtr> horses;
    QString winnerText;
    QString loserText;
    float tri = 0;
    float quin = 0;
    int64_t hasHorse = 0;

    static const std::array<QString, 20> specials;
    static const std::array<QString, 20> specialsShort;

    static inline std::map<int64_t, RacePtr> cached;

    // Both return nullptr when "raceid" is missing or not a number.
    static RacePtr CreateShort(const QString &pre, const Json &j);
    static RacePtr Create(const QString &pre, const Json &j);

    // Reads the list stem + N (N from 0) while stem + N + "raceid" exists; broken entries skipped.
    static std::vector<RacePtr> CreateList(const QString &stem, const Json &j);
    static std::vector<RacePtr> CreateShortList(const QString &stem, const Json &j);

    static RacePtr GetCached(int64_t raceID);
    static RacePtr GetCached(const QString &raceID);
    static RacePtr GetCachedCreate(int64_t raceID);
    static int DisplayShortRace(int64_t raceID);

    QString GetRaceLongDescription() const;
    QString GetRaceBetDescription() const;
    QString GetRaceEntryShortDescription() const;
    QString GetRaceShortDescription() const;
    QString GetRaceInfoLines() const;
    QString OutputSpecials() const;
    QString OutputShortSpecials() const;
    QString GetTrackConditionName() const;
    static QString TrackConditionName(int condition);

    // Tests only: forget every cached race.
    static void ResetCacheForTests();
};

} // namespace qm
