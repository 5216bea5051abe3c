// Sign-in, sign-up, password reset, the player's details and the fields every answer carries.
#include <algorithm>
#include <memory>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>

#include "Db.h"
#include "Modules.h"
#include "Router.h"
#include "Secrets.h"
#include "Throttle.h"
#include "ServerClock.h"
#include "ServerContext.h"
#include "World.h"
#include "platform/Log.h"
#include "protocol/AccountsScripts.h"
#include "protocol/PlayerKeys.h"

namespace qms {

namespace {

// In seconds, the unit of clock.now(): 2,592,000 for 30 days. Sign-in, the request check, the
// housekeeping and the session end given to the router all use this one value, so they agree on
// when a session is over.
constexpr qint64 kSessionSeconds = 30 * 24 * 3600;
constexpr qint64 kResetSeconds = 24 * 3600;
constexpr qint64 kDeletionSeconds = 14 * 24 * 3600;
constexpr qint64 kStartCash = 25000;

// Other players see user names (airport, stables, results), so a new account gets a made-up one
// rather than its e-mail address.
QString newUsername(ServerContext &ctx)
{
    // Both lists must keep 16 entries, because the draws below use bounded(16): a shorter list
    // would be read past its end.
    static const char *const first[] = {"Swift", "Bright", "Lucky", "Bold", "Quiet", "Merry", "Misty", "Golden",
                                        "Silver", "Wild", "Gentle", "Brave", "Copper", "Sunny", "Stormy", "Nimble"};
    static const char *const second[] = {"Rider", "Trainer", "Groom", "Jockey", "Breeder", "Farrier", "Stable", "Saddle",
                                         "Meadow", "Paddock", "Gallop", "Canter", "Hoof", "Mane", "Filly", "Colt"};
    auto *gen = QRandomGenerator::global();
    // The first 25 tries add a number from 100 to 999, such as "LuckyCanter437"; the next 25 go up
    // to 99999, for a world where short names are crowded. The upper bound is exclusive.
    for (int attempt = 0; attempt < 50; ++attempt) {
        const QString name = QLatin1String(first[gen->bounded(16)]) + QLatin1String(second[gen->bounded(16)])
                             + QString::number(gen->bounded(100, attempt < 25 ? 1000 : 100000));
        if (!ctx.db.value(0, "SELECT 1 FROM players WHERE username=?", name))
            return name;
    }
    // After 50 taken names the random part comes from a token instead, so the search ends even in
    // a very full world.
    return QStringLiteral("Rider") + secrets::newToken().left(12);
}

bool plausibleEmail(const QString &e)
{
    static const QRegularExpression re(QStringLiteral("^[^@\\s<>\"'&]{1,64}@[A-Za-z0-9-]+(\\.[A-Za-z0-9-]+)+$"));
    return e.size() <= 254 && re.match(e).hasMatch();
}

// Writes what would have been mailed. The folder and files are readable by this user only,
// like a local mail spool: a sign-up mail carries a password.
bool writeOutbox(ServerContext &ctx, const QString &to, const QString &subject, const QString &text)
{
    QDir dir(ctx.dataDir);
    if (!dir.exists(QStringLiteral("outbox")) && !dir.mkpath(QStringLiteral("outbox")))
        return false;
    const QString folder = dir.filePath(QStringLiteral("outbox"));
    // The owner needs the execute bit as well, since a folder without it cannot be entered on
    // Unix.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Tells apart mails written in the same millisecond, or under a clock that stands still. It
    // starts again with the program, so the time stays part of the name.
    static int serial = 0;
    const QString name = QStringLiteral("%1-%2.txt").arg(ctx.clock.nowMs()).arg(++serial);
    QFile f(QDir(folder).filePath(name));
    // NewOnly makes the open fail when the name exists, so an earlier mail is never overwritten.
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    // Set while the file is still empty, so the password is not written under wider default
    // permissions.
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QString mail = QStringLiteral("To: %1\nSubject: %2\nDate: %3\n\n%4\n")
                             .arg(to, subject,
                                  QDateTime::fromMSecsSinceEpoch(ctx.clock.nowMs(), Qt::UTC).toString(Qt::RFC2822Date),
                                  text);
    // The flush pushes Qt's buffer out now, so a write that fails, on a full disk for example, is
    // reported to the caller rather than lost when the file closes.
    return f.write(mail.toUtf8()) > 0 && f.flush();
}

// Turns the hashed session token of a request into a player id, or 0 when there is no live
// session. The limit is strict: at time 10,000,000 a session must be created after 7,408,000, and
// accountHousekeeping deletes exactly those at or before that point.
qint64 authenticate(ServerContext &ctx, const QByteArray &tokenKey)
{
    if (tokenKey.isEmpty())
        return 0;
    return ctx.db.value(0, "SELECT player_id FROM sessions WHERE token_hash=? AND created>?",
                        tokenKey, ctx.clock.now() - kSessionSeconds);
}

// Adds the player's balances, country and status to an answer. An id without a row adds nothing.
// The LEFT JOIN keeps the player's row even when the country is 0 or unknown.
void genericFields(ServerContext &ctx, qint64 pid, Reply &out)
{
    Query q = ctx.db.query("SELECT p.cash, p.cash2, p.hbucks, p.country_id, c.name, p.vip, p.agerest, p.next_ad_reward "
                           "FROM players p LEFT JOIN countries c ON c.id=p.country_id WHERE p.id=?",
                           pid);
    if (!q.next())
        return;
    out.set(qm::proto::player::Id, pid);
    out.set(qm::proto::player::Cash, q.i64(0));
    out.set(qm::proto::player::Zelcoins, q.i64(1));
    out.set(qm::proto::player::Hbucks, q.i64(2));
    // Both country fields go out together or not at all, so the client never gets an id without
    // its name.
    if (q.i64(3) > 0 && !q.isNull(4)) {
        out.set(qm::proto::player::CountryId, q.i64(3));
        out.set(qm::proto::player::CountryName, q.str(4));
    }
    out.set(qm::proto::player::Vip, q.i64(5) ? "1" : "0");
    out.set(qm::proto::player::AgeRestricted, q.i64(6));
    out.set(qm::proto::player::NextAdReward, q.i64(7));
}

// Sign-in and sign-up attempts, by account and by network address. Kept in memory: a restart
// forgets them, which costs an attacker a restart of our server, not a way around the limit.
struct Guards
{
    Throttle signInAccount{{5, 2, 15 * 60, 3600}};
    Throttle signInAddress{{20, 1, 15 * 60, 3600}};
    Throttle signUpAddress{{4, 60, 6 * 3600, 6 * 3600}}; // the fifth in a row is the last for a while
    Throttle signUpEmail{{2, 300, 24 * 3600, 24 * 3600}};
};

// Rounds up, so that nobody is told to come back too early: 89 gives "89 seconds", 90 gives "2
// minutes" and 121 gives "3 minutes". Minutes start at 2, so the plural is right in each case.
QString waitText(qint64 seconds)
{
    if (seconds < 90)
        return seconds == 1 ? QStringLiteral("1 second") : QStringLiteral("%1 seconds").arg(seconds);
    const qint64 minutes = (seconds + 59) / 60;
    return QStringLiteral("%1 minutes").arg(minutes);
}

// A stored hash of nothing anybody knows, so that an unknown name costs the same time as a
// wrong password and the answer's timing tells nothing.
const QString &decoyHash(int iterations)
{
    // Made on the first call and kept, so iterations matters only then. Deferred work can reach
    // this from several threads at once; the language lets one build a function static while the
    // others wait.
    static const QString hash = secrets::hashPassword(secrets::newPassword(24), iterations);
    return hash;
}

// Works in two phases around the slow hash. The first looks up the player and the limits with the
// game held; the second settles the outcome after the hash. What the second needs is copied into
// the lambdas, because other requests may change the database in between.
void login(Guards &guards, Request &req, Reply &out)
{
    ServerContext &ctx = req.ctx;
    // The name is trimmed but the password is not, since spaces may belong to it.
    const QString un = req.param(QStringLiteral("un")).trimmed();
    const QString pw = req.param(QStringLiteral("pw"));
    const qint64 now = ctx.clock.now();
    // Player fields stay off the answer until the sign-in has succeeded.
    out.setNoGeneric(true);
    qint64 id = 0;
    QString hash, reset;
    qint64 resetUntil = 0;
    if (!un.isEmpty()) {
        // One text box serves for user name and e-mail address. If it matches one player's name
        // and another's address, the lowest id wins, so the choice is stable.
        Query q = ctx.db.query("SELECT id, pw_hash, reset_hash, reset_until FROM players "
                               "WHERE username=? OR (email<>'' AND email=? COLLATE NOCASE) ORDER BY id LIMIT 1",
                               un, un);
        if (q.next()) {
            id = q.i64(0);
            hash = q.str(1);
            reset = q.str(2);
            resetUntil = q.i64(3);
        }
    }
    // A known player counts under the id, so trying the name and then the address fills one tally,
    // for example "p:7". Unknown names count in lower case under "u:", which keeps a typed "p:7"
    // apart as "u:p:7".
    const QString accountKey = id > 0 ? QStringLiteral("p:%1").arg(id) : QStringLiteral("u:") + un.toLower();
    const QString addressKey = QString::fromLatin1(req.peer);
    // The longer of the two waits holds. Without a peer address only the account limit applies, as
    // otherwise all such callers would share one tally.
    const qint64 wait = std::max(guards.signInAccount.wait(accountKey, now),
                                 addressKey.isEmpty() ? 0 : guards.signInAddress.wait(addressKey, now));
    // Comes before the hash, so a blocked caller costs no hashing time. Even the right password is
    // refused while the wait lasts.
    if (wait > 0) {
        out.refuse(QStringLiteral("Too many sign-in attempts. Please wait %1 and try again.").arg(waitText(wait)));
        return;
    }
    // An empty field fails without being counted as an attempt.
    if (un.isEmpty() || pw.isEmpty()) {
        out.set("fail", "1");
        return;
    }
    // The hash takes tens of milliseconds: it runs without the game, the outcome with it again.
    auto verdict = std::make_shared<int>(0); // 1 the password, 2 the mailed replacement
    const bool resetLive = !reset.isEmpty() && resetUntil > now;
    const int iterations = ctx.passwordIterations;
    // The first lambda runs without the game, so it must not touch the database or ctx; it leaves
    // its result in the shared verdict for the second.
    req.defer(
        [verdict, pw, hash, reset, resetLive, known = id > 0, iterations] {
            // The result for an unknown name is dropped and the verdict stays 0, so it ends in the
            // same failure as a wrong password.
            if (!known) {
                secrets::verifyPassword(pw, decoyHash(iterations > 0 ? iterations : secrets::kDefaultIterations));
                return;
            }
            // The current password is tried first. Signing in with it leaves a pending mailed
            // password in place until that one runs out.
            if (secrets::verifyPassword(pw, hash))
                *verdict = 1;
            else if (resetLive && secrets::verifyPassword(pw, reset))
                *verdict = 2;
        },
        [&guards, verdict, id, hash, reset, accountKey, addressKey](Request &req, Reply &out) {
            ServerContext &ctx = req.ctx;
            // Read again, because time has passed during the hash and a mailed password may have
            // run out meanwhile.
            const qint64 now = ctx.clock.now();
            bool ok = false;
            // Both branches name the checked hash in the SQL, so a password changed during the
            // hash turns the verdict into a failure. If two sign-ins race with the same mailed
            // password, the first clears reset_hash and the second updates no row and fails.
            if (*verdict == 1) {
                // Still the password that was checked (no change in between).
                ok = ctx.db.value(0, "SELECT 1 FROM players WHERE id=? AND pw_hash=?", id, hash) != 0;
            } else if (*verdict == 2) {
                // The mailed password becomes the password once it is used.
                ok = ctx.db.exec("UPDATE players SET pw_hash=reset_hash, reset_hash='', reset_until=0 "
                                 "WHERE id=? AND reset_hash=? AND reset_until>?",
                                 id, reset, now)
                     == 1;
            }
            if (!ok) {
                guards.signInAccount.fail(accountKey, now);
                if (!addressKey.isEmpty())
                    guards.signInAddress.fail(addressKey, now);
                out.set("fail", "1");
                out.setNoGeneric(true);
                return;
            }
            // Only the account's tally is cleared. The address keeps its own, so one good sign-in
            // does not wipe out failures on other accounts from the same place.
            guards.signInAccount.clear(accountKey);
            // Removes only this player's expired sessions; live ones stay, so signing in here does
            // not sign the player out elsewhere.
            ctx.db.exec("DELETE FROM sessions WHERE player_id=? AND created<=?", id, now - kSessionSeconds);
            ctx.db.exec("UPDATE players SET last_active=? WHERE id=?", now, id);
            out.set("token", openSession(ctx, id));
            out.success();
            out.setNoGeneric(false);
            // The player is known only now, so the id is filled in along with switching the player
            // fields back on.
            req.playerId = id;
        });
}

// Where the "mail" went, in words a player can follow: the folder itself when the player sits at
// this machine.
QString outboxWhere(const ServerContext &ctx)
{
    // The path is escaped because it ends up in a notice, where a folder name with "&" or "<"
    // would be read as markup. Both texts start in lower case because callers put them after a
    // colon.
    if (ctx.localOnly)
        return QStringLiteral("the message was written to the folder %1.")
            .arg(QDir::toNativeSeparators(QDir(ctx.dataDir).filePath(QStringLiteral("outbox"))).toHtmlEscaped());
    return QStringLiteral("the message was written to the outbox folder next to the game database.");
}

QString signUpNotice(const ServerContext &ctx)
{
    // The same whether or not the address already has an account, so it tells nobody which
    // addresses play here; the mail tells the address's owner.
    return QStringLiteral("Thank you! The details are on their way to that address. This server sends no e-mail: ")
        + outboxWhere(ctx);
}

// Handles a new address and a known one alike as far as the answer goes; only the mail differs.
// For a new address the account is made in a second phase, after the password has been hashed
// without the game.
void signUp(Guards &guards, Request &req, Reply &out)
{
    ServerContext &ctx = req.ctx;
    const QString email = req.param(QStringLiteral("email")).trimmed();
    const qint64 now = ctx.clock.now();
    out.setNoGeneric(true);
    if (!plausibleEmail(email)) {
        out.refuse(QStringLiteral("Please enter a valid e-mail address."));
        return;
    }
    const QString addressKey = QString::fromLatin1(req.peer);
    const QString emailKey = email.toLower();
    const qint64 wait = std::max(guards.signUpEmail.wait(emailKey, now),
                                 addressKey.isEmpty() ? 0 : guards.signUpAddress.wait(addressKey, now));
    if (wait > 0) {
        out.refuse(QStringLiteral("Too many sign-up requests. Please wait %1 and try again.").arg(waitText(wait)));
        return;
    }
    // Here fail() counts requests, not failures: each one that gets this far is tallied, whatever
    // comes of it, and nothing in this module clears the tally. Malformed addresses were turned
    // away before and do not count.
    guards.signUpEmail.fail(emailKey, now);
    if (!addressKey.isEmpty())
        guards.signUpAddress.fail(addressKey, now);
    // User names are searched too, because sign-in accepts either in the same box: a name equal to
    // this address would make it ambiguous.
    Query have = ctx.db.query("SELECT username FROM players WHERE username=? OR email=? COLLATE NOCASE", email, email);
    if (have.next()) {
        const QString user = have.str(0);
        have = Query();
        if (!writeOutbox(ctx, email, QStringLiteral("Your Quellmare account"),
                         QStringLiteral("Somebody asked for a new Quellmare account with this address, but it already "
                                        "has one (user name: %1). If you have forgotten its password, use \"Forgotten "
                                        "password\" on the sign-in screen.")
                             .arg(user))) {
            out.refuse(QStringLiteral("Your request could not be sent. Please try again."));
            return;
        }
        out.success();
        out.notice(signUpNotice(ctx));
        return;
    }
    have = Query();
    // The player does not choose a password. This one goes out in the mail, and the database gets
    // only its hash.
    const QString password = secrets::newPassword();
    auto hash = std::make_shared<QString>();
    const int iterations = ctx.passwordIterations;
    req.defer([hash, password, iterations] { *hash = secrets::hashPassword(password, iterations); },
              [hash, email, password](Request &req, Reply &out) {
                  ServerContext &ctx = req.ctx;
                  out.setNoGeneric(true);
                  const qint64 now = ctx.clock.now();
                  // Asked again because the game was free during the hash: two requests for one
                  // address can both pass the first check, and only the first to return may
                  // insert.
                  if (ctx.db.value(0, "SELECT 1 FROM players WHERE username=? OR email=? COLLATE NOCASE", email, email)) {
                      out.success(); // made by a request in between; its mail went out
                      out.notice(signUpNotice(ctx));
                      return;
                  }
                  const QString username = newUsername(ctx);
                  // The new row starts with newbie set to 1, which myDetails reports and later
                  // clears. Anything but one inserted row counts as failure.
                  if (ctx.db.exec("INSERT INTO players(username, email, pw_hash, cash, newbie, created, last_active) "
                                  "VALUES(?,?,?,?,1,?,?)",
                                  username, email, *hash, kStartCash, now, now)
                      != 1) {
                      out.refuse(QStringLiteral("Your account could not be created. Please try again."));
                      return;
                  }
                  const qint64 pid = ctx.db.lastInsertId();
                  // Needs the id of the new row, so it can only follow the insert.
                  world::giveStarterHorse(ctx, pid);
                  // A new player starts in the busiest starter country (fewer than 10 wins), so the
                  // tutorial's first race and the race list have a home and company; the airport
                  // is there to move on.
                  ctx.db.exec("UPDATE players SET country_id=COALESCE((SELECT c.id FROM countries c WHERE c.creq=4 "
                              "ORDER BY (SELECT COUNT(*) FROM players p WHERE p.country_id=c.id) DESC, c.id LIMIT 1), 0) "
                              "WHERE id=?",
                              pid);
                  if (!writeOutbox(ctx, email, QStringLiteral("Welcome to Quellmare"),
                                   QStringLiteral("Welcome to Quellmare!\n\nUser name: %1\nPassword: %2\n\nSign in with "
                                                  "these details (this e-mail address works as the user name too); your "
                                                  "first horse is waiting in your stables.")
                                       .arg(username, password))) {
                      out.refuse(QStringLiteral("Your account could not be created. Please try again."));
                      return;
                  }
                  out.success();
                  out.notice(signUpNotice(ctx));
              });
}

// Mails a replacement password that is stored beside the old one, not over it. login moves it into
// pw_hash when it is first used; until then both work.
void forgottenPassword(Request &req, Reply &out)
{
    ServerContext &ctx = req.ctx;
    const QString email = req.param(QStringLiteral("email")).trimmed();
    out.setNoGeneric(true);
    if (!plausibleEmail(email)) {
        out.refuse(QStringLiteral("Please enter a valid e-mail address."));
        return;
    }
    // Captures nothing and takes what it needs as arguments, so a copy can go into the deferred
    // step and give the same answer there with that step's own ctx and out.
    auto done = [](const ServerContext &ctx, Reply &out) {
        // The same answer whether or not the address has an account.
        out.success();
        out.notice(QStringLiteral("If an account uses that address, a new password is on its way. This server sends no "
                                  "e-mail: ") + outboxWhere(ctx));
    };
    Query q = ctx.db.query("SELECT id, username FROM players WHERE email=? COLLATE NOCASE", email);
    if (!q.next()) {
        done(ctx, out);
        return;
    }
    const qint64 pid = q.i64(0);
    const QString user = q.str(1);
    // The SELECT is let go before the deferral, as other requests use the database while the hash
    // is computed.
    q = Query();
    // The old password keeps working until the new one is used, so nobody can lock a player out.
    const QString password = secrets::newPassword();
    auto hash = std::make_shared<QString>();
    const int iterations = ctx.passwordIterations;
    req.defer([hash, password, iterations] { *hash = secrets::hashPassword(password, iterations); },
              [hash, pid, user, email, password, done](Request &req, Reply &out) {
                  ServerContext &ctx = req.ctx;
                  out.setNoGeneric(true);
                  // A second request overwrites the first, so only the latest mailed password
                  // works. The day is counted from this moment: stored at 1,000,000, it is refused
                  // from 1,086,400 on.
                  ctx.db.exec("UPDATE players SET reset_hash=?, reset_until=? WHERE id=?", *hash,
                              ctx.clock.now() + kResetSeconds, pid);
                  if (!writeOutbox(ctx, email, QStringLiteral("Your new Quellmare password"),
                                   QStringLiteral("User name: %1\nNew password: %2\n\nIt works for 24 hours and replaces "
                                                  "the old password when you first sign in with it.")
                                       .arg(user, password))) {
                      out.refuse(QStringLiteral("The message could not be written. Please try again."));
                      return;
                  }
                  done(ctx, out);
              });
}

// Reports the player's state after sign-in: beginner flag, team role, horses entered in races and
// a frozen horse to bring back. It also settles the beginner flag, which no event in this module
// clears.
void myDetails(Request &req, Reply &out)
{
    ServerContext &ctx = req.ctx;
    Query p = ctx.db.query("SELECT newbie, team_admin FROM players WHERE id=?", req.playerId);
    if (!p.next()) {
        out.refuse(QStringLiteral("Your account could not be found."));
        return;
    }
    bool newbie = p.i64(0) != 0;
    const qint64 teamAdmin = p.i64(1);
    p = Query();
    // A player stops being a beginner once one of their horses has raced. The result is stored, so
    // selling that horse later does not bring the flag back, and the horses are not searched again
    // for players who have lost it.
    if (newbie && ctx.db.value(0, "SELECT 1 FROM horses WHERE owner_id=? AND races>0 LIMIT 1", req.playerId)) {
        ctx.db.exec("UPDATE players SET newbie=0 WHERE id=?", req.playerId);
        newbie = false;
    }
    if (newbie)
        out.set("newbie", "1");
    out.set("tadmin", teamAdmin);
    Query h = ctx.db.query("SELECT id, entered_race FROM horses WHERE owner_id=? AND entered_race>0 AND alive=1 ORDER BY id",
                           req.playerId);
    int n = 0;
    while (h.next()) {
        // The index is taken before n moves on, so numbering starts at 0 and n ends as the count:
        // two horses give hrr0, hrh0, hrr1, hrh1 and hrcount 2.
        const std::string i = std::to_string(n++);
        out.set("hrr" + i, h.i64(1));
        out.set("hrh" + i, h.i64(0));
    }
    // Sent even when it is 0, so the client can tell that no horse is entered.
    out.set("hrcount", n);
    h = Query();
    // A frozen horse is offered back at sign-in; the dialog's "Okay!" sends "res-horse.php".
    Query frozen = ctx.db.query("SELECT name FROM horses WHERE owner_id=? AND alive=4 ORDER BY id DESC LIMIT 1", req.playerId);
    // Offers one horse at a time, the one with the highest id; another frozen one comes up at a
    // later call, once this one is no longer frozen.
    if (frozen.next())
        out.notice(QStringLiteral("%1 is still frozen. Bring it back to your stables for %2 Zelcoins?")
                       .arg(frozen.str(0))
                       .arg(world::kUnfreezeZelcoins),
                   QStringLiteral("69"));
    // Once a minute is enough, and keeps this frequent call free of writes.
    ctx.db.exec("UPDATE players SET last_active=? WHERE id=? AND last_active<?", ctx.clock.now(), req.playerId,
                ctx.clock.now() - 60);
}

// SQLite accepts a new NOT NULL column only with a default that is not null. The empty text and
// the 0 mean that no reset is pending, which is what login tests for. The players table must exist
// before these run.
const std::vector<const char *> kSteps = {
    "ALTER TABLE players ADD COLUMN reset_hash TEXT NOT NULL DEFAULT '';"
    "ALTER TABLE players ADD COLUMN reset_until INTEGER NOT NULL DEFAULT 0;",
};

} // namespace

// Ends expired sessions and carries out account deletions that were asked for at least 14 days
// ago. One transaction and one reading of the clock keep the steps on the same set of players.
void accountHousekeeping(ServerContext &ctx)
{
    const qint64 now = ctx.clock.now();
    Db::Transaction tx(ctx.db);
    ctx.db.exec("DELETE FROM sessions WHERE created<=?", now - kSessionSeconds);
    // The account's personal data goes; its horses return to the game so that race history
    // and other players' results stay whole.
    const qint64 due = now - kDeletionSeconds;
    // This and the next two statements find their players by deletion_requested, so they must run
    // before the update of players, which resets that column.
    ctx.db.exec("DELETE FROM sessions WHERE player_id IN "
                "(SELECT id FROM players WHERE deletion_requested>0 AND deletion_requested<=?)", due);
    ctx.db.exec("DELETE FROM items WHERE owner_id IN "
                "(SELECT id FROM players WHERE deletion_requested>0 AND deletion_requested<=?)", due);
    ctx.db.exec("UPDATE horses SET owner_id=0, entered_race=0 WHERE owner_id IN "
                "(SELECT id FROM players WHERE deletion_requested>0 AND deletion_requested<=?)", due);
    // The row stays, so ids held elsewhere still lead to a player. The id in the name keeps former
    // players apart, for example "Former player 12". Setting deletion_requested to -1 fails the
    // "above 0" test, so the account is not processed again.
    ctx.db.exec("UPDATE players SET username='Former player ' || id, email='', pw_hash='', reset_hash='', reset_until=0, "
                "cash=0, cash2=0, hbucks=0, country_id=0, deletion_requested=-1 "
                "WHERE deletion_requested>0 AND deletion_requested<=?", due);
    tx.commit();
}

// The plain token exists only in the return value; the table gets its tokenKey, which is also what
// authenticate looks up. A lost token therefore cannot be read back from the database.
QString openSession(ServerContext &ctx, qint64 playerId)
{
    const QString token = secrets::newToken();
    ctx.db.exec("INSERT INTO sessions(token_hash, player_id, created) VALUES(?,?,?)", secrets::tokenKey(token), playerId,
                ctx.clock.now());
    return token;
}

// Creates the demo player on a world that has none. It returns the password only when it made one
// up; an empty result can mean that the player exists, that the caller gave the password, or a
// failure, so callers must look at ok.
QString seedDemoPlayer(ServerContext &ctx, const QString &password, bool *ok)
{
    *ok = true;
    if (ctx.db.value(0, "SELECT id FROM players WHERE username='demo'"))
        return {};
    const QString pw = password.isEmpty() ? secrets::newPassword() : password;
    Db::Transaction tx(ctx.db);
    const qint64 now = ctx.clock.now();
    // With no starter country in the table this is 0, which genericFields treats as having no
    // country.
    const qint64 country = ctx.db.value(0, "SELECT id FROM countries WHERE creq=4 ORDER BY id LIMIT 1");
    if (ctx.db.exec("INSERT INTO players(username, email, pw_hash, cash, cash2, hbucks, country_id, newbie, stable_size, "
                    "created, last_active) VALUES('demo','',?,?,?,?,?,0,6,?,?)",
                    secrets::hashPassword(pw, ctx.passwordIterations), qint64(150000), qint64(250), qint64(20), country, now, now)
        != 1) {
        *ok = false;
        return {};
    }
    // The id is read before the call begins, so rows the horses add cannot change what
    // lastInsertId() returns here.
    world::giveDemoHorses(ctx, ctx.db.lastInsertId());
    *ok = tx.commit();
    return password.isEmpty() ? pw : QString();
}

// Connects this module to the router. The tables are brought up to date first, and a failure stops
// before any script is registered. The handlers keep a reference to ctx, so it must outlive the
// router.
bool registerAccountsModule(Router &router, ServerContext &ctx)
{
    if (!ctx.db.migrate(QStringLiteral("accounts"), kSteps))
        return false;
    router.setAuthenticator([&ctx](const QByteArray &key) { return authenticate(ctx, key); });
    // Converts the session's end from seconds to milliseconds: created at 1,000 gives (1,000 +
    // 2,592,000) * 1000 = 2,593,000,000.
    router.setSessionEnd([&ctx](const QByteArray &key) {
        return (ctx.db.value(0, "SELECT created FROM sessions WHERE token_hash=?", key) + kSessionSeconds) * 1000;
    });
    router.setGenericFields([&ctx](qint64 pid, Reply &out) { genericFields(ctx, pid, out); });
    // Shared by the sign-in and sign-up handlers, whose copies of the pointer keep it alive.
    // login's deferred step holds a plain reference to it and depends on that.
    auto guards = std::make_shared<Guards>();
    router.add(qm::proto::accounts::Login, [guards](Request &req, Reply &out) { login(*guards, req, out); },
               Router::Access::Public);
    router.add(qm::proto::accounts::SendSignup, [guards](Request &req, Reply &out) { signUp(*guards, req, out); },
               Router::Access::Public);
    router.add(qm::proto::accounts::SendForgottenPassword, forgottenPassword, Router::Access::Public);
    // Not marked public, unlike the three above: myDetails uses req.playerId without checking it
    // and relies on the router for a signed-in player.
    router.add(qm::proto::accounts::GetMyDetails, myDetails);
    return true;
}

} // namespace qms
