/*
 * Turns the team fields of an answer into a shared record per team id, so later answers update the
 * object that views already hold. Members are read through PlayerData and linked back to their
 * team.
 */
#include "model/TeamData.h"

#include "model/FieldReader.h"
#include "model/PlayerData.h"
#include "util/Utils.h"

namespace qm {

TeamPtr TeamData::GetCachedCreate(int id)
{
    // A reference into the map, so filling an empty slot also caches the team.
    TeamPtr &slot = cached[id];
    if (!slot) {
        slot = std::make_shared<TeamData>();
        slot->teamID = id;
    }
    return slot;
}

TeamPtr TeamData::Create(const QString &prefix, const Json &j)
{
    const FieldReader r(j, prefix);
    int id = 0;
    if (!r.get("teamid", id)) {
        Utils::Log("team without id skipped: " + prefix);
        return nullptr;
    }
    TeamPtr t = GetCachedCreate(id);
    r.get("tname", t->teamName);
    r.get("ttag", t->teamTag);
    r.get("tdesc", t->teamDescription);
    r.getColor("tcol1", t->textCol);
    r.getColor("tcol2", t->bannerCol);
    r.get("tld", t->leaderID);
    r.get("tww", t->currentWeeklyWins);
    r.get("twr", t->currentWeeklyRank);
    r.get("tlr", t->lastWeekRanking);

    if (r.has("plist")) {
        const AnswerIndex index(j);
        // Built aside: a member's own record may read this team again while the list is made.
        std::vector<std::shared_ptr<PlayerData>> members;
        // Numbering must have no gaps: the first missing "uid" ends the list, while a member that
        // fails to read is only passed over.
        for (int i = 0;; ++i) {
            const QString mp = prefix + QLatin1Char('p') + QString::number(i);
            if (!AnswerIndex::Has(j, (mp + QStringLiteral("uid")).toStdString()))
                break;
            if (auto m = PlayerData::Create(mp, j)) {
                m->team = t;
                m->teamID = t->teamID;
                members.push_back(std::move(m));
            }
        }
        // With "plist" present but no members, this empties the list.
        t->teamMembers = std::move(members);
    }
    return t;
}

void TeamData::ResetCacheForTests()
{
    for (auto &[id, team] : cached)
        team->teamMembers.clear();
    cached.clear();
}

} // namespace qm
