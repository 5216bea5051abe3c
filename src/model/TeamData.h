#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include <QColor>
#include <QString>

#include "platform/Json.h"

namespace qm {

class PlayerData;
class TeamData;
using TeamPtr = std::shared_ptr<TeamData>;

// A racing team, shared through a cache keyed by team id for the run.
class TeamData
{
public:
    int teamID = 0;
    QString teamName;
    QString teamTag;
    QString teamDescription;
    QColor textCol;
    QColor bannerCol;
    int64_t leaderID = 0;
    int currentWeeklyWins = 0;
    int currentWeeklyRank = 0;
    int lastWeekRanking = 0;
    std::vector<std::shared_ptr<PlayerData>> teamMembers;

    static inline std::map<int, TeamPtr> cached;

    static TeamPtr GetCachedCreate(int teamID);
    // Reads a team under prefix. Returns nullptr when "teamid" is missing or not a number.
    // With "plist" present the member list is replaced by the members prefix + "p" + i.
    static TeamPtr Create(const QString &prefix, const Json &j);

    // Tests only: forget every cached team (breaking the team/member links first).
    static void ResetCacheForTests();
};

} // namespace qm
