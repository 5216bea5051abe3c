#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include <QString>

#include "model/ItemData.h"
#include "model/RunnerData.h"
#include "platform/Json.h"

namespace qm {

class PlayerData;
class TeamData;
using PlayerPtr = std::shared_ptr<PlayerData>;
using TeamPtr = std::shared_ptr<TeamData>;

// One player: the signed-in one (GameManager::player, not cached, filled by every answer) or
// another player seen in a profile or a racing team (cached by id for the run).
class PlayerData : public std::enable_shared_from_this<PlayerData>
{
public:
    QString auth_token;
    int64_t id = 0;
    QString name;
    QString fbID;
    QString pic;
    QString bigPic;
    bool vip = false;
    int vipend = 0;
    int64_t cash = 0;
    int64_t cash2 = 0;
    int tokens = 0;
    int stableSize = 0;
    int64_t wagered = 0;
    int races = 0, wins = 0, places = 0, shows = 0, cups = 0;
    int64_t prizeMoney = 0;
    int lastActive = 0;      // seconds
    int license = 0;
    int hardcore = 0;
    int friend_ = 0;         // "friend" is a C++ keyword
    int brushType = 0;
    int ageRestricted = 0;
    QString countryName;
    int countryID = 0;
    int equips = 0;
    int teamID = 0;
    TeamPtr team;
    int teamAdmin = 0;
    int weeklyWins = 0;
    int goldenHay = 0;
    int nextEvent = 0;
    int nextAdReward = 0;
    int rejectedAdWait = 0;
    std::vector<RunnerPtr> runners;
    std::vector<ItemPtr> items;
    bool itemsLoaded = false;

    static inline std::map<int64_t, PlayerPtr> cached;

    static PlayerPtr GetCachedCreate(int64_t playerID);
    // Reads a player under pre. Returns nullptr when "uid" is missing or not a number.
    // Reading the signed-in player's own record copies team and team rank into SignedIn().
    static PlayerPtr Create(const QString &pre, const Json &j);

    RunnerPtr GetRunner(int64_t id) const;
    // Adds the horse unless one with its id is already listed; false when it was there.
    bool AddRunner(const RunnerPtr &runner);

    // The answer of "get-all-user-items.php" (sent by GameManager::UpdateItems).
    void GetItems(const Json &result);

    // The signed-in player (GameManager::player), whose own record answers update.
    static void SetSignedIn(const PlayerPtr &p);
    static PlayerPtr SignedIn();

    // Tests only: forget every cached player.
    static void ResetCacheForTests();

private:
    static inline std::weak_ptr<PlayerData> s_signedIn;
};

} // namespace qm
