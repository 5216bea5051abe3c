/*
 * Plays the racing part of a test server as its signed-in demo player. The tests send script
 * requests with a session token, then compare the JSON answers with rows read straight from the
 * database. A race climbs through the statuses 1 (taking entries), 2 (field drawn, bets open), 3
 * (bets closed, result decided) and 4 (run and paid). It climbs when a test advances the server's
 * clock, so most steps depend on the status reached before them. Many tests first overwrite race,
 * horse or player columns, so that the rule under test does not hang on what the world happened to
 * generate.
 */
#include <QRegularExpression>

#include "Modules.h"
#include "ServerFixture.h"
#include "race/Betting.h"
#include "race/RacePlan.h"

namespace {

using qms::race::Timing;

// Gives the tests a signed-in demo player with a known country, plus shortcuts for requests and
// database reads. The shortcuts for cash, status and entries query the database on every call, so
// a value to compare with later has to be copied before the step that changes it.
class RaceCycle : public ServerFixture
{
protected:
    // The base fixture has to be set up before the sign-in, and the two queries rest on the demo
    // player's row. A failed assertion here keeps the test body from running, so tests need not
    // check token or country again.
    void SetUp() override
    {
        ServerFixture::SetUp();
        token = signInDemo();
        ASSERT_FALSE(token.isEmpty());
        demoId = dbValue("SELECT id FROM players WHERE username='demo'");
        country = dbValue("SELECT country_id FROM players WHERE id=?", demoId);
        ASSERT_GT(country, 0);
    }

    qint64 cash() { return dbValue("SELECT cash FROM players WHERE id=?", demoId); }
    int status(qint64 race) { return int(dbValue("SELECT status FROM races WHERE id=?", race)); }
    // Counts from zero through the living horses in order of id, so demoHorse() and demoHorse(1)
    // are two different horses and stay the same ones through a test as long as none dies.
    qint64 demoHorse(int nth = 0)
    {
        return dbValue(
            "SELECT id FROM horses WHERE owner_id=? AND alive=1 ORDER BY id LIMIT 1 OFFSET ?", demoId, nth);
    }

    // Races of the demo player's country still taking entries, as the race list shows them.
    std::vector<qint64> openRaces()
    {
        const Answer list = post(QStringLiteral("get-races.php"), {}, token);
        std::vector<qint64> ids;
        // The answer numbers its races r0, r1 and so on without a count, so the first missing
        // raceid marks the end of the list.
        for (int i = 0; list.has("r" + std::to_string(i) + "raceid"); ++i) {
            const std::string r = "r" + std::to_string(i);
            for (const char *k : {"sraceid", "trackname", "racelength", "horses", "trackcondition", "status",
                     "spec1", "spec2", "prize1", "prize2", "prize3", "timetorace"})
                EXPECT_TRUE(list.has(r + k)) << r << k;
            // Keeps the order of the answer. Callers rely on it: they take back() for the race
            // that starts soonest and front() for the one with the most time left.
            if (list.str(r + "status") == QLatin1String("1"))
                ids.push_back(list.str(r + "raceid").toLongLong());
        }
        return ids;
    }

    // Moves the world on in small steps (as the world timer would) until the race reaches a status.
    void runUntil(qint64 race, int wanted)
    {
        // Betting closes ten world seconds before the start, which is 500 ms of clock in a world
        // running 20 times as fast. A step of 250 therefore cannot jump over status 3, while a
        // much larger one could. The 4000 rounds end the wait for a race that is stuck.
        const qint64 step = 250;
        for (int i = 0; i < 4000 && status(race) < wanted; ++i)
            server.advance(step);
        // A fatal assertion leaves just this helper, and the calling test carries on with the race
        // in its earlier status. The comparison is "at least", since a race may already be past
        // the wanted status.
        ASSERT_GE(status(race), wanted) << "race " << race << " stuck at " << status(race);
    }

    // The token decides who is asking, so the same horse can be tried as its owner or as a rival.
    // The extra text is appended as it stands and must bring its own "&".
    Answer enter(qint64 race, qint64 horse, const QString &tok, const QString &extra = {})
    {
        return post(QStringLiteral("enter-horse.php?r=%1&h=%2%3").arg(race).arg(horse).arg(extra), {}, tok);
    }
    Answer bet(
        qint64 race, qint64 unit, int type, const QString &s1, const QString &s2 = {}, const QString &s3 = {})
    {
        // The stake is per combination, not for the whole slip. The encoded selection goes in with
        // the last arg() call because a comma becomes "%2C", and a later arg() would take the "%2"
        // in it for a place marker. For the same reason s2 and s3 are concatenated below.
        QString q = QStringLiteral("make-bet.php?bet=1&r=%1&a=%2&bt=%3&s1=%4")
                        .arg(race)
                        .arg(unit)
                        .arg(type)
                        .arg(QString::fromLatin1(QUrl::toPercentEncoding(s1)));
        // An empty selection is left out of the query altogether, so a bet lacking its second
        // horse reaches the server without that parameter.
        if (!s2.isEmpty())
            q += QStringLiteral("&s2=") + QString::fromLatin1(QUrl::toPercentEncoding(s2));
        if (!s3.isEmpty())
            q += QStringLiteral("&s3=") + QString::fromLatin1(QUrl::toPercentEncoding(s3));
        return post(q, {}, token);
    }
    // Another signed-in player.
    QString otherPlayer()
    {
        QString tok;
        dbExec("INSERT INTO players(username, cash, country_id) VALUES('rival', 5000, ?)", country);
        // Opens the session directly on the server instead of going through a sign-in request. The
        // player row must exist first, since its id is looked up by name. The rival gets the demo
        // player's country and no horses.
        server.runOnServer([&](qms::GameServer &g) {
            tok = qms::openSession(
                g.context(), g.db().value(0, "SELECT id FROM players WHERE username='rival'"));
        });
        return tok;
    }
    // Counts computer horses as well, so the number tells about players' entries only while the
    // field has not been drawn.
    qint64 entries(qint64 race) { return dbValue("SELECT COUNT(*) FROM race_entries WHERE race_id=?", race); }

    QString token;
    // Copied once during set-up. A test that changes the player's country in the database does not
    // change this copy.
    qint64 demoId = 0, country = 0;
};

// Follows one race from entry to payout and keeps a running account of the cash: before the bets,
// after them, and after the run. Each stage needs the status reached by the runUntil call ahead of
// it.
TEST_F(RaceCycle, EnterBetRunAndGetPaid)
{
    const auto open = openRaces();
    ASSERT_FALSE(open.empty());
    const qint64 race = open.back(); // the soonest of the races taking entries
    const qint64 horse = demoHorse();
    dbExec("UPDATE races SET spec1=1, spec2=0 WHERE id=?", race); // open to any horse
    // Remembered now because the career count is compared after the race, where it must be exactly
    // one higher.
    const int racesBefore = int(dbValue("SELECT races FROM horses WHERE id=?", horse));
    dbExec("UPDATE horses SET boosters=2 WHERE id=?", horse);

    const Answer entered = enter(race, horse, token);
    // On success the field holds the horse's id, not a flag.
    EXPECT_EQ(entered.str("success").toLongLong(), horse);
    EXPECT_EQ(entered.str("raceid").toLongLong(), race);
    // The short race number is compared by its last three digits: race 12345 matches a short
    // number of 345.
    EXPECT_EQ(entered.str("sraceid").toLongLong() % 1000, race % 1000);
    EXPECT_EQ(dbValue("SELECT entered_race FROM horses WHERE id=?", horse), race);
    // One horse per player per race, and the same horse not twice.
    EXPECT_TRUE(enter(race, demoHorse(1), token).has("message"));
    EXPECT_EQ(entries(race), 1);

    // Entries close: the field is filled and the card carries odds but no results yet.
    runUntil(race, 2);
    Answer card = post(QStringLiteral("get-race.php?r=%1").arg(race), {}, token);
    ASSERT_EQ(card.str("r0status"), QStringLiteral("2"));
    const int n = card.str("r0horses").toInt();
    // The trifecta below names runners 1, 2 and 3, so a smaller field could not take it.
    ASSERT_GE(n, 3);
    // Runner numbers in bets start at 1 while the card's keys start at h0, hence i + 1. Zero is
    // left to mean that the horse was not found.
    int mine = 0;
    for (int i = 0; i < n; ++i) {
        const std::string h = "r0h" + std::to_string(i);
        for (const char *k :
            {"id", "name", "col1", "col2", "col3", "col4", "col5", "win", "place", "show", "uid", "uname"})
            ASSERT_TRUE(card.has(h + k)) << h << k;
        EXPECT_GT(card.str(h + "win").toDouble(), 1.0);
        // A time on the card would give the result away while bets are still being taken.
        EXPECT_FALSE(card.has(h + "time"));
        if (card.str(h + "id").toLongLong() == horse) {
            mine = i + 1;
            EXPECT_EQ(card.str(h + "boosters"), QStringLiteral("2"));
        }
    }
    ASSERT_GT(mine, 0) << "the entered horse is in the field";
    EXPECT_FALSE(card.has("r0winnerstext"));

    // Bets: a Win on every runner must pay; a one-way trifecta most likely loses.
    const qint64 before = cash();
    QStringList all;
    for (int i = 1; i <= n; ++i)
        all << QString::number(i);
    // One slip with n combinations. With eight runners it reads "1,2,3,4,5,6,7,8" and costs 8
    // times 100, which is 800.
    const Answer win = bet(race, 100, 1, all.join(u','));
    ASSERT_EQ(win.str("bet"), QStringLiteral("1")) << win.body.constData();
    EXPECT_EQ(win.str("cash").toLongLong(), before - 100 * n);
    EXPECT_TRUE(win.str("betdesc").contains(QStringLiteral("Win")));
    const Answer tri = bet(race, 10, 7, QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"));
    ASSERT_EQ(tri.str("bet"), QStringLiteral("1"));
    // The trifecta is a single combination and adds its stake of 10 once. This balance is the base
    // for the later payout check.
    const qint64 afterBets = cash();
    EXPECT_EQ(afterBets, before - 100 * n - 10);

    // Refused bets change nothing.
    struct Bad
    {
        qint64 unit;
        int type;
        QString s1, s2;
    };
    // In order: an enormous stake, runner 0, a runner one past the field, type 5 without a second
    // horse, type 5 with the same horse twice, type 8 with a single selection, a zero stake, and
    // SQL text in place of a number.
    for (const Bad &b :
        {Bad {1'000'000'000'000, 1, QStringLiteral("1"), {}}, Bad {10, 1, QStringLiteral("0"), {}},
            Bad {10, 1, QString::number(n + 1), {}}, Bad {10, 5, QStringLiteral("1"), {}},
            Bad {10, 5, QStringLiteral("1"), QStringLiteral("1")}, Bad {10, 8, QStringLiteral("1"), {}},
            Bad {0, 1, QStringLiteral("1"), {}}, Bad {10, 1, QStringLiteral("1 OR 1=1"), {}}}) {
        const Answer a = bet(race, b.unit, b.type, b.s1, b.s2);
        EXPECT_FALSE(a.has("bet")) << b.s1.toStdString();
        EXPECT_TRUE(a.has("message"));
    }
    EXPECT_EQ(cash(), afterBets);
    // A slip is one row however many combinations it covers, so the Win on the whole field and the
    // trifecta make two.
    EXPECT_EQ(dbValue("SELECT COUNT(*) FROM bets WHERE race_id=?", race), 2);

    // Betting closes; the race is decided and its timing goes out with the card.
    runUntil(race, 3);
    // A bet that comes too late gets its own answer: "closed" with the race id, which sets it
    // apart from a bet refused for its contents.
    const Answer closed = bet(race, 10, 1, QStringLiteral("1"));
    EXPECT_EQ(closed.str("closed").toLongLong(), race);
    EXPECT_FALSE(closed.has("bet"));
    EXPECT_EQ(cash(), afterBets) << "nothing is paid before the race has been run";
    card = post(QStringLiteral("get-race.php?r=%1").arg(race), {}, token);
    ASSERT_EQ(card.str("r0status"), QStringLiteral("3"));
    // Starts far above a real running time so that the first runner read replaces it.
    double best = 1e9;
    for (int i = 0; i < n; ++i) {
        const std::string h = "r0h" + std::to_string(i);
        const int scen = card.str(h + "scen").toInt();
        EXPECT_GE(scen, 0);
        EXPECT_LE(scen, 35);
        EXPECT_TRUE(card.has(h + "fx"));
        best = std::min(best, card.str(h + "time").toDouble());
    }
    EXPECT_GT(best, 1.0);
    EXPECT_GT(card.str("r0quin").toDouble(), 0.0);
    EXPECT_GT(card.str("r0tri").toDouble(), 0.0);

    // The race is run: prizes and winnings paid, careers counted.
    runUntil(race, 4);
    card = post(QStringLiteral("get-race.php?r=%1").arg(race), {}, token);
    ASSERT_EQ(card.str("r0status"), QStringLiteral("4"));
    // The countdown runs on below zero once the start has passed.
    EXPECT_LT(card.str("r0timetorace").toInt(), 0);
    const QString winners = card.str("r0winnerstext");
    const QString losers = card.str("r0loserstext");
    // The closing quote belongs to the pattern. Without it the link of player 1 would also be
    // found in that of player 12.
    const QString link = QStringLiteral("event:ViewUser %1\"").arg(demoId);
    ASSERT_TRUE(winners.contains(link)) << winners.toStdString();
    // The winning line: stake after the first "$", winnings after the last, as the results panel reads them.
    const QString line = winners.split(u'\n').first();
    // The slip covers the whole field, so one of its combinations must have won and the payout
    // cannot be zero.
    const qint64 paid = dbValue("SELECT payout FROM bets WHERE race_id=? AND bet_type=1", race);
    EXPECT_GT(paid, 0);
    EXPECT_TRUE(line.contains(
        QStringLiteral(" bet %1 ").arg(QString::fromStdString(qms::race::formatDollars(100 * n)))))
        << line.toStdString();
    EXPECT_TRUE(line.endsWith(QString::fromStdString(qms::race::formatDollars(paid)))) << line.toStdString();
    const qint64 triPaid = dbValue("SELECT payout FROM bets WHERE race_id=? AND bet_type=7", race);
    // The trifecta may win or lose here. The player has to be among the losers exactly when it
    // paid nothing, so the test holds for both outcomes.
    EXPECT_EQ(losers.contains(link), triPaid == 0);
    const qint64 prize
        = dbValue("SELECT prize FROM race_entries WHERE race_id=? AND horse_id=?", race, horse);
    // Holds wherever the horse finished, since the prize may be zero. For example, 4190 after the
    // bets, a Win paying 450, a lost trifecta and no prize give 4640.
    EXPECT_EQ(cash(), afterBets + paid + triPaid + prize);
    EXPECT_EQ(dbValue("SELECT races FROM horses WHERE id=?", horse), racesBefore + 1);
    EXPECT_EQ(dbValue("SELECT boosters FROM horses WHERE id=?", horse), 1)
        << "a boost lasts a number of races";
    const int place
        = int(dbValue("SELECT finish_place FROM race_entries WHERE race_id=? AND horse_id=?", race, horse));
    // The form string takes one character per race. Places 1 to 9 are written as they are and
    // later ones as 0, so an eleventh place ends the string in 0.
    EXPECT_EQ(dbValue("SELECT substr(form, -1) FROM horses WHERE id=?", horse), place <= 9 ? place : 0);
    // Zero means not entered, which frees the horse for its next race.
    EXPECT_EQ(dbValue("SELECT entered_race FROM horses WHERE id=?", horse), 0);
    // A slip is at 0 while bets are open and at 1 once the race is decided. After the run no bet
    // of the race may be left below 2.
    EXPECT_EQ(dbValue("SELECT COUNT(*) FROM bets WHERE race_id=? AND settled<>2", race), 0);

    // Waiting longer pays nothing twice.
    server.advance(60'000);
    // The other races of the world go on meanwhile, but the demo player has no horse or bet in
    // them, so the balance must stand still.
    EXPECT_EQ(cash(), afterBets + paid + triPaid + prize);

    // The country's ticker links the result.
    const Answer act = post(QStringLiteral("get-act-new.php?cid=%1").arg(country), {}, token);
    const qm::Json &lines = act.json["activity"];
    ASSERT_TRUE(lines.isArray());
    // The entry and the result are separate lines among other news, so the whole list is searched
    // for both. The entry text and the horse link must appear in the same line to count.
    bool linked = false, entry = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        linked |= lines.at(i).str().contains(QStringLiteral("ViewResults %1\"").arg(race));
        entry |= lines.at(i).str().startsWith(QStringLiteral("<a href=\"event:ViewHorse %1\">").arg(horse))
            && lines.at(i).str().contains(QStringLiteral("is entered in Race #%1").arg(race % 1000));
    }
    EXPECT_TRUE(linked);
    EXPECT_TRUE(entry);
}

// Checks which race the single-race view picks as time passes, and which key the answer carries
// when there is no race to show.
TEST_F(RaceCycle, NextRaceAnswerFollowsTheStatus)
{
    Answer next = post(QStringLiteral("get-next-race.php"), {}, token);
    const qint64 race = next.str("raceid").toLongLong();
    ASSERT_GT(race, 0);
    for (const char *k : {"sraceid", "trackname", "racelength", "horses", "trackcondition", "status", "spec1",
             "spec2", "prize1", "prize2", "prize3", "timetorace", "trackstyle", "weather", "raceType"})
        EXPECT_TRUE(next.has(k)) << k;
    EXPECT_EQ(next.str("cid").toLongLong(), country);
    EXPECT_GT(next.str("timetorace").toInt(), 0);
    // The next start can be no more than one period away. The period is divided by 20 because the
    // test world runs that much faster, and the extra 1 leaves room at the limit.
    EXPECT_LE(next.str("timetorace").toInt(), int(Timing::Period / 20) + 1);

    runUntil(race, 3);
    next = post(QStringLiteral("get-next-race.php"), {}, token);
    // The stepping may already have carried the clock past the start. The answer is then about the
    // following race, and these checks would not apply to it.
    if (next.str("raceid").toLongLong() == race) { // still before the start
        EXPECT_EQ(next.str("status"), QStringLiteral("3"));
        EXPECT_TRUE(next.has("h0time"));
        EXPECT_TRUE(next.has("winnerstext"));
    }
    // Once started, the next answer moves on to the following race.
    runUntil(race, 4);
    next = post(QStringLiteral("get-next-race.php"), {}, token);
    EXPECT_GT(next.str("raceid").toLongLong(), 0);
    EXPECT_NE(next.str("raceid").toLongLong(), race);

    // Not in a country: the race view is sent to the airport.
    dbExec("UPDATE players SET country_id=0 WHERE id=?", demoId);
    // Both requests are refused for the same reason but under different keys. An unknown token is
    // reported as a lost session instead.
    EXPECT_TRUE(post(QStringLiteral("get-next-race.php"), {}, token).has("nocountry"));
    EXPECT_TRUE(post(QStringLiteral("get-races.php"), {}, token).has("notincountry"));
    EXPECT_TRUE(post(QStringLiteral("get-next-race.php"), {}, QStringLiteral("nope")).has("sesslost"));
}

// First sends a batch of requests that must all fail and checks the tables once after it. The
// later checks build on each other: restriction, naming, a valid entry, then the closing of
// entries.
TEST_F(RaceCycle, EntriesAreRefusedWithoutChangingAnything)
{
    const auto open = openRaces();
    // Two races are needed: the soonest takes the valid entry, and the other serves for the
    // restriction and for a second entry.
    ASSERT_GE(open.size(), 2u);
    const qint64 race = open.back();
    const qint64 horse = demoHorse();
    dbExec("UPDATE races SET spec1=1, spec2=0 WHERE id=?", race);
    const qint64 computerHorse = dbValue("SELECT MIN(id) FROM horses WHERE owner_id=0");
    const QString rival = otherPlayer();
    ASSERT_FALSE(rival.isEmpty());

    struct Case
    {
        QString query;
        QString tok;
    };
    // In the case with "%20OR%201=1" the arg() calls still hit the right places. Each call fills
    // the lowest-numbered marker, here %1 and then %2, so the two "%20" stay in the query as
    // encoded spaces.
    const Case cases[] = {
        {QStringLiteral("enter-horse.php?r=%1&h=%2").arg(race).arg(computerHorse), token}, // not the player's
        {QStringLiteral("enter-horse.php?r=%1&h=%2").arg(race).arg(horse), rival}, // another player's token
        {QStringLiteral("enter-horse.php?r=abc&h=%1").arg(horse), token},
        {QStringLiteral("enter-horse.php?r=99999999&h=%1").arg(horse), token},
        {QStringLiteral("enter-horse.php?r=%1&h=-4").arg(race), token},
        {QStringLiteral("enter-horse.php?r=%1").arg(race), token},
        {QStringLiteral("enter-horse.php?r=%1%20OR%201=1&h=%2").arg(race).arg(horse), token},
        {QStringLiteral("scratch-horse.php?h=%1").arg(horse), token}, // not entered
        {QStringLiteral("get-race.php?r=0"), token},
        {QStringLiteral("newbie-race.php?h=%1").arg(computerHorse), token},
    };
    for (const Case &c : cases) {
        const Answer a = post(c.query, {}, c.tok);
        // A refusal is an ordinary answer with status 200 and a message, so the HTTP status alone
        // does not tell success from failure.
        EXPECT_EQ(a.status, 200);
        EXPECT_TRUE(a.has("message")) << c.query.toStdString();
        EXPECT_FALSE(a.has("success")) << c.query.toStdString();
    }
    // Entries of computer horses are left out, as the server may add those itself. A row with
    // another owner would come from one of the refused requests.
    EXPECT_EQ(dbValue("SELECT COUNT(*) FROM race_entries WHERE owner_id<>0"), 0);
    EXPECT_EQ(dbValue("SELECT COUNT(*) FROM horses WHERE entered_race<>0"), 0);

    // Restrictions: a stallion-only race refuses a mare, naming the restriction.
    dbExec("UPDATE horses SET gender=1 WHERE id=?", horse);
    // Code 8 admits stallions and gender 1 is a mare. Both are written here because the generated
    // horse and race could be of another kind.
    dbExec("UPDATE races SET spec1=1, spec2=8 WHERE id=?", open.front());
    const Answer mare = enter(open.front(), horse, token);
    EXPECT_TRUE(mare.str("message").contains(QStringLiteral("Stallions"))) << mare.body.constData();
    EXPECT_EQ(entries(open.front()), 0);

    // An unnamed horse cannot race until it is named.
    dbExec("UPDATE horses SET colored=0 WHERE id=?", horse);
    EXPECT_FALSE(enter(race, horse, token).has("success"));
    // Named again at once, because the entry that follows must succeed.
    dbExec("UPDATE horses SET colored=1 WHERE id=?", horse);

    // Entered, the rival can neither scratch nor use the horse; once entries close, the owner cannot scratch
    // either.
    ASSERT_TRUE(enter(race, horse, token).has("success"));
    EXPECT_FALSE(post(QStringLiteral("scratch-horse.php?h=%1").arg(horse), {}, rival).has("success"));
    EXPECT_FALSE(enter(open.front(), horse, token).has("success")) << "already entered elsewhere";
    runUntil(race, 2);
    const Answer late = post(QStringLiteral("scratch-horse.php?h=%1").arg(horse), {}, token);
    EXPECT_FALSE(late.has("success"));
    // A refused scratch must leave the entry row in place too.
    EXPECT_EQ(dbValue("SELECT COUNT(*) FROM race_entries WHERE race_id=? AND horse_id=?", race, horse), 1);
    EXPECT_FALSE(enter(race, demoHorse(1), token).has("success")) << "entries have closed";
}

// Enters a horse in two stages, checks that the list of free horses shrinks by it, and then takes
// the entry back.
TEST_F(RaceCycle, ScratchAndTheChampionsConfirmation)
{
    const auto open = openRaces();
    ASSERT_FALSE(open.empty());
    const qint64 race = open.front();
    const qint64 horse = demoHorse();
    // Code 17 is the Race of Champions, whose entry has to be confirmed.
    dbExec("UPDATE races SET spec1=17, spec2=0 WHERE id=?", race);

    // Without the confirmation the server only asks and stores nothing. The same request with
    // "&confirm=1" then makes the entry.
    const Answer ask = enter(race, horse, token);
    EXPECT_EQ(ask.str("confirm"), QStringLiteral("1"));
    EXPECT_FALSE(ask.has("success"));
    EXPECT_EQ(entries(race), 0);
    EXPECT_EQ(enter(race, horse, token, QStringLiteral("&confirm=1")).str("success").toLongLong(), horse);

    // The raceable list leaves out the entered horse.
    const Answer list = post(QStringLiteral("get-raceable-horses.php"), {}, token);
    const qint64 own = dbValue("SELECT COUNT(*) FROM horses WHERE owner_id=? AND alive=1", demoId);
    int listed = 0;
    // The counter is both the index in the keys and, once the loop stops at the first missing id,
    // the number of horses listed.
    for (; list.has("myh" + std::to_string(listed) + "id"); ++listed) {
        EXPECT_NE(list.str("myh" + std::to_string(listed) + "id").toLongLong(), horse);
        EXPECT_EQ(list.str("myh" + std::to_string(listed) + "mine"), QStringLiteral("1"));
    }
    // Exactly one horse is missing, so the other living horses of the player must all be fit to
    // race.
    EXPECT_EQ(listed, own - 1);

    const Answer scratched = post(QStringLiteral("scratch-horse.php?h=%1").arg(horse), {}, token);
    EXPECT_EQ(scratched.str("success").toLongLong(), horse);
    EXPECT_EQ(scratched.str("raceid").toLongLong(), race);
    EXPECT_EQ(entries(race), 0);
    EXPECT_EQ(dbValue("SELECT entered_race FROM horses WHERE id=?", horse), 0);
}

// This race needs no waiting: a single request creates it, decides it and books its results, so
// the test makes no call to runUntil.
TEST_F(RaceCycle, NewbieRaceRunsAtOnceAndOnlyOnce)
{
    const qint64 horse = demoHorse();
    // Horse and player both start without races. The horse's count can then be checked against
    // exactly 1, after the race and again after the refused second try.
    dbExec("UPDATE horses SET races=0, wins=0, places=0, shows=0 WHERE id=?", horse);
    dbExec("UPDATE players SET races=0 WHERE id=?", demoId);
    const qint64 before = cash();
    const Answer a = post(QStringLiteral("newbie-race.php?h=%1").arg(horse), {}, token);
    ASSERT_TRUE(a.has("raceid")) << a.body.constData();
    EXPECT_EQ(a.str("raceType"), QStringLiteral("instant"));
    // The answer comes with the result decided and the start five seconds ahead, so it must
    // already contain times and dividends.
    EXPECT_EQ(a.str("status"), QStringLiteral("3"));
    EXPECT_EQ(a.str("timetorace"), QStringLiteral("5"));
    EXPECT_GT(a.str("quin").toDouble(), 0.0);
    EXPECT_TRUE(a.has("winnerstext"));
    const int n = a.str("horses").toInt();
    EXPECT_GE(n, 2);
    bool found = false;
    for (int i = 0; i < n; ++i) {
        EXPECT_GT(a.str("h" + std::to_string(i) + "time").toDouble(), 1.0);
        found |= a.str("h" + std::to_string(i) + "id").toLongLong() == horse;
    }
    EXPECT_TRUE(found);
    const qint64 race = a.str("raceid").toLongLong();
    EXPECT_EQ(dbValue("SELECT races FROM horses WHERE id=?", horse), 1);
    // The prize has been paid by the time the answer arrives. The sum also shows that entering
    // costs nothing.
    EXPECT_EQ(cash(),
        before + dbValue("SELECT prize FROM race_entries WHERE race_id=? AND horse_id=?", race, horse));

    // Not a race of the country's list, and not a second time.
    const Answer list = post(QStringLiteral("get-races.php"), {}, token);
    for (int i = 0; list.has("r" + std::to_string(i) + "raceid"); ++i)
        EXPECT_NE(list.str("r" + std::to_string(i) + "raceid").toLongLong(), race);
    const Answer again = post(QStringLiteral("newbie-race.php?h=%1").arg(horse), {}, token);
    EXPECT_FALSE(again.has("raceid"));
    EXPECT_TRUE(again.has("message"));
    EXPECT_EQ(dbValue("SELECT races FROM horses WHERE id=?", horse), 1);
}

// Waits for the draw of the next race before asking for the race to bet on, then tries a bet on
// one whose field is not drawn yet.
TEST_F(RaceCycle, NextBettingRaceIsTheOneOpenForBets)
{
    const Answer none = post(QStringLiteral("get-next-race.php"), {}, token);
    const qint64 race = none.str("raceid").toLongLong();
    runUntil(race, 2);
    const Answer b = post(QStringLiteral("get-next-betting-race.php"), {}, token);
    ASSERT_TRUE(b.has("r0raceid")) << b.body.constData();
    EXPECT_EQ(b.str("r0status"), QStringLiteral("2"));
    EXPECT_TRUE(b.has("r0h0win"));
    // Betting before it opens is refused.
    const qint64 later
        = dbValue("SELECT id FROM races WHERE cid=? AND status=1 ORDER BY start_ms DESC LIMIT 1", country);
    const Answer early = bet(later, 10, 1, QStringLiteral("1"));
    EXPECT_FALSE(early.has("bet"));
    EXPECT_TRUE(early.has("message"));
}

} // namespace

namespace {

// Sends 7 junk values to 11 scripts, 77 requests in all, and compares a set of totals from before
// and after.
TEST_F(RaceCycle, EveryScriptSurvivesGarbageWithoutChangingData)
{
    post(QStringLiteral("get-races.php"), {}, token); // the schedule exists before the snapshot
    // Counts and sums stand in for the tables themselves. An added race, entry or bet, a payment,
    // or a horse marked as entered or credited with a race changes one of the six figures.
    auto snapshot = [&] {
        return std::vector<qint64> {dbValue("SELECT COUNT(*) FROM races"),
            dbValue("SELECT COUNT(*) FROM race_entries"), dbValue("SELECT COUNT(*) FROM bets"),
            dbValue("SELECT SUM(cash) FROM players"),
            dbValue("SELECT COUNT(*) FROM horses WHERE entered_race<>0"),
            dbValue("SELECT SUM(races) FROM horses")};
    };
    const auto before = snapshot();
    // Besides text, a negative number and zero, these are a number too large for 64 bits, an SQL
    // statement, markup as used in the game's links, and 4001 digits in a row.
    const QString junk[] = {QStringLiteral("abc"), QStringLiteral("-1"), QStringLiteral("0"),
        QStringLiteral("99999999999999999999999"), QStringLiteral("1;DROP TABLE races"),
        QStringLiteral("<a href=\"event:ViewUser 1\">x</a>"), QString(4001, u'9')};
    const char *scripts[] = {"get-next-race.php", "get-races.php", "get-race.php", "get-act-new.php",
        "enter-horse.php", "scratch-horse.php", "get-raceable-horses.php", "newbie-race.php", "make-bet.php",
        "get-next-betting-race.php", "get-bet-slips.php"};
    for (const char *script : scripts) {
        for (const QString &v : junk) {
            const QString enc = QString::fromLatin1(QUrl::toPercentEncoding(v));
            // One arg() call fills all eight markers in a single pass, so percent signs in the
            // encoded value are not taken for markers.
            const QString q = QString::fromLatin1(script)
                + QStringLiteral("?r=%1&h=%1&cid=%1&bt=%1&a=%1&s1=%1&s2=%1&s3=%1").arg(enc);
            const Answer a = post(q, {}, token);
            ASSERT_EQ(a.status, 200) << script;
            EXPECT_TRUE(a.json.isObject()) << script << " " << a.body.constData();
            EXPECT_FALSE(a.has("success") || a.has("bet")) << script;
        }
    }
    EXPECT_EQ(snapshot(), before);
}

} // namespace

namespace {

// Our server's betting window: open from the draw of the field until ten seconds before the
// start, refused before and after.
TEST_F(RaceCycle, BettingIsOpenFromTheDrawUntilTenSecondsBeforeTheStart)
{
    const auto open = openRaces();
    ASSERT_FALSE(open.empty());
    const qint64 race = open.back(); // the soonest race still taking entries
    EXPECT_TRUE(bet(race, 10, 1, QStringLiteral("1")).has("message")) << "bets taken before the draw";
    // Steps of 25 ms are half a world second. The 250 of runUntil would be five, too coarse for
    // the tolerance of one second checked below.
    while (status(race) < 2)
        server.advance(25);
    // World seconds to the start (the test server runs the world 20 times as fast).
    auto secondsToStart = [&] {
        // The clock is read on the server's side and the gap scaled to world time: 500 ms before
        // the start gives 500 * 20 / 1000 = 10 seconds.
        qint64 now = 0;
        server.runOnServer([&](qms::GameServer &g) { now = g.context().clock.nowMs(); });
        return double(dbValue("SELECT start_ms FROM races WHERE id=?", race) - now) * 20 / 1000;
    };
    const double atDraw = secondsToStart();
    EXPECT_GE(atDraw, 80) << "betting opens with the draw, well before the start";
    EXPECT_EQ(bet(race, 10, 1, QStringLiteral("1")).str("bet"), QStringLiteral("1"));

    // Just before the close it still takes bets ...
    while (secondsToStart() > 12 && status(race) == 2)
        server.advance(25);
    // Makes sure the wait ended because of the time and not because betting had already closed.
    // The last half-second step leaves a little under 12 seconds.
    ASSERT_EQ(status(race), 2);
    EXPECT_EQ(bet(race, 10, 1, QStringLiteral("2")).str("bet"), QStringLiteral("1"));
    // ... and ten seconds before the start it is closed.
    while (status(race) < 3)
        server.advance(25);
    EXPECT_NEAR(secondsToStart(), 10, 1.0);
    const Answer late = bet(race, 10, 1, QStringLiteral("3"));
    EXPECT_FALSE(late.has("bet"));
    EXPECT_EQ(late.str("closed").toLongLong(), race);
}

} // namespace

namespace {

// A slip keeps the odds it was taken at; once the race is decided it says what each winning
// combination paid and what came back, and only the player's own slips are told.
TEST_F(RaceCycle, SlipsKeepTheirOddsAndTellWhatTheyPaid)
{
    const auto open = openRaces();
    ASSERT_FALSE(open.empty());
    const qint64 race = open.back();
    runUntil(race, 2);
    const Answer card = post(QStringLiteral("get-race.php?r=%1").arg(race), {}, token);
    const int n = card.str("r0horses").toInt();
    // The boxed bet below names runners 1 to 4.
    ASSERT_GE(n, 4);
    QStringList all, placed;
    for (int i = 1; i <= n; ++i) {
        all << QString::number(i);
        // Builds the expected odds text from the card, such as "1=3.50,2=8.00". Runner i is found
        // under h(i-1), and two fixed decimals are needed because the text is compared literally.
        placed << QStringLiteral("%1=%2").arg(i).arg(card.str("r0h" + std::to_string(i - 1) + "win").toDouble(), 0, 'f', 2);
    }
    const Answer win = bet(race, 100, 1, all.join(u','));
    ASSERT_EQ(win.str("bet"), QStringLiteral("1")) << win.body.constData();
    EXPECT_EQ(win.str("betodds"), placed.join(u','));
    // Has to come before the rival's bet, which is also of type 1 on this race and would make the
    // query ambiguous.
    EXPECT_EQ(dbValue("SELECT id FROM bets WHERE race_id=? AND bet_type=1", race), win.str("betid").toLongLong());
    const Answer box = bet(race, 10, 6, QStringLiteral("1,2,3,4"));
    ASSERT_EQ(box.str("bet"), QStringLiteral("1"));
    const QString rival = otherPlayer();
    // Sent by hand because bet() uses the demo player's token.
    ASSERT_EQ(post(QStringLiteral("make-bet.php?bet=1&r=%1&a=10&bt=1&s1=1").arg(race), {}, rival).str("bet"),
        QStringLiteral("1"));

    // Before the race is decided: the slips, their odds, nothing paid yet.
    Answer slips = post(QStringLiteral("get-bet-slips.php?r=%1").arg(race), {}, token);
    // Two and not three: the rival's slip on the same race is not counted. Slips are listed in the
    // order they were placed, so s0 is the Win and s1 the box.
    ASSERT_EQ(slips.str("slips"), QStringLiteral("2")) << slips.body.constData();
    EXPECT_EQ(slips.str("s0betid"), win.str("betid"));
    EXPECT_EQ(slips.str("s0desc"), win.str("betdesc"));
    EXPECT_EQ(slips.str("s0odds"), placed.join(u','));
    EXPECT_EQ(slips.str("s0settled"), QStringLiteral("0"));
    // While the race is undecided these keys are missing altogether, not present with a zero.
    EXPECT_FALSE(slips.has("s0paid") || slips.has("s0div"));

    runUntil(race, 3);
    slips = post(QStringLiteral("get-bet-slips.php?r=%1").arg(race), {}, token);
    // Decided but not yet paid out: the slip already tells its winnings while the bet waits for
    // the end of the race.
    ASSERT_EQ(slips.str("s0settled"), QStringLiteral("1"));
    // A Win on every runner: exactly the winner's line, paying what the bet row holds.
    const QString winner = QString::number(
        dbValue("SELECT barrier FROM race_entries WHERE race_id=? AND finish_place=1", race));
    const qint64 paid = dbValue("SELECT payout FROM bets WHERE id=?", win.str("betid").toLongLong());
    EXPECT_GT(paid, 0);
    EXPECT_EQ(slips.str("s0paid").toLongLong(), paid);
    // The text begins with the winner's number and " paid ", so runner 1 cannot pass for runner
    // 11. The absence of a line break shows that just one combination won.
    const QString line = slips.str("s0div");
    EXPECT_TRUE(line.startsWith(winner + QStringLiteral(" paid "))) << line.toStdString();
    EXPECT_TRUE(line.endsWith(QString::fromStdString(qms::race::formatDollars(paid)))) << line.toStdString();
    EXPECT_FALSE(line.contains(u'\n'));
    // The boxed trifecta names the first three when they are among its horses, else pays nothing.
    const qint64 boxPaid = dbValue("SELECT payout FROM bets WHERE id=?", box.str("betid").toLongLong());
    EXPECT_EQ(slips.str("s1paid").toLongLong(), boxPaid);
    EXPECT_EQ(slips.str("s1div").isEmpty(), boxPaid == 0);

    // A race no longer kept has no slips; someone else's slips are never listed.
    const Answer gone = post(QStringLiteral("get-bet-slips.php?r=999999"), {}, token);
    // An unknown race is a valid question with an empty answer, whereas a malformed id is refused
    // with a message.
    EXPECT_EQ(gone.str("slips"), QStringLiteral("0"));
    EXPECT_FALSE(gone.has("message"));
    EXPECT_TRUE(post(QStringLiteral("get-bet-slips.php?r=x"), {}, token).has("message"));
    const Answer theirs = post(QStringLiteral("get-bet-slips.php?r=%1").arg(race), {}, rival);
    EXPECT_EQ(theirs.str("slips"), QStringLiteral("1"));
    EXPECT_EQ(theirs.str("s0betid").toLongLong(), dbValue("SELECT id FROM bets WHERE race_id=? AND player_id<>?", race, demoId));
}

} // namespace
