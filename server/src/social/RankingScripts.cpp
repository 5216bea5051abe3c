// The rankings board: every list a LIMIT over an index, so a world of many thousand players
// answers in a few milliseconds.
#include "Db.h"
#include "Router.h"
#include "ServerClock.h"
#include "ServerContext.h"
#include "protocol/SocialScripts.h"
#include "social/SocialCommon.h"

namespace qms::social {

namespace {

namespace proto = qm::proto::social;

// Bound as the LIMIT of each query below, so a list has at most 20 entries and may have fewer.
constexpr int kRows = 20;
// Evo horses have a pedigree rating of 25 or more; the queries spell it out so that the
// partial index on those horses serves them.

QString plain(qint64 v)
{
    // Commas go in from the right, so an insertion never shifts a position still to be visited.
    // For 1234567 the loop inserts at 4 and then at 1, giving "1,234,567"; the test i > 0 keeps
    // "123" free of a leading comma.
    QString digits = QString::number(v < 0 ? -v : v);
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, u',');
    return v < 0 ? u'-' + digits : digits;
}

QString dollars(qint64 v)
{
    return u'$' + plain(v);
}

// "<a href="event:ViewUser 5">name</a> - score<br>..." as the board's text lists read it.
QString linkList(Query &q, const char *verb, bool money)
{
    // Expects the columns id, name and value in that order and reads the query to its end. A query
    // without rows gives an empty text.
    QString text;
    while (q.next()) {
        if (!text.isEmpty())
            text += QLatin1String("<br>");
        // The name and the score are filled in by one arg call, so a player name containing "%4"
        // is not mistaken for the score's placeholder.
        text += QStringLiteral("<a href=\"event:%1 %2\">%3</a> - %4")
                    .arg(QLatin1String(verb))
                    .arg(q.i64(0))
                    .arg(escapeText(q.str(1)), money ? dollars(q.i64(2)) : plain(q.i64(2)) + QLatin1String(" wins"));
    }
    return text;
}

// Writes four keys per row, each a prefix followed by the row number: with the prefixes of the
// first hall of fame list, row 1 sets hofsr1, hofssc1, hofsu1 and hofsuid1. The columns must be
// id, name and value, as for linkList. No keys are written past the last row.
void numbered(Reply &out, Query &q, const char *rank, const char *score, const char *name, const char *id,
              bool money = false)
{
    // The rank is simply the position in the result, so players with equal scores still get
    // consecutive ranks.
    for (int i = 1; q.next(); ++i) {
        const std::string n = std::to_string(i);
        out.set(rank + n, i);
        out.set(score + n, money ? dollars(q.i64(2)) : plain(q.i64(2)));
        out.set(name + n, escapeText(q.str(1)));
        out.set(id + n, q.i64(0));
    }
}

// Fills four text lists through linkList. Each query has its own block, so it is destroyed before
// the next one is opened.
void getStats(Request &req, Reply &out)
{
    Db &db = req.ctx.db;
    {
        Query q = db.query("SELECT id, username, prize FROM players WHERE username<>'' ORDER BY prize DESC LIMIT ?", kRows);
        out.set("tp", linkList(q, "ViewUser", true));
    }
    {
        // The numbered parameter ?1 serves both places with one bound value. Matching the player's
        // own id as well puts them among their friends, and leaves a player without friends a list
        // of one.
        Query q = db.query("SELECT p.id, p.username, p.prize FROM players p WHERE p.id=?1 OR p.id IN "
                           "(SELECT friend_id FROM friends WHERE player_id=?1) ORDER BY p.prize DESC LIMIT ?2",
                           req.playerId, kRows);
        out.set("tfb", linkList(q, "ViewUser", true));
    }
    {
        Query q = db.query("SELECT id, name, prize FROM horses WHERE alive=1 ORDER BY prize DESC LIMIT ?", kRows);
        out.set("th", linkList(q, "ViewHorse", true));
    }
    {
        // The same list without the alive condition, so dead horses keep their place here.
        Query q = db.query("SELECT id, name, prize FROM horses ORDER BY prize DESC LIMIT ?", kRows);
        out.set("that", linkList(q, "ViewHorse", true));
    }
}

// Fills three lists through numbered. Each score is worked out in SQL, because the sorting and the
// limit depend on it.
void getHofScores(Request &req, Reply &out)
{
    Db &db = req.ctx.db;
    {
        // Score: three for a win, two for a second place, one for a third.
        Query q = db.query("SELECT id, username, wins*3+places*2+shows FROM players WHERE username<>'' "
                           "ORDER BY wins*3+places*2+shows DESC LIMIT ?",
                           kRows);
        // A player with 10 wins, 4 second places and 3 thirds scores 30 + 8 + 3 = 41.
        numbered(out, q, "hofsr", "hofssc", "hofsu", "hofsuid");
    }
    {
        // Race of Champions: cup wins.
        Query q = db.query("SELECT id, username, cups FROM players WHERE username<>'' AND cups>0 "
                           "ORDER BY cups DESC LIMIT ?",
                           kRows);
        numbered(out, q, "hofrcr", "hofrcsc", "hofrcu", "hofrcuid");
    }
    {
        // Starts from the social rows, so a player without one cannot appear. ORDER BY 3 sorts by
        // the third selected column, the score.
        Query q = db.query("SELECT p.id, p.username, p.wins*3+p.places*2+p.shows FROM social_players s "
                           "JOIN players p ON p.id=s.player_id WHERE s.hardcore>0 AND p.username<>'' "
                           "ORDER BY 3 DESC LIMIT ?",
                           kRows);
        numbered(out, q, "hofhr", "hofhsc", "hofhu", "hofhuid");
    }
}

// Fills three prize lists through numbered and then the weekly team list, which has its own loop.
void getExtStats(Request &req, Reply &out)
{
    Db &db = req.ctx.db;
    {
        Query q = db.query("SELECT id, name, prize FROM horses WHERE alive=1 AND breeding>=25 ORDER BY prize DESC LIMIT ?",
                           kRows);
        numbered(out, q, "evoc", "evovp", "evocn", "evocid", true);
    }
    {
        // Leaves out the alive condition of the list above, so dead horses count as well.
        Query q = db.query("SELECT id, name, prize FROM horses WHERE breeding>=25 ORDER BY prize DESC LIMIT ?",
                           kRows);
        numbered(out, q, "evoac", "evoavp", "evoacn", "evoacid", true);
    }
    {
        // Evo players: most prize money won by their Evo horses.
        Query q = db.query("SELECT p.id, p.username, e.s FROM (SELECT owner_id, SUM(prize) AS s FROM horses "
                           "WHERE breeding>=25 AND owner_id>0 GROUP BY owner_id) e JOIN players p ON p.id=e.owner_id "
                           "WHERE e.s>0 AND p.username<>'' ORDER BY e.s DESC LIMIT ?",
                           kRows);
        // The inner query adds up the prizes per owner, dead horses included, before names are
        // joined. The sum follows owner_id, so a horse's whole prize total counts for whoever owns
        // it now.
        numbered(out, q, "evop", "evopch", "evopnm", "evopid", true);
    }
    {
        // A player's weekly_wins counts only when its row carries the current week number, so a
        // total left from an earlier week is ignored without having to be reset first. Teams
        // without wins drop out, and the team id settles ties so that the order is stable.
        const qint64 week = weekOf(req.ctx.clock.now());
        Query q = db.query("SELECT t.id, t.name, SUM(s.weekly_wins) AS w FROM social_players s JOIN teams t "
                           "ON t.id=s.team_id WHERE s.team_id>0 AND s.week=? GROUP BY t.id HAVING w>0 "
                           "ORDER BY w DESC, t.id LIMIT ?",
                           week, kRows);
        // Unlike numbered, this sends the score as a bare number, without thousands commas.
        for (int i = 1; q.next(); ++i) {
            const std::string n = std::to_string(i);
            out.set("team" + n, i);
            out.set("teamww" + n, q.i64(2));
            out.set("teamnm" + n, q.str(1));
            out.set("teamid" + n, q.i64(0));
        }
    }
}

} // namespace

// The handlers are local to this file, so these entries are the way requests reach them.
void registerRankingScripts(Router &router)
{
    router.add(QString::fromLatin1(proto::GetStats), getStats);
    router.add(QString::fromLatin1(proto::GetHofScores), getHofScores);
    router.add(QString::fromLatin1(proto::GetExtStats), getExtStats);
}

} // namespace qms::social
