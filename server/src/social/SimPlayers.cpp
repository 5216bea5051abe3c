// A few simulated players so that an offline world has a social life: they sit in countries,
// chat now and then, own horses worth visiting, ask the demo player to be friends and run a team.
#include <algorithm>
#include <array>
#include <vector>

#include "Db.h"
#include "Rng.h"
#include "ServerClock.h"
#include "ServerContext.h"
#include "World.h"
#include "platform/Random.h"
#include "social/SocialCommon.h"

namespace qms::social {

namespace {

// One simulated account to create. Its position in kSims matters as well as its fields.
struct Sim
{
    const char *name;
    bool demoCountry; // shares the demo player's country; otherwise sits in the next one
    bool hardcore;
};

// seedSimPlayers picks its roles by index: entry 0 leads the team, 0, 1 and 3 belong to it, and 0
// and 1 ask the demo player for friendship. Reordering the list hands those roles to others.
constexpr Sim kSims[] = {
    {"MarigoldStables", true, false}, {"FetlockFiona", true, true},   {"OatsAndOrbits", true, false},
    {"GallopingGus", false, false},   {"HaybaleHenrik", false, true}, {"CantercrestLou", false, false},
};

// Our own lines; {h} is replaced with one of the speaker's horses.
constexpr const char *kLines[] = {
    "Morning all! Who is racing in the next one?",
    "{h} finally won a race today, so proud of her!",
    "Anyone know if a heavy track suits a stayer?",
    "Just brushed a friend's horse and found some Dizaza Zov.",
    "Our team needs two more wins this week, come on!",
    "Tip: feed before you train, it really helps.",
    "{h} is looking sharp after the new shoes.",
    "That photo finish was far too close.",
    "Does anyone breed from the older mares?",
    "Good luck everyone, see you at the finish line.",
    "Visit my stables if you want a horse to brush!",
    "The odds on the favourite are tiny today.",
};

constexpr qint64 kMinGap = 40, kMaxGap = 140; // world seconds between two simulated lines

// A missing key reads as 0, which the callers take to mean "not seeded" or "nothing scheduled".
qint64 metaValue(Db &db, const char *key)
{
    return db.value(0, "SELECT value FROM world_meta WHERE key=?", QString::fromLatin1(key));
}

void setMeta(Db &db, const char *key, qint64 v)
{
    db.exec("INSERT OR REPLACE INTO world_meta(key, value) VALUES(?,?)", QString::fromLatin1(key), QString::number(v));
}

} // namespace

// Runs once per world. The players, their horses, friendships and team are written in one
// transaction together with the flag that prevents a second run, so the flag is not committed
// ahead of the rows it stands for.
void seedSimPlayers(ServerContext &ctx)
{
    Db &db = ctx.db;
    if (metaValue(db, "social_sims_seeded") > 0)
        return;
    // Without a demo player both demo and home are 0.
    const qint64 demo = db.value(0, "SELECT id FROM players WHERE username='demo'");
    const qint64 home = db.value(0, "SELECT country_id FROM players WHERE id=?", demo);
    // The lowest country id other than home; when there is no other country, everyone sits in
    // home.
    const qint64 other = db.value(home, "SELECT id FROM countries WHERE id<>? ORDER BY id LIMIT 1", home);
    // A random source of their own, so that seeding them leaves the world's sequence as it was.
    Rng rng(0x51a7u);
    // A copy of the context that differs only in its random source, needed because makeHorse takes
    // a whole context. The initialiser is positional, so it must follow the order of the struct's
    // fields.
    ServerContext local{ctx.db, ctx.clock, rng, ctx.router, ctx.timeScale, ctx.dataDir, ctx.passwordIterations};
    const qint64 now = ctx.clock.now();
    Db::Transaction tx(db);
    std::vector<qint64> ids;
    for (const Sim &s : kSims) {
        const qint64 country = s.demoCountry ? home : other;
        // When the insert adds no row, the name is skipped entirely: an account that already
        // exists gets no horses, social row or chat presence from here. It also leaves ids shorter
        // than kSims, which the check after the loop relies on.
        if (db.exec("INSERT OR IGNORE INTO players(username, cash, country_id, newbie, created, last_active, races, wins, "
                    "places, shows, prize) VALUES(?,?,?,0,?,?,?,?,?,?,?)",
                    QString::fromLatin1(s.name), qint64(rng.range(20000, 400000)), country, now, now,
                    qint64(rng.range(40, 400)), qint64(rng.range(5, 60)), qint64(rng.range(5, 60)),
                    qint64(rng.range(5, 60)), qint64(rng.range(50000, 3000000)))
            != 1)
            continue;
        const qint64 id = db.value(0, "SELECT id FROM players WHERE username=?", QString::fromLatin1(s.name));
        ids.push_back(id);
        // The 1 written to sim is what tickSimPlayers later selects these players by.
        db.exec("INSERT OR IGNORE INTO social_players(player_id, hardcore, sim, golden_hay) VALUES(?,?,1,?)", id,
                s.hardcore ? 1 : 0, qint64(rng.range(0, 80)));
        // The horses' breeding is drawn from the band of the country's creq, with 4 as the
        // fallback when the country has no row.
        const int creq = int(db.value(4, "SELECT creq FROM countries WHERE id=?", country));
        const world::Band band = world::bandFor(creq);
        for (int n = 0; n < 3; ++n) {
            world::NewHorse h;
            h.owner = id;
            h.breeding = rng.range(band.lo, band.hi);
            world::makeHorse(local, h);
        }
        db.exec("INSERT OR IGNORE INTO chat_seen(room, player_id, seen) VALUES(?,?,?)", country, id, now);
    }
    // The indices below line up with kSims only if all the players were created, so a partial
    // seeding gets no friendships, requests or team.
    if (ids.size() == std::size(kSims)) {
        // Friends among themselves; two of them would like to befriend the demo player.
        for (size_t i = 0; i + 1 < ids.size(); ++i) {
            // Friendship is stored as two rows, one per direction, because the friends list is
            // read by player_id alone. The players form a chain, 0 with 1, 1 with 2 and so on, so
            // six of them give five pairs and ten rows.
            db.exec("INSERT OR IGNORE INTO friends(player_id, friend_id, since) VALUES(?,?,?)", ids[i], ids[i + 1], now);
            db.exec("INSERT OR IGNORE INTO friends(player_id, friend_id, since) VALUES(?,?,?)", ids[i + 1], ids[i], now);
        }
        if (demo > 0) {
            db.exec("INSERT OR IGNORE INTO friend_requests(from_id, to_id, created) VALUES(?,?,?)", ids[0], demo, now);
            db.exec("INSERT OR IGNORE INTO friend_requests(from_id, to_id, created) VALUES(?,?,?)", ids[1], demo, now);
        }
        // A racing team led by the first, with two members.
        db.exec("INSERT OR IGNORE INTO teams(name, tag, descr, tcol1, tcol2, leader_id, created) VALUES(?,?,?,?,?,?,?)",
                QStringLiteral("Silver Spurs"), QStringLiteral("SPUR"),
                QStringLiteral("Friendly racers who never miss a Sunday cup."), qint64(0xFFFFFFFFu),
                qint64(0xFF3A6EA5u), ids[0], now);
        const qint64 team = db.value(0, "SELECT id FROM teams WHERE name='Silver Spurs'");
        // The leader needs both this field and the team_id set in the loop below, which is why
        // index 0 appears there too.
        db.exec("UPDATE players SET team_admin=? WHERE id=?", team, ids[0]);
        for (const size_t i : {size_t(0), size_t(1), size_t(3)})
            db.exec("UPDATE social_players SET team_id=? WHERE player_id=?", team, ids[i]);
        db.exec("INSERT INTO team_log(team_id, player_id, name, msg, time) VALUES(?,?,?,?,?)", team, ids[0],
                QString::fromLatin1(kSims[0].name), QStringLiteral("Welcome to the Silver Spurs!"), now);
    }
    // Set even when some names were skipped, so seeding is not tried again on the next start.
    setMeta(db, "social_sims_seeded", 1);
    // Also switches the ticking on, since tickSimPlayers does nothing while this value is 0. The
    // first line is due after the shortest gap.
    setMeta(db, "social_sim_next", now + qint64(ctx.scaled(double(kMinGap))));
    tx.commit();
}

// Posts at most one chat line per call, and only once the stored due time has passed, so it can be
// called as often as the timer likes. It then marks the simulated players as active and stores the
// next due time.
void tickSimPlayers(ServerContext &ctx)
{
    Db &db = ctx.db;
    const qint64 now = ctx.clock.now();
    const qint64 next = metaValue(db, "social_sim_next");
    if (next <= 0 || now < next)
        return;
    // Choices from the due time: the same world replays the same lines.
    qm::MT19937 mt{uint32_t(next)};
    Db::Transaction tx(db);
    // The fixed order matters: the speaker is chosen by index, so the same random number must find
    // the same player.
    Query q = db.query("SELECT s.player_id, p.username, p.country_id FROM social_players s JOIN players p ON "
                       "p.id=s.player_id WHERE s.sim>0 ORDER BY s.player_id");
    struct Row
    {
        qint64 id;
        QString name;
        qint64 country;
    };
    // The rows are copied out first so that the query can be released before the updates below
    // touch the same tables.
    std::vector<Row> sims;
    while (q.next())
        sims.push_back({q.i64(0), q.str(1), q.i64(2)});
    q = Query();
    if (!sims.empty()) {
        // The speaker, the line and the gap are drawn in this order from one generator. Adding or
        // moving a draw changes everything replayed after it.
        const Row &s = sims[size_t(mt.MT_rand(0, int(sims.size()) - 1))];
        QString line = QString::fromLatin1(kLines[mt.MT_rand(0, int(std::size(kLines)) - 1)]);
        if (line.contains(QLatin1String("{h}"))) {
            // The living horse with the lowest id; a player without one says, for example, "My
            // horse is looking sharp after the new shoes."
            const QString horse = db.text("SELECT name FROM horses WHERE owner_id=? AND alive=1 ORDER BY id LIMIT 1", s.id);
            line.replace(QLatin1String("{h}"), horse.isEmpty() ? QStringLiteral("My horse") : horse);
        }
        // A player without a country has no chat room to speak in. The line is escaped here
        // because postLine expects a body that already is.
        if (s.country > 0)
            postLine(ctx, s.country, s.id, s.name, escapeText(line));
        // Everyone is refreshed, not just the speaker, so the silent ones stay present in their
        // rooms too.
        for (const Row &r : sims) {
            db.exec("UPDATE players SET last_active=? WHERE id=?", now, r.id);
            if (r.country > 0)
                db.exec("INSERT OR REPLACE INTO chat_seen(room, player_id, seen) VALUES(?,?,?)", r.country, r.id, now);
        }
    }
    const qint64 gap = mt.MT_rand(int(kMinGap), int(kMaxGap));
    // Counted from now and not from the missed due time, so a long pause is followed by one line,
    // not a burst. The minimum of 1 keeps the due time in the future when scaling cuts the gap to
    // 0.
    setMeta(db, "social_sim_next", now + std::max<qint64>(1, qint64(ctx.scaled(double(gap)))));
    // Players who never had an advert reward due get their first one now.
    db.exec("UPDATE players SET next_ad_reward=? WHERE next_ad_reward=0 AND username<>''", now);
    tx.commit();
}

} // namespace qms::social
