/*
 * Fills player records from answers, keeping one shared record per id in a map, and hands the
 * nested team, horse and item keys of the same answer to their own readers. The signed-in player
 * is a separate object known through a weak pointer, so SetSignedIn has to run before Create can
 * copy team data across to it. GetItems rebuilds its list from scratch, while horses are added one
 * by one and stay listed.
 */
#include "model/PlayerData.h"

#include <algorithm>
#include <limits>

#include "model/FieldReader.h"
#include "model/TeamData.h"
#include "util/Utils.h"

namespace qm {

void PlayerData::SetSignedIn(const PlayerPtr &p)
{
    // Held weakly, so this does not keep the player alive; SignedIn returns nullptr once the last
    // owner lets go.
    s_signedIn = p;
}

PlayerPtr PlayerData::SignedIn()
{
    return s_signedIn.lock();
}

PlayerPtr PlayerData::GetCachedCreate(int64_t playerID)
{
    PlayerPtr &slot = cached[playerID];
    if (!slot) {
        slot = std::make_shared<PlayerData>();
        slot->id = playerID;
    }
    return slot;
}

PlayerPtr PlayerData::Create(const QString &pre, const Json &j)
{
    const AnswerIndex index(j);
    const FieldReader r(j, pre);
    int64_t uid = 0;
    if (!r.get("uid", uid)) {
        Utils::Log("player without uid skipped: " + pre);
        return nullptr;
    }
    PlayerPtr p = GetCachedCreate(uid);
    PlayerData &d = *p;
    r.get("uname", d.name);

    r.get("fbid", d.fbID);
    r.getMoney("ucash", d.cash);
    r.getMoney("ucash2", d.cash2);
    r.get("stablesize", d.stableSize);
    r.get("pic", d.pic);
    r.get("big_pic", d.bigPic);
    r.get("brushType", d.brushType);
    r.get("ucountry", d.countryName);
    r.getMoney("wagered", d.wagered);
    if (r.has("vipend")) {
        bool ok = false;
        d.vipend = FieldReader::ParseInt(r.text("vipend"), &ok);   // 0 when not a number
    }
    r.get("uraces", d.races);
    r.get("uwins", d.wins);
    r.get("uplaces", d.places);
    r.get("ushows", d.shows);
    r.get("ucups", d.cups);
    r.getMoney("uprizemoney", d.prizeMoney);
    // Minutes become seconds in 64 bits and are then clamped: 40000000 minutes would be 2400000000
    // seconds, past the int range, and is stored as 2147483647.
    int minutes = 0;
    if (r.get("uactive", minutes))
        d.lastActive = int(std::clamp<int64_t>(int64_t(minutes) * 60, std::numeric_limits<int>::min(),
                                               std::numeric_limits<int>::max()));
    if (!r.text("ulicense").isEmpty())
        r.get("ulicense", d.license);
    r.get("ufriend", d.friend_);
    Utils::Log("FRIEND " + QString::number(d.friend_));

    // Reset first, so an answer without the key means 0 instead of keeping the earlier value.
    d.hardcore = 0;
    r.get("uhardc", d.hardcore);

    const PlayerPtr me = SignedIn();
    // The record read here comes from the cache, so the signed-in player is matched by id; nothing
    // needs copying when both are one object.
    const bool isMe = me && me != p && me->id == d.id;
    if (r.get("tadmin", d.teamAdmin) && isMe) {
        Utils::Log("Setting Team Admin to " + QString::number(d.teamAdmin));
        me->teamAdmin = d.teamAdmin;
    }

    if (r.get("uteamid", d.teamID)) {
        Utils::Log("TEAM ID =" + QString::number(d.teamID));
        // The team's keys carry the player's prefix plus "u", so "p0" reads the team under "p0u".
        // An id of 0 or less clears the team.
        d.team = d.teamID > 0 ? TeamData::Create(pre + QLatin1Char('u'), j) : nullptr;
        if (isMe) {
            me->team = d.team;
            me->teamID = d.teamID;
        }
    }

    r.get("utwins", d.weeklyWins);

    // Horse keys are never prefixed.
    if (AnswerIndex::Has(j, "horses")) {
        for (int n = 0;; ++n) {
            const QString hp = QStringLiteral("h") + QString::number(n);
            const Json *idv = AnswerIndex::Find(j, (hp + QStringLiteral("id")).toStdString());
            if (!idv)
                break;
            bool ok = false;
            const int64_t hid = FieldReader::ParseInt64(idv->str(), &ok);
            // A bad id skips this horse but the numbering goes on; a missing id key ends the loop.
            if (!ok || hid <= 0)
                continue;
            if (RunnerPtr h = RunnerData::Create(hp, j, false, false))
                d.AddRunner(h);
        }
    }

    const FieldReader top(j, std::string());
    top.get("hbucks", d.tokens);
    return p;
}

RunnerPtr PlayerData::GetRunner(int64_t runnerID) const
{
    for (const RunnerPtr &h : runners)
        if (h && h->id == runnerID)
            return h;
    return nullptr;
}

bool PlayerData::AddRunner(const RunnerPtr &runner)
{
    if (!runner || GetRunner(runner->id))
        return false;
    runners.push_back(runner);
    return true;
}

void PlayerData::GetItems(const Json &result)
{
    const AnswerIndex index(result);
    items.clear();
    int n = 0;
    for (;; ++n) {
        const QString ip = QStringLiteral("itm") + QString::number(n);
        if (!AnswerIndex::Has(result, (ip + QStringLiteral("id")).toStdString()))
            break;
        ItemPtr item = ItemData::Create(ip, result, true);
        // Items sitting on a horse are left out of this list, yet n still counts them, so the
        // logged number can be larger than the list.
        if (item && item->horseID == 0)
            items.push_back(item);
    }
    Utils::Log("Player Item Count=" + QString::number(n));
    itemsLoaded = true;
}

void PlayerData::ResetCacheForTests() { cached.clear(); }

} // namespace qm
