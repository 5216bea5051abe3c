// The chat server: one room per country, lines escaped on the way in, a per-player rate limit,
// and the list of players seen in the country lately.
#include <algorithm>

#include <QRegularExpression>

#include "Db.h"
#include "Router.h"
#include "ServerClock.h"
#include "ServerContext.h"
#include "protocol/SocialScripts.h"
#include "social/SocialCommon.h"

namespace qms::social {

namespace {

namespace proto = qm::proto::social;

constexpr int kMaxChars = 60;         // the client's input limit
constexpr qint64 kMinGapMs = 3000;    // one line per three seconds
constexpr int kBurstLines = 8;        // and at most eight a minute
constexpr qint64 kBurstWindowMs = 60000;
constexpr qint64 kSeenWindow = 900;   // "in the country": seen in the last 15 minutes
constexpr int kFirstFetchLines = 40;
constexpr qint64 kFirstFetchAge = 86400;

// Chat error numbers the client tells apart: 100 is silent, others show "errorMsg".
enum ChatError { Silent = 100, TooLong = 102, TooFast = 103, NotAllowed = 104, Empty = 105 };

void chatError(Reply &out, int code, const QString &msg = {})
{
    out.json.set("error", qm::Json::number(code));
    if (!msg.isEmpty())
        out.set("errorMsg", msg);
}

// "tarrow5" names country 5's room; the room of a "sendChat" comes as "room" + "roomId".
qint64 roomOf(const QString &room, const QString &roomId)
{
    static const QRegularExpression tail(QStringLiteral("^[A-Za-z]*([0-9]{1,9})$"));
    const auto m = tail.match(roomId.isEmpty() ? room : room + roomId);
    return m.hasMatch() ? m.captured(1).toLongLong() : 0;
}

// The caller's room, or 0 (and a silent error) when the room is not the caller's country.
qint64 callerRoom(Request &req, Reply &out)
{
    const qint64 room = roomOf(req.param(QStringLiteral("room")), req.param(QStringLiteral("roomId")));
    const qint64 country = req.ctx.db.value(0, "SELECT country_id FROM players WHERE id=?", req.playerId);
    if (room <= 0 || room != country) {
        chatError(out, Silent);
        return 0;
    }
    return room;
}

void markSeen(ServerContext &ctx, qint64 room, qint64 playerId)
{
    const qint64 now = ctx.clock.now();
    // A poll every 7 seconds needs no write each time.
    ctx.db.exec("INSERT INTO chat_seen(room, player_id, seen) VALUES(?,?,?) "
                "ON CONFLICT(room, player_id) DO UPDATE SET seen=excluded.seen WHERE seen<excluded.seen-30",
                room, playerId, now);
}

void writeUsers(ServerContext &ctx, qint64 room, qint64 viewer, Reply &out)
{
    qm::Json list = qm::Json::array();
    Query q = ctx.db.query(
        "SELECT p.id, p.username, p.cash, p.prize, p.agerest, COALESCE(s.hardcore, 0), "
        "EXISTS(SELECT 1 FROM friends f WHERE f.player_id=? AND f.friend_id=p.id) "
        "FROM chat_seen c JOIN players p ON p.id=c.player_id LEFT JOIN social_players s ON s.player_id=p.id "
        "WHERE c.room=? AND c.seen>=? AND p.country_id=? ORDER BY c.seen DESC LIMIT 100",
        viewer, room, ctx.clock.now() - kSeenWindow, room);
    while (q.next()) {
        qm::Json row = qm::Json::array();
        row.push(qm::Json(QString::number(q.i64(0))));
        row.push(qm::Json(escapeText(q.str(1))));
        row.push(qm::Json(avatarName(q.i64(0), false)));
        row.push(qm::Json(QString::number(q.i64(2))));
        row.push(qm::Json(QString::number(q.i64(3))));
        row.push(qm::Json(QString::number(q.i64(4))));
        row.push(qm::Json(q.i64(5) > 0 ? "1" : "0"));
        row.push(qm::Json(q.i64(6) ? "1" : "0"));
        list.push(std::move(row));
    }
    out.set("users", QString::fromUtf8(list.toBytes()));
}

void writeLines(ServerContext &ctx, qint64 room, const QString &from, Reply &out)
{
    qm::Json chat = qm::Json::array();
    bool ok = false;
    const qint64 after = from.toLongLong(&ok);
    Query q = ok ? ctx.db.query("SELECT player_id, name, time, body FROM chat_lines WHERE room=? AND time>? "
                                "ORDER BY time LIMIT 60",
                                room, after)
                 : ctx.db.query("SELECT player_id, name, time, body FROM (SELECT player_id, name, time, body FROM "
                                "chat_lines WHERE room=? AND time>? ORDER BY time DESC LIMIT ?) ORDER BY time",
                                room, ctx.clock.now() - kFirstFetchAge, kFirstFetchLines);
    while (q.next()) {
        qm::Json line = qm::Json::object();
        line.add("id", qm::Json(QString::number(q.i64(0))));
        line.add("name", qm::Json(q.str(1)));
        line.add("time", qm::Json(QString::number(q.i64(2))));
        line.add("body", qm::Json(q.str(3)));
        chat.push(std::move(line));
    }
    out.json.set("chat", std::move(chat));
}

void getChat(Request &req, Reply &out)
{
    const qint64 room = callerRoom(req, out);
    if (room <= 0)
        return;
    markSeen(req.ctx, room, req.playerId);
    writeUsers(req.ctx, room, req.playerId, out);
    if (req.ctx.db.value(0, "SELECT agerest FROM players WHERE id=?", req.playerId) != 1)
        writeLines(req.ctx, room, req.param(QStringLiteral("from")), out);
    out.success();
}

void getUserList(Request &req, Reply &out)
{
    const qint64 room = callerRoom(req, out);
    if (room <= 0)
        return;
    markSeen(req.ctx, room, req.playerId);
    writeUsers(req.ctx, room, req.playerId, out);
    out.success();
}

void sendChat(Request &req, Reply &out)
{
    ServerContext &ctx = req.ctx;
    const qint64 room = callerRoom(req, out);
    if (room <= 0)
        return;
    Query p = ctx.db.query("SELECT username, agerest FROM players WHERE id=?", req.playerId);
    if (!p.next() || p.i64(1) == 1) {
        chatError(out, NotAllowed, QStringLiteral("Chat is not available on this account."));
        return;
    }
    const QString name = p.str(0);
    const QString text = req.param(QStringLiteral("message")).simplified();
    if (text.isEmpty()) {
        chatError(out, Empty, QStringLiteral("Type a message first."));
        return;
    }
    if (text.size() > kMaxChars) {
        chatError(out, TooLong, QStringLiteral("Chat messages can be at most %1 characters long.").arg(kMaxChars));
        return;
    }
    ensurePlayer(ctx.db, req.playerId);
    const qint64 nowMs = ctx.clock.nowMs();
    Query r = ctx.db.query("SELECT chat_ms, chat_burst FROM social_players WHERE player_id=?", req.playerId);
    qint64 lastMs = 0, burst = 0;
    if (r.next()) {
        lastMs = r.i64(0);
        burst = r.i64(1);
    }
    // chat_ms is the last line's time; chat_burst holds the minute window's start (seconds, high
    // bits) and the lines sent in it (low 8 bits).
    if (lastMs > 0 && nowMs - lastMs < kMinGapMs) {
        chatError(out, TooFast, QStringLiteral("You are sending messages too quickly. Please wait a few seconds."));
        return;
    }
    const qint64 windowStart = burst >> 8;
    int inWindow = int(burst & 0xff);
    qint64 start = windowStart;
    if (nowMs - windowStart * 1000 >= kBurstWindowMs) {
        start = nowMs / 1000;
        inWindow = 0;
    }
    if (inWindow >= kBurstLines) {
        chatError(out, TooFast, QStringLiteral("You are sending messages too quickly. Please wait a minute."));
        return;
    }
    ctx.db.exec("UPDATE social_players SET chat_ms=?, chat_burst=? WHERE player_id=?", nowMs,
                (start << 8) | qint64(inWindow + 1), req.playerId);

    postLine(ctx, room, req.playerId, name, escapeText(text));
    markSeen(ctx, room, req.playerId);
    if (req.param(QStringLiteral("getChat")) == QLatin1String("1")) {
        writeUsers(ctx, room, req.playerId, out);
        writeLines(ctx, room, req.param(QStringLiteral("from")), out);
    }
    out.success();
}

} // namespace

void postLine(ServerContext &ctx, qint64 room, qint64 playerId, const QString &name, const QString &escapedBody)
{
    // Times are the "from" cursor, so each line of a room gets a later second than the one before.
    const qint64 last = ctx.db.value(0, "SELECT MAX(time) FROM chat_lines WHERE room=?", room);
    const qint64 time = std::max(ctx.clock.now(), last + 1);
    ctx.db.exec("INSERT INTO chat_lines(room, player_id, name, body, time) VALUES(?,?,?,?,?)", room, playerId,
                escapeText(name), escapedBody, time);
    // Rooms keep a day of lines.
    ctx.db.exec("DELETE FROM chat_lines WHERE room=? AND time<?", room, time - 86400);
}

void registerChatScripts(Router &router)
{
    router.add(QString::fromLatin1(proto::GetChatExt), getChat);
    router.add(QString::fromLatin1(proto::GetUserList), getUserList);
    router.add(QString::fromLatin1(proto::SendChat), sendChat);
}

} // namespace qms::social
