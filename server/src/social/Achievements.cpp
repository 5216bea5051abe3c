// Level achievements for wins, trainings, breedings and brushings, their announcement with the
// player's next answer, and the profile's achievements answer.
#include "social/Achievements.h"

#include <vector>

#include "Db.h"
#include "Router.h"
#include "ServerClock.h"
#include "ServerContext.h"
#include "protocol/SocialScripts.h"
#include "social/SocialCommon.h"

namespace qms {

namespace {

using achievements::Kind;

// One row of the award table. record() compares threshold with a player's total, code is what the
// achievements table stores, and display and title are looked up again from the code when the
// award is announced.
struct Level
{
    Kind kind;
    // Reached at this total or above: with 50, going from 49 to 50 earns the award.
    int threshold;
    int code;    // award code of the achievements list
    int display; // message icon that shows the award card
    const char *title;
};

// Row order does not matter to record(), which tests each row, but a code must appear once because
// levelOfCode() returns the first match. Stored awards refer to these codes, so changing one turns
// awards already earned into unknown codes.
constexpr Level kLevels[] = {
    {Kind::Wins, 50, 15, 32, "Amateur Racer Achievement"},
    {Kind::Wins, 2000, 16, 33, "Pro Racer Achievement"},
    {Kind::Wins, 5000, 17, 34, "Expert Racer Achievement"},
    {Kind::Trainings, 50, 3, 23, "Amateur Trainer Achievement"},
    {Kind::Trainings, 200, 5, 24, "Pro Trainer Achievement"},
    {Kind::Trainings, 1000, 7, 25, "Expert Trainer Achievement"},
    {Kind::Breedings, 10, 11, 29, "Amateur Breeder Achievement"},
    {Kind::Breedings, 50, 12, 30, "Pro Breeder Achievement"},
    {Kind::Breedings, 200, 13, 31, "Expert Breeder Achievement"},
    {Kind::Brushings, 50, 2, 26, "Amateur Groomer Achievement"},
    {Kind::Brushings, 200, 4, 27, "Pro Groomer Achievement"},
    {Kind::Brushings, 1000, 6, 28, "Expert Groomer Achievement"},
};

// Gives null for a code that is not in the table, and both callers handle that: getAch() shows a
// plain "Trophy", and announceAchievements() sends no notice.
const Level *levelOfCode(int code)
{
    for (const Level &l : kLevels)
        if (l.code == code)
            return &l;
    return nullptr;
}

void getAch(Request &req, Reply &out)
{
    ServerContext &ctx = req.ctx;
    // Without a usable "u" the answer is about the caller.
    const qint64 id = req.id(QStringLiteral("u")).value_or(req.playerId);
    // The left join still yields a row for a player without a social_players row, so the career
    // wins are shown even then.
    Query c = ctx.db.query("SELECT p.wins, s.trainings, s.breedings, s.brushings FROM players p "
                           "LEFT JOIN social_players s ON s.player_id=p.id WHERE p.id=?",
                           id);
    // These zeros are the answer when no such player exists.
    qint64 n[4] = {0, 0, 0, 0};
    if (c.next())
        for (int i = 0; i < 4; ++i)
            n[i] = c.i64(i);
    // Drops the finished statement before the next query is opened.
    c = Query();
    out.set("achwins", n[0]);
    out.set("achtrainings", n[1]);
    out.set("achbreedings", n[2]);
    out.set("achbrushings", n[3]);
    Query a = ctx.db.query("SELECT code, time FROM achievements WHERE player_id=? ORDER BY time, code LIMIT 60", id);
    for (int i = 0; a.next(); ++i) {
        const std::string p = "ach" + std::to_string(i);
        const Level *l = levelOfCode(a.i32(0));
        out.set(p + "title", l ? QString::fromLatin1(l->title) : QStringLiteral("Trophy"));
        out.set(p + "icon", a.i64(0));
        out.set(p + "date", a.i64(1));
        out.set(p + "text", l ? QString::fromLatin1(l->title) : QStringLiteral("Trophy"));
    }
}

} // namespace

namespace achievements {

// For wins, the caller must have added n to players.wins before this call, because that total is
// only read here. The other kinds are counted here first and then read back. Either way total
// already includes n when the levels are checked.
void record(ServerContext &ctx, qint64 playerId, Kind kind, int n)
{
    if (playerId <= 0 || n <= 0)
        return;
    Db &db = ctx.db;
    // Must come before the updates below, which change an existing row and would count nothing
    // without one.
    social::ensurePlayer(db, playerId);
    const qint64 now = ctx.clock.now();
    qint64 total = 0;
    switch (kind) {
    case Kind::Wins: {
        const qint64 week = social::weekOf(now);
        // The right-hand sides see the row as it was before the update, so CASE compares the old
        // week although the same statement sets the new one. With week 12 stored and 3 wins in
        // week 13 the count restarts at 3; 2 more in week 13 make it 5.
        db.exec("UPDATE social_players SET weekly_wins=CASE WHEN week=? THEN weekly_wins+? ELSE ? END, week=? "
                "WHERE player_id=?",
                week, n, n, week, playerId);
        // Career wins are the player's record, already counted by the race settlement.
        total = db.value(0, "SELECT wins FROM players WHERE id=?", playerId);
        break;
    }
    case Kind::Trainings:
        db.exec("UPDATE social_players SET trainings=trainings+? WHERE player_id=?", n, playerId);
        total = db.value(0, "SELECT trainings FROM social_players WHERE player_id=?", playerId);
        break;
    case Kind::Breedings:
        db.exec("UPDATE social_players SET breedings=breedings+? WHERE player_id=?", n, playerId);
        total = db.value(0, "SELECT breedings FROM social_players WHERE player_id=?", playerId);
        break;
    case Kind::Brushings:
        db.exec("UPDATE social_players SET brushings=brushings+? WHERE player_id=?", n, playerId);
        total = db.value(0, "SELECT brushings FROM social_players WHERE player_id=?", playerId);
        break;
    }
    for (const Level &l : kLevels) {
        // Passes only levels crossed by this very call, where total - n is the count before it.
        // With total 52 and n 3 the count was 49, so threshold 50 is earned; the next call starts
        // from 52 and skips it. A large n can cross several levels at once.
        if (l.kind != kind || total < l.threshold || total - n >= l.threshold)
            continue;
        // The count is 1 only when the row is new, so an award the player already holds adds no
        // second activity line.
        if (db.exec("INSERT OR IGNORE INTO achievements(player_id, code, time) VALUES(?,?,?)", playerId, l.code, now) == 1)
            social::addActivity(ctx, playerId, QStringLiteral("Earned the %1").arg(QString::fromLatin1(l.title)));
    }
}

} // namespace achievements

namespace social {

// A refused reply returns before anything is marked, so the awards wait for a later answer that is
// not refused.
void announceAchievements(ServerContext &ctx, qint64 playerId, Reply &out)
{
    if (out.refused())
        return;
    Query q = ctx.db.query("SELECT code FROM achievements WHERE player_id=? AND announced=0 ORDER BY time, code",
                           playerId);
    // The codes are collected first because the loop below updates the same table the query reads
    // from.
    std::vector<int> codes;
    while (q.next())
        codes.push_back(q.i32(0));
    q = Query();
    for (const int code : codes) {
        if (const Level *l = levelOfCode(code))
            out.notice(QStringLiteral("You have earned the %1").arg(QString::fromLatin1(l->title)),
                       QString::number(l->display));
        // Marked even when the code is unknown and no notice went out, so it is not picked up
        // again with each answer.
        ctx.db.exec("UPDATE achievements SET announced=1 WHERE player_id=? AND code=?", playerId, code);
    }
}

void registerAchievementScripts(Router &router)
{
    router.add(QString::fromLatin1(qm::proto::social::GetAch), getAch);
}

} // namespace social
} // namespace qms
