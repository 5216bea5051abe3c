// Racing teams: one script, the action in "a". Every action checks who may do it: members for the
// log, the leader for invitations, removals and disbanding, the invited player for an answer.
// Also the golden haystack, which the team panel offers.
#include <QRegularExpression>

#include "Db.h"
#include "Rng.h"
#include "Router.h"
#include "ServerClock.h"
#include "ServerContext.h"
#include "protocol/SocialScripts.h"
#include "social/SocialCommon.h"

namespace qms::social {

namespace {

namespace proto = qm::proto::social;
namespace act = qm::proto::social::team;

// Compared with the member count when an invitation is accepted; the founder counts as a member.
constexpr int kMaxMembers = 20;
// Taken from players.hbucks once the other checks in createTeam have passed.
constexpr qint64 kCreateTokens = 5;
// Rows sent to a member; log() keeps twice as many in the table.
constexpr int kLogRows = 30;
constexpr int kMaxMessage = 200;
// Paid from the golden_hay balance for each search.
constexpr qint64 kHaystackCost = 100;

// What the permission checks need of a team. The name is held as stored, which is already escaped,
// so it must not be escaped again.
struct Team
{
    qint64 id = 0, leader = 0;
    QString name;
};

// Returns false and leaves t untouched when no team has this id.
bool loadTeam(Db &db, qint64 id, Team &t)
{
    Query q = db.query("SELECT id, leader_id, name FROM teams WHERE id=?", id);
    if (!q.next())
        return false;
    t.id = q.i64(0);
    t.leader = q.i64(1);
    t.name = q.str(2);
    return true;
}

// The team named by "id"; refuses when there is none.
bool namedTeam(Request &req, Reply &out, Team &t)
{
    // A missing id and an unknown team get the same refusal. The answer is written by then, so
    // callers just return on false.
    const auto id = req.id(QStringLiteral("id"));
    if (!id || !loadTeam(req.ctx.db, *id, t)) {
        out.refuse(QStringLiteral("That racing team no longer exists."));
        return false;
    }
    return true;
}

// Call it after namedTeam has filled t, as the comparison means nothing on a default Team. On
// false the refusal is already written.
bool leads(Request &req, Reply &out, const Team &t)
{
    if (t.leader != req.playerId) {
        out.refuse(QStringLiteral("Only the team leader can do that."));
        return false;
    }
    return true;
}

// Gives the name as players stores it; the callers here pass it through escapeText before it
// enters the log or a link.
QString playerName(Db &db, qint64 id)
{
    return db.text("SELECT username FROM players WHERE id=?", id);
}

// A player above 0 writes under their own name, copied at this moment, so a later rename does not
// alter old lines. With player 0 the line has no author, and the message itself tells whom it
// concerns. The message has to be escaped beforehand.
void log(ServerContext &ctx, qint64 team, qint64 player, const QString &escapedMsg)
{
    ctx.db.exec("INSERT INTO team_log(team_id, player_id, name, msg, time) VALUES(?,?,?,?,?)", team, player,
                player > 0 ? escapeText(playerName(ctx.db, player)) : QString(), escapedMsg, ctx.clock.now());
    // With kLogRows at 30 the offset is 60, so the team's 61st newest line and older ones go. Ids
    // are shared by all teams; without the outer team_id condition, older lines of other teams
    // would be deleted too.
    ctx.db.exec("DELETE FROM team_log WHERE team_id=? AND id<=(SELECT id FROM team_log WHERE team_id=? "
                "ORDER BY id DESC LIMIT 1 OFFSET ?)",
                team, team, kLogRows * 2);
}

// A team of 0 means no team. The row is made first, because the UPDATE would match nothing for a
// player who has no social row yet.
void setTeam(Db &db, qint64 player, qint64 team)
{
    ensurePlayer(db, player);
    db.exec("UPDATE social_players SET team_id=? WHERE player_id=?", team, player);
}

// Lines go out newest first under keys numbered from 0, such as tl0lname and tl0lmsg. tlcount
// tells how many there are, 0 for an empty log.
void writeLog(ServerContext &ctx, qint64 team, Reply &out)
{
    Query q = ctx.db.query("SELECT player_id, name, time, msg FROM team_log WHERE team_id=? ORDER BY id DESC LIMIT ?",
                           team, kLogRows);
    int n = 0;
    for (; q.next(); ++n) {
        const std::string p = "tl" + std::to_string(n);
        out.set(p + "luid", q.i64(0));
        out.set(p + "lname", q.str(1));
        out.set(p + "ltime", q.i64(2));
        out.set(p + "lmsg", q.str(3));
    }
    out.set("tlcount", n);
}

// Sends the team's own fields, its members, the caller's golden hay and, for members, the log. The
// leader is sorted to p0, the others follow by this week's wins, and the player id settles ties so
// that the order is repeatable.
void getTeam(Request &req, Reply &out)
{
    ServerContext &ctx = req.ctx;
    Team t;
    if (!namedTeam(req, out, t))
        return;
    writeTeam(ctx, out, "", t.id);
    out.set("plist", "1");
    const qint64 week = weekOf(ctx.clock.now());
    // weekly_wins belongs to the week stored beside it. For a row from another week the CASE gives
    // 0, so old counts need no reset before they are shown. The 4 in ORDER BY refers to this
    // fourth column.
    Query m = ctx.db.query("SELECT p.id, p.username, p.team_admin, CASE WHEN s.week=? THEN s.weekly_wins ELSE 0 END "
                           "FROM social_players s JOIN players p ON p.id=s.player_id WHERE s.team_id=? "
                           "ORDER BY p.id=? DESC, 4 DESC, p.id",
                           week, t.id, t.leader);
    for (int i = 0; m.next(); ++i) {
        const std::string p = "p" + std::to_string(i);
        out.set(p + "uid", m.i64(0));
        out.set(p + "uname", m.str(1));
        out.set(p + "pic", avatarName(m.i64(0), false));
        out.set(p + "tadmin", m.i64(2));
        out.set(p + "uteamid", t.id);
        out.set(p + "utwins", m.i64(3));
    }
    // Releases the finished member statement before further queries run.
    m = Query();
    out.set("hay", goldenHay(ctx.db, req.playerId));
    // The log is for members; others see the team without it.
    if (teamOf(ctx.db, req.playerId) == t.id)
        writeLog(ctx, t.id, out);
    else
        out.set("tlother", "1");
}

void sendMessage(Request &req, Reply &out)
{
    ServerContext &ctx = req.ctx;
    Team t;
    if (!namedTeam(req, out, t))
        return;
    if (teamOf(ctx.db, req.playerId) != t.id) {
        out.refuse(QStringLiteral("Only members can write to the team."));
        return;
    }
    // simplified() trims the ends and folds runs of whitespace, so a message of blanks is empty
    // and refused. The length is taken before escaping: 200 ampersands pass the limit and are
    // stored as 1000 characters.
    const QString msg = req.param(QStringLiteral("msg")).simplified();
    if (msg.isEmpty() || msg.size() > kMaxMessage) {
        out.refuse(QStringLiteral("Team messages can be 1 to %1 characters long.").arg(kMaxMessage));
        return;
    }
    log(ctx, t.id, req.playerId, escapeText(msg));
    // The answer carries the log with the new line in it, so the sender needs no second request to
    // see it.
    writeLog(ctx, t.id, out);
    out.success();
}

void leaveTeam(Request &req, Reply &out)
{
    ServerContext &ctx = req.ctx;
    Team t;
    if (!namedTeam(req, out, t))
        return;
    if (teamOf(ctx.db, req.playerId) != t.id) {
        out.refuse(QStringLiteral("You are not in that team."));
        return;
    }
    // Leaving does not change leader_id, so without this check the team would keep a leader who is
    // no longer in it.
    if (t.leader == req.playerId) {
        out.refuse(QStringLiteral("A leader cannot leave the team; disband it instead."));
        return;
    }
    setTeam(ctx.db, req.playerId, 0);
    // The line has no author (player 0); the link in the text tells who left.
    log(ctx, t.id, 0, QStringLiteral("%1 left the team.").arg(userLink(req.playerId, escapeText(playerName(ctx.db, req.playerId)))));
    out.success();
}

void disbandTeam(Request &req, Reply &out)
{
    ServerContext &ctx = req.ctx;
    Team t;
    if (!namedTeam(req, out, t) || !leads(req, out, t))
        return;
    // SQLite may give the id of a deleted team to a later one, as the id column has no
    // AUTOINCREMENT. Members, invitations or log lines left behind would then belong to that new
    // team, so they are cleared together with the team row.
    ctx.db.exec("UPDATE social_players SET team_id=0 WHERE team_id=?", t.id);
    // team_admin holds the id of the team a player leads, so this clears the leader's mark.
    ctx.db.exec("UPDATE players SET team_admin=0 WHERE team_admin=?", t.id);
    ctx.db.exec("DELETE FROM team_invites WHERE team_id=?", t.id);
    ctx.db.exec("DELETE FROM team_log WHERE team_id=?", t.id);
    ctx.db.exec("DELETE FROM teams WHERE id=?", t.id);
    out.success();
}

// The invitation is the permission to join. The checks go from holding one, through being in no
// team, to there being room, and nothing changes until they have passed.
void acceptInvite(Request &req, Reply &out)
{
    ServerContext &ctx = req.ctx;
    Team t;
    if (!namedTeam(req, out, t))
        return;
    if (ctx.db.value(0, "SELECT 1 FROM team_invites WHERE team_id=? AND player_id=?", t.id, req.playerId) <= 0) {
        out.refuse(QStringLiteral("That invitation is no longer there."));
        return;
    }
    if (teamOf(ctx.db, req.playerId) > 0) {
        out.refuse(QStringLiteral("Leave your racing team before you join another."));
        return;
    }
    if (ctx.db.value(0, "SELECT COUNT(*) FROM social_players WHERE team_id=?", t.id) >= kMaxMembers) {
        out.refuse(QStringLiteral("That racing team is full."));
        return;
    }
    // Drops the player's invitations from every team, not just the accepted one, since a member
    // cannot accept another.
    ctx.db.exec("DELETE FROM team_invites WHERE player_id=?", req.playerId);
    setTeam(ctx.db, req.playerId, t.id);
    const QString who = userLink(req.playerId, escapeText(playerName(ctx.db, req.playerId)));
    log(ctx, t.id, 0, QStringLiteral("%1 joined the team.").arg(who));
    // t.name comes escaped from the table and goes in as it is.
    addActivity(ctx, req.playerId, QStringLiteral("Joined the racing team %1").arg(t.name));
    out.success();
}

// Succeeds also when there is no such invitation, so declining twice gives the same answer as long
// as the team exists.
void declineInvite(Request &req, Reply &out)
{
    Team t;
    if (!namedTeam(req, out, t))
        return;
    req.ctx.db.exec("DELETE FROM team_invites WHERE team_id=? AND player_id=?", t.id, req.playerId);
    out.success();
}

void kickPlayer(Request &req, Reply &out)
{
    ServerContext &ctx = req.ctx;
    Team t;
    if (!namedTeam(req, out, t) || !leads(req, out, t))
        return;
    const auto uid = req.id(QStringLiteral("uid"));
    // The leader is excluded, because removing them would leave a team led by a non-member. The
    // last test keeps a leader from taking players out of other teams.
    if (!uid || *uid == t.leader || teamOf(ctx.db, *uid) != t.id) {
        out.refuse(QStringLiteral("That player is not a member you can remove."));
        return;
    }
    setTeam(ctx.db, *uid, 0);
    log(ctx, t.id, 0, QStringLiteral("%1 was removed from the team.").arg(userLink(*uid, escapeText(playerName(ctx.db, *uid)))));
    out.success();
}

// The ids are collected and the statement is released before writeTeam runs its own queries. n
// moves on only when a team was written, so the prefixes ivt0, ivt1 and so on have no gaps.
void getInvites(Request &req, Reply &out)
{
    Query q = req.ctx.db.query("SELECT team_id FROM team_invites WHERE player_id=? ORDER BY created DESC LIMIT 20",
                               req.playerId);
    std::vector<qint64> ids;
    while (q.next())
        ids.push_back(q.i64(0));
    q = Query();
    int n = 0;
    for (const qint64 id : ids)
        if (writeTeam(req.ctx, out, "ivt" + std::to_string(n), id))
            ++n;
}

// Colours span the unsigned 32-bit range, which does not fit an int, hence the 64-bit type.
// createTeam refuses an empty result.
std::optional<qint64> colour(const Request &req, const char *name)
{
    return req.integer(QString::fromLatin1(name), 0, 4294967295LL);
}

// The input is checked before the tokens are taken, so a refusal costs nothing. Only then are the
// team row, the leader's mark and the membership written, in that order, because the latter two
// need the new id.
void createTeam(Request &req, Reply &out)
{
    ServerContext &ctx = req.ctx;
    if (teamOf(ctx.db, req.playerId) > 0) {
        out.refuse(QStringLiteral("Leave your racing team before you start a new one."));
        return;
    }
    const QString name = req.param(QStringLiteral("tname")).simplified();
    // Upper-casing comes before the pattern test, so ab1 is accepted and stored as AB1.
    const QString tag = req.param(QStringLiteral("ttag")).trimmed().toUpper();
    const QString desc = req.param(QStringLiteral("tdesc")).simplified();
    static const QRegularExpression tagChars(QStringLiteral("^[A-Z0-9]{1,4}$"));
    if (name.size() < 3 || name.size() > 24) {
        out.refuse(QStringLiteral("A team name has 3 to 24 characters."));
        return;
    }
    if (!tagChars.match(tag).hasMatch()) {
        out.refuse(QStringLiteral("A team tag has 1 to 4 letters or digits."));
        return;
    }
    if (desc.size() > 200) {
        out.refuse(QStringLiteral("The description can have at most 200 characters."));
        return;
    }
    const auto c1 = colour(req, "tcol1"), c2 = colour(req, "tcol2");
    if (!c1 || !c2) {
        out.refuse(QStringLiteral("Please choose the team's colours."));
        return;
    }
    const QString escName = escapeText(name);
    // Names are stored escaped, so the lookup has to use the escaped form as well. The column is
    // NOCASE: "Red Fox" and "red fox" count as the same name.
    if (ctx.db.value(0, "SELECT 1 FROM teams WHERE name=?", escName) > 0) {
        out.refuse(QStringLiteral("There is already a racing team of that name."));
        return;
    }
    // Check and payment are one statement. It changes a row only if the balance covers the price,
    // so the balance cannot drop below zero: 4 tokens match no row, 5 leave 0.
    if (ctx.db.exec("UPDATE players SET hbucks=hbucks-? WHERE id=? AND hbucks>=?", kCreateTokens, req.playerId,
                    kCreateTokens)
        != 1) {
        out.refuse(QStringLiteral("You need %1 tokens to create a racing team.").arg(kCreateTokens));
        return;
    }
    ctx.db.exec("INSERT INTO teams(name, tag, descr, tcol1, tcol2, leader_id, created) VALUES(?,?,?,?,?,?,?)", escName,
                tag, escapeText(desc), *c1, *c2, req.playerId, ctx.clock.now());
    // Names are unique, so this finds the row just inserted.
    const qint64 id = ctx.db.value(0, "SELECT id FROM teams WHERE name=?", escName);
    ctx.db.exec("UPDATE players SET team_admin=? WHERE id=?", id, req.playerId);
    setTeam(ctx.db, req.playerId, id);
    ctx.db.exec("DELETE FROM team_invites WHERE player_id=?", req.playerId);
    addActivity(ctx, req.playerId, QStringLiteral("Founded the racing team %1").arg(escName));
    // Here success carries the new team's id.
    out.set("success", id);
}

void invitePlayer(Request &req, Reply &out)
{
    ServerContext &ctx = req.ctx;
    Team t;
    if (!namedTeam(req, out, t) || !leads(req, out, t))
        return;
    const auto uid = req.id(QStringLiteral("uid"));
    // An account with an empty username counts as not found.
    if (!uid || ctx.db.value(0, "SELECT 1 FROM players WHERE id=? AND username<>''", *uid) <= 0) {
        out.refuse(QStringLiteral("That player could not be found."));
        return;
    }
    if (teamOf(ctx.db, *uid) > 0) {
        out.refuse(QStringLiteral("That player is already in a racing team."));
        return;
    }
    // A repeated invitation is ignored and keeps its first creation time, which getInvites sorts
    // by; the leader gets the same answer either way.
    ctx.db.exec("INSERT OR IGNORE INTO team_invites(team_id, player_id, created) VALUES(?,?,?)", t.id, *uid,
                ctx.clock.now());
    out.notice(QStringLiteral("Invitation sent."));
    out.success();
}

void playerTeams(Request &req, Reply &out)
{
    using Action = void (*)(Request &, Reply &);
    // Names are compared exactly, case included, and the first match runs. A new action needs a
    // row here, otherwise it ends in the refusal below.
    static const std::pair<const char *, Action> kActions[] = {
        {act::GetTeam, getTeam},           {act::SendTeamMessage, sendMessage}, {act::LeaveTeam, leaveTeam},
        {act::DisbandTeam, disbandTeam},   {act::AcceptInvite, acceptInvite},   {act::DeclineInvite, declineInvite},
        {act::KickTeamPlayer, kickPlayer}, {act::GetInvites, getInvites},       {act::CreateTeam, createTeam},
        {act::InvitePlayer, invitePlayer},
    };
    const QString a = req.param(QStringLiteral("a"));
    for (const auto &[name, fn] : kActions)
        if (a == QLatin1String(name))
            return fn(req, out);
    out.refuse(QStringLiteral("Unknown team action."));
}

// ---- the golden haystack -------------------------------------------------------------------

constexpr int kShoes[] = {101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113};
// The numbers have a gap at 410, so a draw has to pick an index into the list, not a number
// between the first and the last.
constexpr int kSaddles[] = {401, 402, 403, 404, 405, 406, 407, 408, 409, 411, 412, 413, 414, 415, 416, 417, 418};

// The limits are cumulative, which gives levels 1 to 5 chances of 50, 28, 14, 6 and 2 percent. A
// draw of 0.8 fails the first two tests and gives level 3.
int drawLevel(Rng &rng)
{
    const double u = rng.unit();
    return u < 0.5 ? 1 : u < 0.78 ? 2 : u < 0.92 ? 3 : u < 0.98 ? 4 : 5;
}

// Slot 1 is a saddle and slot 2 a horseshoe. Eligibility is tested before payment, and payment
// comes before the draw, so a refused search spends nothing and creates no item.
void searchHaystack(Request &req, Reply &out)
{
    ServerContext &ctx = req.ctx;
    const auto slot = req.integer(QStringLiteral("slot"), 1, 2);
    if (!slot) {
        out.refuse(QStringLiteral("Choose a saddle or a horseshoe."));
        return;
    }
    // A player without a social row is not hardcore either. The current balance goes with this
    // refusal, as it does with the one for too little hay.
    if (*slot == 1 && !isHardcore(ctx.db, req.playerId)) {
        out.set("hay", goldenHay(ctx.db, req.playerId));
        out.refuse(QStringLiteral("Only hardcore players can search for a saddle."));
        return;
    }
    ensurePlayer(ctx.db, req.playerId);
    // The condition makes the spend happen once, however many searches arrive together.
    if (ctx.db.exec("UPDATE social_players SET golden_hay=golden_hay-? WHERE player_id=? AND golden_hay>=?",
                    kHaystackCost, req.playerId, kHaystackCost)
        != 1) {
        out.set("hay", goldenHay(ctx.db, req.playerId));
        out.refuse(QStringLiteral("You need %1 Dizaza Zov to make a Dizaza Zovstack.").arg(kHaystackCost));
        return;
    }
    const bool saddle = *slot == 1;
    const int item = saddle ? kSaddles[ctx.rng.range(0, int(std::size(kSaddles)) - 1)]
                            : kShoes[ctx.rng.range(0, int(std::size(kShoes)) - 1)];
    const int level = drawLevel(ctx.rng);
    // Saddles get three random values of up to 24 bits; horseshoes keep 0 in all three.
    qint64 special[3] = {0, 0, 0};
    if (saddle)
        for (qint64 &c : special)
            c = ctx.rng.range(0, 0xffffff);
    ctx.db.exec("INSERT INTO items(owner_id, horse_id, item_id, slot, level, cond, special1, special2, special3, "
                "quantity) VALUES(?,0,?,?,?,100,?,?,?,1)",
                req.playerId, item, *slot, level, special[0], special[1], special[2]);
    // Has to follow the item insert directly, before another insert on this connection can change
    // what last_insert_rowid() returns.
    const qint64 itemRow = ctx.db.value(0, "SELECT last_insert_rowid()");
    ctx.db.exec("INSERT INTO haystack_items(item_id, player_id, found) VALUES(?,?,?)", itemRow, req.playerId,
                ctx.clock.now());
    // itm0eid is the row of this single item, while itm0id is the kind drawn from the lists above,
    // which many items can share.
    out.set("itm0eid", itemRow);
    out.set("itm0id", item);
    out.set("itm0type", int(*slot));
    // 0 means the new item is on no horse.
    out.set("itm0hid", 0);
    out.set("itm0level", level);
    out.set("itm0cond", 100);
    out.set("itm0spec1", special[0]);
    out.set("itm0spec2", special[1]);
    out.set("itm0spec3", special[2]);
    out.set("itm0qty", 1);
    out.set("itm0hs", "1");
    out.set("hay", goldenHay(ctx.db, req.playerId));
    out.success();
}

} // namespace

// 0 stands both for a player in no team and for one without a social row. SQLite numbers teams
// from 1, so callers can test for more than 0.
qint64 teamOf(Db &db, qint64 playerId)
{
    return db.value(0, "SELECT team_id FROM social_players WHERE player_id=?", playerId);
}

// The prefix goes before each key: an empty one gives teamid, ivt0 gives ivt0teamid. Returns false
// and writes nothing for an unknown team.
bool writeTeam(ServerContext &ctx, Reply &out, const std::string &prefix, qint64 teamId)
{
    Query q = ctx.db.query("SELECT name, tag, descr, tcol1, tcol2, leader_id, last_rank FROM teams WHERE id=?", teamId);
    if (!q.next())
        return false;
    const qint64 week = weekOf(ctx.clock.now());
    // Sums only rows stamped with the current week, so wins from past weeks do not count even
    // while they are still stored.
    const qint64 wins = ctx.db.value(
        0, "SELECT COALESCE(SUM(weekly_wins), 0) FROM social_players WHERE team_id=? AND week=?", teamId, week);
    // Rank among the teams with wins this week; 0 while the team has none.
    qint64 rank = 0;
    // One more than the number of teams with a higher sum, so equal teams share a rank: sums of
    // 12, 9, 9 and 4 give ranks 1, 2, 2 and 4.
    if (wins > 0)
        rank = 1 + ctx.db.value(0,
                                "SELECT COUNT(*) FROM (SELECT team_id FROM social_players WHERE team_id>0 AND week=? "
                                "GROUP BY team_id HAVING SUM(weekly_wins)>?)",
                                week, wins);
    out.set(prefix + "teamid", teamId);
    out.set(prefix + "tname", q.str(0));
    out.set(prefix + "ttag", q.str(1));
    out.set(prefix + "tdesc", q.str(2));
    out.set(prefix + "tcol1", q.i64(3));
    out.set(prefix + "tcol2", q.i64(4));
    out.set(prefix + "tld", q.i64(5));
    out.set(prefix + "tww", wins);
    out.set(prefix + "twr", rank);
    // The final rank that rollTeamWeek stored, unlike twr, which is computed anew for each answer.
    out.set(prefix + "tlr", q.i64(6));
    return true;
}

// Called from the world timer. The week kept in world_meta tells whether there is anything to do,
// so a restart within the same week does not rank again.
void rollTeamWeek(ServerContext &ctx)
{
    const qint64 week = weekOf(ctx.clock.now());
    const qint64 seen = ctx.db.value(0, "SELECT value FROM world_meta WHERE key='social_week'");
    if (seen == week)
        return;
    ctx.db.exec("INSERT OR REPLACE INTO world_meta(key, value) VALUES('social_week', ?)", QString::number(week));
    // On the first run no earlier week is on record, so the marker is stored and there is nothing
    // to rank.
    if (seen <= 0)
        return;
    // Once a week: the ended week's final ranks.
    Db::Transaction tx(ctx.db);
    // Teams without a win in the ended week are missing from the list below, so this reset is what
    // gives them 0.
    ctx.db.exec("UPDATE teams SET last_rank=0");
    // Ranks the week last seen, which need not be the one just before: if the timer stood still
    // from week 10 to week 13, week 10 is ranked. Equal sums get different ranks here, the lower
    // team id first.
    Query q = ctx.db.query("SELECT team_id FROM social_players WHERE team_id>0 AND week=? GROUP BY team_id "
                           "HAVING SUM(weekly_wins)>0 ORDER BY SUM(weekly_wins) DESC, team_id",
                           seen);
    std::vector<qint64> order;
    while (q.next())
        order.push_back(q.i64(0));
    // Releases the SELECT before the updates and the commit.
    q = Query();
    for (size_t i = 0; i < order.size(); ++i)
        ctx.db.exec("UPDATE teams SET last_rank=? WHERE id=?", qint64(i + 1), order[i]);
    tx.commit();
}

void registerTeamScripts(Router &router)
{
    router.add(QString::fromLatin1(proto::PlayerTeams), playerTeams);
    router.add(QString::fromLatin1(proto::SearchHaystack), searchHaystack);
}

} // namespace qms::social
