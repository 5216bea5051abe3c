// Friends, friend requests, the player search and the player profile with its horse lists.
#include <algorithm>

#include "Db.h"
#include "Router.h"
#include "ServerClock.h"
#include "ServerContext.h"
#include "World.h"
#include "protocol/SocialScripts.h"
#include "social/SocialCommon.h"

namespace qms::social {

namespace {

namespace proto = qm::proto::social;

// hofFriends() lists up to the same number, written as a literal in its query, so change both
// together.
constexpr int kMaxFriends = 200;
constexpr int kEvoBreeding = 25; // horses of this pedigree rating and above count as Evo horses

// Whole minutes, rounded down: 150 seconds give 2. A time that was never set, or one that is not
// in the past, gives 0.
qint64 minutesSince(qint64 now, qint64 t)
{
    return t > 0 && t < now ? (now - t) / 60 : 0;
}

// The list format every friend answer shares, numbered from 1.
void writeList(ServerContext &ctx, Query &q, Reply &out)
{
    // The rows are read by position, so a query passed in must select id, username and last_active
    // in that order.
    const qint64 now = ctx.clock.now();
    int i = 0;
    while (q.next()) {
        // Incremented before use, so the first row becomes "fid1". An empty result writes no keys
        // at all.
        const std::string n = std::to_string(++i);
        out.set("fid" + n, q.i64(0));
        out.set("friend" + n, q.str(1));
        out.set("factive" + n, minutesSince(now, q.i64(2)));
    }
}

// The other player named by "u" (an existing account, not the caller); 0 after a refusal.
qint64 otherPlayer(Request &req, Reply &out)
{
    const auto u = req.id(QStringLiteral("u"));
    // Accounts with an empty username count as not found. The refusal is already written when 0
    // comes back, so callers just return.
    if (!u || *u == req.playerId
        || req.ctx.db.value(0, "SELECT 1 FROM players WHERE id=? AND username<>''", *u) <= 0) {
        out.refuse(QStringLiteral("That player could not be found."));
        return 0;
    }
    return *u;
}

// A friendship is two rows, one for each direction, so lists and counts need to look only at
// player_id. Both rows must be written and removed together.
void makeFriends(ServerContext &ctx, qint64 a, qint64 b)
{
    const qint64 now = ctx.clock.now();
    // An existing row is left as it is, with its earlier since time.
    ctx.db.exec("INSERT OR IGNORE INTO friends(player_id, friend_id, since) VALUES(?,?,?)", a, b, now);
    ctx.db.exec("INSERT OR IGNORE INTO friends(player_id, friend_id, since) VALUES(?,?,?)", b, a, now);
    // Clears requests in both directions, so neither player keeps an open request from someone who
    // is now a friend.
    ctx.db.exec("DELETE FROM friend_requests WHERE (from_id=? AND to_id=?) OR (from_id=? AND to_id=?)", a, b, b, a);
    // Names are escaped before they go into the link, and each player's activity line links to the
    // other.
    const QString an = escapeText(ctx.db.text("SELECT username FROM players WHERE id=?", a));
    const QString bn = escapeText(ctx.db.text("SELECT username FROM players WHERE id=?", b));
    addActivity(ctx, a, QStringLiteral("Became friends with %1").arg(userLink(b, bn)));
    addActivity(ctx, b, QStringLiteral("Became friends with %1").arg(userLink(a, an)));
}

void hofFriends(Request &req, Reply &out)
{
    Query q = req.ctx.db.query("SELECT p.id, p.username, p.last_active FROM friends f JOIN players p ON p.id=f.friend_id "
                               "WHERE f.player_id=? ORDER BY p.last_active DESC LIMIT 200",
                               req.playerId);
    writeList(req.ctx, q, out);
}

void fbFriends(Request &, Reply &)
{
    // No social network here: nobody to list.
}

void friendRequests(Request &req, Reply &out)
{
    // Requests from accounts with an empty username are left out, matching otherPlayer(), which
    // would refuse an answer to them.
    Query q = req.ctx.db.query("SELECT p.id, p.username, p.last_active FROM friend_requests r "
                               "JOIN players p ON p.id=r.from_id WHERE r.to_id=? AND p.username<>'' "
                               "ORDER BY r.created DESC LIMIT 100",
                               req.playerId);
    writeList(req.ctx, q, out);
}

void acceptRequest(Request &req, Reply &out)
{
    const qint64 other = otherPlayer(req, out);
    if (!other)
        return;
    // The stored request is the other player's consent; without it no friendship is made.
    if (req.ctx.db.value(0, "SELECT 1 FROM friend_requests WHERE from_id=? AND to_id=?", other, req.playerId) <= 0) {
        out.refuse(QStringLiteral("That friend request is no longer there."));
        return;
    }
    // Refused at 200 friends, but the request stays stored, so it can still be accepted after a
    // friend is removed.
    if (req.ctx.db.value(0, "SELECT COUNT(*) FROM friends WHERE player_id=?", req.playerId) >= kMaxFriends) {
        out.refuse(QStringLiteral("You already have %1 friends.").arg(kMaxFriends));
        return;
    }
    makeFriends(req.ctx, req.playerId, other);
    out.success();
}

void rejectRequest(Request &req, Reply &out)
{
    const qint64 other = otherPlayer(req, out);
    if (!other)
        return;
    // Removes only the request sent to the caller; one the caller sent to that player stays. A
    // request that is already gone still counts as success.
    req.ctx.db.exec("DELETE FROM friend_requests WHERE from_id=? AND to_id=?", other, req.playerId);
    out.success();
}

void searchFriends(Request &req, Reply &out)
{
    const QString un = req.param(QStringLiteral("un")).trimmed();
    // Text outside 3 to 40 characters gives an empty answer and no refusal. The length is taken
    // after trimming, so two letters with spaces around them are too short.
    if (un.size() < 3 || un.size() > 40)
        return;
    // instr keeps the text a plain substring: no wildcard in it means anything.
    Query q = req.ctx.db.query("SELECT id, username, last_active FROM players WHERE username<>'' AND id<>? "
                               "AND instr(lower(username), lower(?))>0 ORDER BY last_active DESC LIMIT 30",
                               req.playerId, un);
    writeList(req.ctx, q, out);
}

void friendUser(Request &req, Reply &out)
{
    ServerContext &ctx = req.ctx;
    const qint64 other = otherPlayer(req, out);
    if (!other)
        return;
    // Checked first, because makeFriends() would write the "Became friends" activity lines a
    // second time for an existing friendship.
    if (areFriends(ctx.db, req.playerId, other)) {
        out.notice(QStringLiteral("You are already friends."));
        out.success();
        return;
    }
    // Asking someone who already asked you makes you friends at once; so does asking a simulated
    // player, who has nobody to answer for it.
    if (ctx.db.value(0, "SELECT 1 FROM friend_requests WHERE from_id=? AND to_id=?", other, req.playerId) > 0
        || ctx.db.value(0, "SELECT sim FROM social_players WHERE player_id=?", other) > 0) {
        makeFriends(ctx, req.playerId, other);
        out.notice(QStringLiteral("You are now friends."));
        out.success();
        return;
    }
    // Asking again while a request is open gets the same friendly answer; an insert that conflicts
    // with the stored request is ignored.
    ctx.db.exec("INSERT OR IGNORE INTO friend_requests(from_id, to_id, created) VALUES(?,?,?)", req.playerId, other,
                ctx.clock.now());
    out.notice(QStringLiteral("Friend request sent."));
    out.success();
}

void unfriendUser(Request &req, Reply &out)
{
    const qint64 other = otherPlayer(req, out);
    if (!other)
        return;
    // Both directions go, or the other player would still list the caller as a friend.
    req.ctx.db.exec("DELETE FROM friends WHERE (player_id=? AND friend_id=?) OR (player_id=? AND friend_id=?)",
                    req.playerId, other, other, req.playerId);
    // Also withdraws the caller's own open request, so this works for someone who has not accepted
    // yet. A request from the other player is kept.
    req.ctx.db.exec("DELETE FROM friend_requests WHERE from_id=? AND to_id=?", req.playerId, other);
    out.success();
}

void getUser(Request &req, Reply &out)
{
    ServerContext &ctx = req.ctx;
    // A missing or zero "u" shows the caller's own profile.
    const qint64 u = req.integer(QStringLiteral("u"), 0).value_or(0);
    const qint64 id = u > 0 ? u : req.playerId;
    // The left joins keep the profile of a player who has no country, stable or social row.
    // Columns are read below by index, so a new one belongs at the end of the list; otherwise the
    // later indexes must shift with it.
    Query p = ctx.db.query(
        "SELECT p.username, p.cash, p.cash2, p.stable_size, p.brush_type, c.name, p.wagered, p.vip, p.races, p.wins, "
        "p.places, p.shows, p.cups, p.prize, p.last_active, COALESCE(sp.license_until, 0), p.team_admin, "
        "COALESCE(s.hardcore, 0), COALESCE(s.weekly_wins, 0), COALESCE(s.week, 0) "
        "FROM players p LEFT JOIN countries c ON c.id=p.country_id "
        "LEFT JOIN stable_players sp ON sp.player_id=p.id LEFT JOIN social_players s ON s.player_id=p.id "
        "WHERE p.id=? AND p.username<>''",
        id);
    if (!p.next()) {
        out.refuse(QStringLiteral("That player could not be found."));
        return;
    }
    const qint64 now = ctx.clock.now();
    out.set("uid", id);
    out.set("uname", p.str(0));
    out.set("ucash", p.i64(1));
    out.set("ucash2", p.i64(2));
    out.set("stablesize", p.i64(3));
    out.set("pic", avatarName(id, false));
    out.set("big_pic", avatarName(id, true));
    out.set("brushType", p.i64(4));
    out.set("ucountry", p.str(5));
    out.set("wagered", p.i64(6));
    // VIP has no end date in this world: a member counts a year ahead.
    out.set("vipend", p.i64(7) ? 365 : 0);
    out.set("uraces", p.i64(8));
    out.set("uwins", p.i64(9));
    out.set("uplaces", p.i64(10));
    out.set("ushows", p.i64(11));
    out.set("ucups", p.i64(12));
    out.set("uprizemoney", p.i64(13));
    out.set("uactive", minutesSince(now, p.i64(14)));
    // World seconds left on the licence, held at 0 once it has run out.
    out.set("ulicense", std::max<qint64>(0, p.i64(15) - now));
    // Always 0 on the caller's own profile.
    out.set("ufriend", id != req.playerId && areFriends(ctx.db, req.playerId, id) ? 1 : 0);
    out.set("uhardc", p.i64(17));
    out.set("tadmin", p.i64(16));
    // The stored count belongs to the stored week and is reset only when the next win is recorded,
    // so a count from an earlier week is shown as 0.
    out.set("utwins", p.i64(19) == weekOf(now) ? p.i64(18) : 0);
    const qint64 team = teamOf(ctx.db, id);
    // The row is finished with here, after the last p column was read; the statement is dropped
    // before further queries run.
    p = Query();
    out.set("uteamid", team);
    if (team > 0)
        writeTeam(ctx, out, "u", team);

    // The newest 20, oldest first: the client reverses the list to show the newest on top.
    Query a = ctx.db.query("SELECT msg, time FROM (SELECT id, msg, time FROM activity WHERE player_id=? "
                           "ORDER BY id DESC LIMIT 20) ORDER BY id", id);
    // The time is appended after a space, so it is the part behind the last space of the message.
    for (int i = 0; a.next(); ++i)
        out.set("a" + std::to_string(i) + "message", a.str(0) + u' ' + QString::number(a.i64(1)));
    a = Query();

    out.set("horses", "1");
    // The column list expects the aliases h for the horse and o for its owner, so the joins must
    // keep those names. The left join keeps a horse whose owner has no player row.
    const std::string sql = std::string("SELECT ") + world::kHorseColumns
                            + " FROM horses h LEFT JOIN players o ON o.id=h.owner_id"
                              " WHERE h.owner_id=? AND h.alive=1 ORDER BY h.id LIMIT 60";
    Query h = ctx.db.query(sql.c_str(), id);
    // Numbered from 0 here, unlike the friend lists, which start at 1. The caller's id is passed
    // and not the profile's, since the caller is the one viewing.
    for (int n = 0; h.next(); ++n)
        world::writeHorse(out.json, "h" + std::to_string(n), h, req.playerId, now);
}

// Horses that were the player's once: bred by them and now elsewhere, or their own that are gone.
void pastHorses(Request &req, Reply &out, bool evo)
{
    ServerContext &ctx = req.ctx;
    // Without a usable "u" the caller's own past horses are listed.
    const qint64 id = req.id(QStringLiteral("u")).value_or(req.playerId);
    // The numbered parameters let one bound id serve all three places: ?1 is the player and ?2 the
    // lowest pedigree rating. Horses with the most prize money come first, and the id settles
    // ties.
    const std::string sql = std::string("SELECT ") + world::kHorseColumns
                            + " FROM horses h LEFT JOIN players o ON o.id=h.owner_id"
                              " WHERE ((h.breeder_id=?1 AND h.owner_id<>?1) OR (h.owner_id=?1 AND h.alive<>1))"
                              " AND h.breeding>=?2 ORDER BY h.prize DESC, h.id LIMIT 50";
    // The plain list uses a minimum of 0 and the Evo list 25, so a horse rated 30 appears in both
    // and one rated 24 only in the plain list.
    Query h = ctx.db.query(sql.c_str(), id, evo ? kEvoBreeding : 0);
    const qint64 now = ctx.clock.now();
    for (int n = 0; h.next(); ++n)
        world::writeHorse(out.json, "h" + std::to_string(n), h, req.playerId, now);
}

void getPastHorses(Request &req, Reply &out) { pastHorses(req, out, false); }
void getPastHorsesEvo(Request &req, Reply &out) { pastHorses(req, out, true); }

} // namespace

void registerFriendScripts(Router &router)
{
    router.add(QString::fromLatin1(proto::GetHofFriends), hofFriends);
    router.add(QString::fromLatin1(proto::GetFbFriends), fbFriends);
    router.add(QString::fromLatin1(proto::GetFriendRequests), friendRequests);
    router.add(QString::fromLatin1(proto::AcceptFriendRequest), acceptRequest);
    router.add(QString::fromLatin1(proto::RejectFriendRequest), rejectRequest);
    router.add(QString::fromLatin1(proto::SearchFriends), searchFriends);
    router.add(QString::fromLatin1(proto::FriendUser), friendUser);
    router.add(QString::fromLatin1(proto::UnfriendUser), unfriendUser);
    router.add(QString::fromLatin1(proto::GetUser), getUser);
    router.add(QString::fromLatin1(proto::GetPastHorses), getPastHorses);
    router.add(QString::fromLatin1(proto::GetPastHorsesEvo), getPastHorsesEvo);
}

} // namespace qms::social
