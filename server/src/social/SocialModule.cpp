/*
 * Creates the social tables through a stepwise migration, connects the social scripts to the
 * router, and holds the small database and text helpers those scripts share. Registration has to
 * come first, because the helpers and scripts work on the tables it creates. After that, requests
 * reach the registered scripts, while the world timer calls in for the simulated players and the
 * weekly team ranks. Per-player state sits in social_players, whose rows are made on demand; the
 * getters here read a missing row as zero.
 */
#include "social/SocialModule.h"

#include <QDateTime>

#include "Db.h"
#include "Router.h"
#include "ServerClock.h"
#include "ServerContext.h"
#include "platform/Log.h"
#include "protocol/SocialScripts.h"
#include "social/SocialCommon.h"

namespace qms {

namespace {

// Append new steps at the end; never edit a step that has shipped.
const std::vector<const char *> kSocialSteps = {
    R"sql(
CREATE TABLE social_players(
    player_id INTEGER PRIMARY KEY,
    golden_hay INTEGER NOT NULL DEFAULT 0,
    hardcore INTEGER NOT NULL DEFAULT 0,
    team_id INTEGER NOT NULL DEFAULT 0,
    week INTEGER NOT NULL DEFAULT 0,
    weekly_wins INTEGER NOT NULL DEFAULT 0,
    wins INTEGER NOT NULL DEFAULT 0,
    trainings INTEGER NOT NULL DEFAULT 0,
    breedings INTEGER NOT NULL DEFAULT 0,
    brushings INTEGER NOT NULL DEFAULT 0,
    chat_ms INTEGER NOT NULL DEFAULT 0,
    chat_burst INTEGER NOT NULL DEFAULT 0,
    sim INTEGER NOT NULL DEFAULT 0,
    CHECK (golden_hay >= 0)
);
CREATE INDEX social_team ON social_players(team_id);
CREATE INDEX social_hardcore ON social_players(hardcore) WHERE hardcore>0;
CREATE INDEX social_sim ON social_players(sim) WHERE sim>0;
CREATE TABLE chat_lines(
    id INTEGER PRIMARY KEY,
    room INTEGER NOT NULL,
    player_id INTEGER NOT NULL,
    name TEXT NOT NULL,
    body TEXT NOT NULL,
    time INTEGER NOT NULL
);
CREATE INDEX chat_room_time ON chat_lines(room, time);
CREATE TABLE chat_seen(
    room INTEGER NOT NULL,
    player_id INTEGER NOT NULL,
    seen INTEGER NOT NULL,
    PRIMARY KEY(room, player_id)
);
CREATE INDEX chat_seen_room ON chat_seen(room, seen);
CREATE TABLE friends(
    player_id INTEGER NOT NULL,
    friend_id INTEGER NOT NULL,
    since INTEGER NOT NULL,
    PRIMARY KEY(player_id, friend_id)
);
CREATE TABLE friend_requests(
    from_id INTEGER NOT NULL,
    to_id INTEGER NOT NULL,
    created INTEGER NOT NULL,
    PRIMARY KEY(from_id, to_id)
);
CREATE INDEX friend_requests_to ON friend_requests(to_id);
CREATE TABLE teams(
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL UNIQUE COLLATE NOCASE,
    tag TEXT NOT NULL,
    descr TEXT NOT NULL,
    tcol1 INTEGER NOT NULL,
    tcol2 INTEGER NOT NULL,
    leader_id INTEGER NOT NULL,
    created INTEGER NOT NULL,
    last_rank INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE team_invites(
    team_id INTEGER NOT NULL,
    player_id INTEGER NOT NULL,
    created INTEGER NOT NULL,
    PRIMARY KEY(team_id, player_id)
);
CREATE INDEX team_invites_player ON team_invites(player_id);
CREATE TABLE team_log(
    id INTEGER PRIMARY KEY,
    team_id INTEGER NOT NULL,
    player_id INTEGER NOT NULL,
    name TEXT NOT NULL,
    msg TEXT NOT NULL,
    time INTEGER NOT NULL
);
CREATE INDEX team_log_team ON team_log(team_id, id);
CREATE TABLE achievements(
    player_id INTEGER NOT NULL,
    code INTEGER NOT NULL,
    time INTEGER NOT NULL,
    announced INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY(player_id, code)
);
CREATE INDEX achievements_pending ON achievements(player_id) WHERE announced=0;
CREATE TABLE activity(
    id INTEGER PRIMARY KEY,
    player_id INTEGER NOT NULL,
    msg TEXT NOT NULL,
    time INTEGER NOT NULL
);
CREATE INDEX activity_player ON activity(player_id, id);
CREATE TABLE haystack_items(item_id INTEGER PRIMARY KEY, player_id INTEGER NOT NULL, found INTEGER NOT NULL);
CREATE TABLE ad_claims(player_id INTEGER NOT NULL, due INTEGER NOT NULL, PRIMARY KEY(player_id, due));
CREATE INDEX players_prize ON players(prize);
CREATE INDEX players_cups ON players(cups);
CREATE INDEX players_score ON players(wins*3+places*2+shows);
CREATE INDEX players_no_ad ON players(id) WHERE next_ad_reward=0;
CREATE INDEX horses_prize ON horses(prize);
CREATE INDEX horses_alive_prize ON horses(alive, prize);
CREATE INDEX horses_breeder ON horses(breeder_id);
CREATE INDEX horses_evo_prize ON horses(prize) WHERE breeding>=25;
CREATE INDEX horses_evo_owner ON horses(owner_id, prize) WHERE breeding>=25;
)sql",
};

} // namespace

namespace social {

// Compares the whole name, case included, so a name that differs only in case is not a chat
// script.
bool isChatScript(const QString &script)
{
    for (const char *s : qm::proto::social::kChatScripts)
        if (script == QLatin1String(s))
            return true;
    return false;
}

// Text must pass through here exactly once: "Tom & Jo" becomes "Tom &amp; Jo", and a second pass
// would show the entity itself to the reader.
QString escapeText(const QString &raw)
{
    QString out;
    out.reserve(raw.size() + 8);
    for (const QChar c : raw) {
        switch (c.unicode()) {
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '&': out += QLatin1String("&amp;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        case '\'': out += QLatin1String("&#39;"); break;
        case '\\': out += QLatin1String("&#92;"); break;
        default:
            // Control and format characters, such as line feeds and direction marks, become a
            // space, one for one. Surrogate halves belong to neither category, so emoji pass
            // through.
            if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
                out += u' ';
            else
                out += c;
        }
    }
    return out;
}

// The name must come in already escaped, as it goes straight into the markup. It is filled in
// last, so a %1 or %2 inside a name stays plain text.
QString userLink(qint64 playerId, const QString &escapedName)
{
    return QStringLiteral("<a href=\"event:ViewUser %1\">%2</a>").arg(playerId).arg(escapedName);
}

// Turns seconds into a running week number. Second 0 gives 259200 / 604800 = 0, and 345600, the
// first Monday, gives 604800 / 604800 = 1.
qint64 weekOf(qint64 t)
{
    // 1970-01-01 was a Thursday; shift so that weeks start on Mondays.
    return (t + 3 * 86400) / (7 * 86400);
}

// An UPDATE on a missing row changes nothing and reports no error, so writers call this first. An
// existing row is left as it is.
void ensurePlayer(Db &db, qint64 playerId)
{
    db.exec("INSERT OR IGNORE INTO social_players(player_id) VALUES(?)", playerId);
}

qint64 goldenHay(Db &db, qint64 playerId)
{
    return db.value(0, "SELECT golden_hay FROM social_players WHERE player_id=?", playerId);
}

// n may be negative: the balance stops at 0, which also satisfies the table's CHECK. With 30 in
// hand, -50 leaves 0, so a purchase that must be paid in full needs its own condition, as
// searchHaystack has.
void addGoldenHay(Db &db, qint64 playerId, qint64 n)
{
    ensurePlayer(db, playerId);
    db.exec("UPDATE social_players SET golden_hay=MAX(0, golden_hay+?) WHERE player_id=?", n, playerId);
}

bool isHardcore(Db &db, qint64 playerId)
{
    return db.value(0, "SELECT hardcore FROM social_players WHERE player_id=?", playerId) > 0;
}

// Looks for a's row that names b and does not try the pair the other way round, so the order of
// the arguments matters.
bool areFriends(Db &db, qint64 a, qint64 b)
{
    return db.value(0, "SELECT 1 FROM friends WHERE player_id=? AND friend_id=?", a, b) > 0;
}

// Stores the message as given, so callers escape names first. OFFSET 20 then finds the player's
// 21st newest entry, and that one and older ones go. With ids 1 to 21, id 1 is deleted; with 20 or
// fewer the subquery is NULL and nothing matches.
void addActivity(ServerContext &ctx, qint64 playerId, const QString &message)
{
    ctx.db.exec("INSERT INTO activity(player_id, msg, time) VALUES(?,?,?)", playerId, message, ctx.clock.now());
    // The profile shows the latest twenty.
    ctx.db.exec("DELETE FROM activity WHERE player_id=? AND id<=(SELECT id FROM activity WHERE player_id=? "
                "ORDER BY id DESC LIMIT 1 OFFSET 20)",
                playerId, playerId);
}

} // namespace social

// A failed migration is logged and does not stop the scripts from being registered.
void registerSocialModule(Router &router, ServerContext &ctx)
{
    if (!ctx.db.migrate(QStringLiteral("social"), kSocialSteps))
        qCWarning(lcServer) << "social tables could not be set up:" << ctx.db.lastError();
    social::registerChatScripts(router);
    social::registerFriendScripts(router);
    social::registerTeamScripts(router);
    social::registerRankingScripts(router);
    social::registerAchievementScripts(router);
    social::registerAdRewardScripts(router);
    // The callback keeps a reference to ctx, which must therefore live as long as the router can
    // call it.
    router.addGenericFields([&ctx](qint64 pid, Reply &out) { social::announceAchievements(ctx, pid, out); });
}

void seedSocialWorld(ServerContext &ctx)
{
    social::seedSimPlayers(ctx);
}

// Both parts run on each tick; rollTeamWeek returns early while the week is unchanged, so no
// schedule is kept here.
void tickSocialModule(ServerContext &ctx)
{
    social::tickSimPlayers(ctx);
    social::rollTeamWeek(ctx);
}

} // namespace qms
