/*
 * Checks breeding, the stud farm search and the mare lists through the server's scripts, signed in
 * as the demo player. The fixture looks up that player's horses, sets a known cash balance and
 * adds a second player whose stallion is for hire. Tests then prepare conditions directly in the
 * database, call a script, and compare cash, horse rows and cooldowns with what the rules demand.
 * World time runs 20 times as fast as the clock that the tests advance, so world durations are
 * divided by 20.
 */
#include "ServerFixture.h"

#include <functional>

#include "breeding/Genetics.h"
#include "stable/StableScripts.h"

// Breeding over HTTP: the demo player's mares (ratings 2 and 14) and a stallion of another
// player standing at stud for $500 (rating 1: fees 400 to 999).
class Breeding : public ServerFixture
{
protected:
    // A fatal failure in here makes GoogleTest skip the test body, so no test runs without a
    // token.
    void SetUp() override
    {
        ServerFixture::SetUp();
        token = signInDemo();
        ASSERT_FALSE(token.isEmpty());
        me = dbValue("SELECT id FROM players WHERE username='demo'");
        // The youngest mare, which the mare lists are expected to show first. Gender is 1 for a
        // mare, 2 for a gelding and 3 for a stallion.
        mare = dbValue("SELECT id FROM horses WHERE owner_id=? AND gender=1 ORDER BY age LIMIT 1", me);
        gelding = dbValue("SELECT id FROM horses WHERE owner_id=? AND gender=2 LIMIT 1", me);
        ownStallion = dbValue("SELECT id FROM horses WHERE owner_id=? AND gender=3 LIMIT 1", me);
        dbExec("UPDATE players SET cash=100000 WHERE id=?", me);
        dbExec("INSERT INTO players(username, cash, created) VALUES('studmaster', 1000, 0)");
        owner = dbValue("SELECT id FROM players WHERE username='studmaster'");
        stallion = addHorse(owner, 3, 5, 1, "Velvet Thunder");
        // stud=1 offers the stallion to everyone, while 2 restricts him to the owner's friends.
        // The $500 fee lies inside the 400 to 999 allowed for his rating.
        dbExec("UPDATE horses SET stud=1, cost=500 WHERE id=?", stallion);
    }
    // Inserts a named horse (colored=1), since an unnamed mare is refused for breeding. The
    // highest id is the new row as long as nothing else inserts a horse between the two
    // statements.
    qint64 addHorse(qint64 who, int gender, int age, int breeding, const char *name)
    {
        dbExec("INSERT INTO horses(owner_id, name, colored, age, gender, breeding, col1, col2, col3, col4, col5, strength, "
               "endurance, start_strength, start_endurance) VALUES(?,?,1,?,?,?,1,2,3,4,5,30,30,30,30)",
               who, QString::fromUtf8(name), age, gender, breeding);
        return dbValue("SELECT MAX(id) FROM horses");
    }
    Answer call(const QString &script) { return post(script, {}, token); }
    // The dam goes in h and the sire in s. Swapping the arguments would offer a stallion as the
    // mare.
    Answer breed(qint64 dam, qint64 sire) { return call(QStringLiteral("breed-horse.php?h=%1&s=%2").arg(dam).arg(sire)); }
    qint64 cash(qint64 who) { return dbValue("SELECT cash FROM players WHERE id=?", who); }
    qint64 horses() { return dbValue("SELECT COUNT(*) FROM horses"); }
    // The stables' record of one horse, by id.
    std::string stall(const Answer &a, qint64 id)
    {
        for (int i = 0; a.has("myh" + std::to_string(i) + "id"); ++i)
            if (a.str("myh" + std::to_string(i) + "id").toLongLong() == id)
                return "myh" + std::to_string(i);
        return {};
    }
    // Takes seconds of the server's clock, not world seconds: 720 here are 14,400 in the world, or
    // 4 hours.
    void advanceSeconds(qint64 s) { server.advance(s * 1000); }

    QString token;
    qint64 me = 0, mare = 0, gelding = 0, ownStallion = 0, owner = 0, stallion = 0;
};

TEST_F(Breeding, FeeMovesOnceAndTheReservedFoalIsBornAfterItsGestation)
{
    const Answer a = breed(mare, stallion);
    ASSERT_EQ(a.str("success"), "1") << a.body.toStdString();
    const qint64 foal = a.str("foal").toLongLong();
    ASSERT_GT(foal, 0);
    EXPECT_EQ(cash(me), 100000 - 500);
    EXPECT_EQ(cash(owner), 1000 + 475); // the stud farm keeps 5 %
    // The foal's row exists from the moment of breeding, unnamed and already owned by the mare's
    // owner, who is also recorded as its breeder.
    EXPECT_EQ(dbValue("SELECT COUNT(*) FROM horses WHERE owner_id=? AND sire=? AND dam=? AND breeder_id=? AND colored=0",
                      me, stallion, mare, me),
              1);

    // Reserved: age 0 and minutes until birth (4 world hours at time scale 20: 12 minutes).
    Answer s = call(QStringLiteral("get-stable-horses.php"));
    std::string p = stall(s, foal);
    ASSERT_FALSE(p.empty());
    EXPECT_EQ(s.str(p + "age"), "0");
    EXPECT_EQ(s.str(p + "studfarm"), "12");
    // A foal cannot be named before it is born.
    EXPECT_FALSE(call(QStringLiteral("name-horse.php?h=%1").arg(foal)).has("success"));

    // One foal per mare per cooldown; the second try costs nothing.
    EXPECT_TRUE(breed(mare, stallion).str("message").contains(QLatin1String("next foal")));
    EXPECT_EQ(cash(me), 100000 - 500);
    EXPECT_EQ(cash(owner), 1475);

    // One second beyond the gestation, so that the check does not sit on the exact moment of
    // birth.
    advanceSeconds(qint64(qms::breeding::kGestationSeconds / 20) + 1);
    s = call(QStringLiteral("get-stable-horses.php"));
    p = stall(s, foal);
    EXPECT_EQ(s.str(p + "studfarm"), "0");
    EXPECT_EQ(s.str(p + "age"), "0"); // a newborn
    // The name travels in the form and the colors in the query string. Success also sets colored
    // to 1, which the query below relies on.
    EXPECT_EQ(post(QStringLiteral("name-horse.php?h=%1&col1=16744192&col2=0&col3=255&col4=65280").arg(foal),
                   {{QStringLiteral("name"), QStringLiteral("First Light")}}, token)
                  .str("success"),
              "1");
    EXPECT_EQ(dbValue("SELECT col1 FROM horses WHERE id=? AND name='First Light' AND colored=1", foal), 16744192);

    // Comes on top of the gestation already waited out, so the full cooldown has passed since the
    // first breeding.
    advanceSeconds(qint64(qms::breeding::kFoalCooldownSeconds / 20));
    EXPECT_EQ(breed(mare, stallion).str("success"), "1");
}

TEST_F(Breeding, RefusedBreedingsChangeNothing)
{
    // One year old, against the five years of the other horses added here, so that her age is what
    // rules her out.
    const qint64 young = addHorse(me, 1, 1, 3, "Tiny Tansy");
    const qint64 theirMare = addHorse(owner, 1, 5, 3, "Other Mare");
    const qint64 homeStallion = addHorse(owner, 3, 5, 3, "Stays Home");
    // setUp spoils one condition and undo puts it back, so a case is refused for its own reason
    // and leaves nothing behind for the next.
    struct Case
    {
        const char *what;
        std::function<void()> setUp, undo;
        qint64 dam, sire;
    };
    // Cases that need no preparation still need something callable, because calling an empty
    // std::function throws.
    const auto nothing = [] {};
    // The limits are probed closely: cash of 499 is one dollar short of the fee, and a cost of 5
    // is below the 400 minimum for this rating.
    const std::vector<Case> cases = {
        {"gelding as dam", nothing, nothing, gelding, stallion},
        {"too young", nothing, nothing, young, stallion},
        {"someone else's mare", nothing, nothing, theirMare, stallion},
        {"stallion not at stud", nothing, nothing, mare, homeStallion},
        {"a mare as sire", nothing, nothing, mare, theirMare},
        {"no such stallion", nothing, nothing, mare, 999999},
        {"not enough cash", [&] { dbExec("UPDATE players SET cash=499 WHERE id=?", me); },
         [&] { dbExec("UPDATE players SET cash=100000 WHERE id=?", me); }, mare, stallion},
        {"stables full", [&] { dbExec("UPDATE players SET stable_size=5 WHERE id=?", me); },
         [&] { dbExec("UPDATE players SET stable_size=6 WHERE id=?", me); }, mare, stallion},
        {"fee outside the rating's range", [&] { dbExec("UPDATE horses SET cost=5 WHERE id=?", stallion); },
         [&] { dbExec("UPDATE horses SET cost=500 WHERE id=?", stallion); }, mare, stallion},
        {"unnamed mare", [&] { dbExec("UPDATE horses SET colored=0 WHERE id=?", mare); },
         [&] { dbExec("UPDATE horses SET colored=1 WHERE id=?", mare); }, mare, stallion},
        {"private stud", [&] { dbExec("UPDATE horses SET stud=2 WHERE id=?", stallion); },
         [&] { dbExec("UPDATE horses SET stud=1 WHERE id=?", stallion); }, mare, stallion},
    };
    for (const Case &c : cases) {
        c.setUp();
        // Read after setUp, which may itself change the cash: in the case of too little cash, an
        // earlier reading of 100000 would not match the 499 left afterwards.
        const qint64 mine = cash(me), theirs = cash(owner), all = horses();
        const Answer a = breed(c.dam, c.sire);
        EXPECT_FALSE(a.has("success")) << c.what;
        EXPECT_FALSE(a.str("message").isEmpty()) << c.what;
        EXPECT_EQ(cash(me), mine) << c.what;
        EXPECT_EQ(cash(owner), theirs) << c.what;
        EXPECT_EQ(horses(), all) << c.what;
        // A refused attempt must not start the mare's cooldown. The final breedings of this test
        // depend on that too.
        EXPECT_EQ(dbValue("SELECT next_foal_at FROM horses WHERE id=?", mare), 0) << c.what;
        c.undo();
    }
    // A private stud is open to the owner's friends.
    dbExec("UPDATE horses SET stud=2 WHERE id=?", stallion);
    EXPECT_NE(call(QStringLiteral("get-stud-horses.php?pr=1&s=1&evo=0")).str("sth0id").toLongLong(), stallion);
    // The friendship is entered on the stallion owner's side: player_id is the owner and friend_id
    // the visitor.
    dbExec("INSERT INTO friends(player_id, friend_id, since) VALUES(?,?,0)", owner, me);
    EXPECT_EQ(call(QStringLiteral("get-stud-horses.php?pr=1&s=1&evo=0")).str("sth0id").toLongLong(), stallion);
    EXPECT_EQ(breed(mare, stallion).str("success"), "1");
    EXPECT_EQ(cash(owner), 1000 + 475);
    // Clears what the successful breeding left behind: the fee paid, the mare's cooldown and the
    // place taken by the new foal. Otherwise the next breeding could be refused for one of these.
    dbExec("UPDATE players SET cash=100000 WHERE id=?", me);
    dbExec("UPDATE horses SET next_foal_at=0 WHERE id=?", mare);
    dbExec("UPDATE players SET stable_size=8 WHERE id=?", me);
    // The player's own stallion needs no stud listing and no fee.
    EXPECT_EQ(breed(mare, ownStallion).str("success"), "1");
    EXPECT_EQ(cash(me), 100000);
}

TEST_F(Breeding, StudFarmSearchFiltersSortsAndPages)
{
    advanceSeconds(1); // the world puts a stallion of each rating to stud
    // pr=-1 asks for all ratings, s=0 sorts by rising fee and evo=0 keeps ratings up to 30.
    Answer a = call(QStringLiteral("get-stud-horses.php?pr=-1&g=0&s=0&evo=0"));
    int n = 0;
    // Below any real fee, so the first entry passes the ordering check.
    qint64 last = -1;
    for (; a.has("sth" + std::to_string(n) + "id"); ++n) {
        const std::string p = "sth" + std::to_string(n);
        EXPECT_EQ(a.str(p + "gender"), "3");
        EXPECT_GE(a.str(p + "age").toInt(), 2);
        EXPECT_LE(a.str(p + "breeding").toInt(), 30);
        EXPECT_GE(a.str(p + "cost").toLongLong(), last); // cheapest first
        last = a.str(p + "cost").toLongLong();
    }
    EXPECT_EQ(n, 30); // a page
    EXPECT_EQ(a.str("more"), "1");
    EXPECT_EQ(call(QStringLiteral("get-stud-horses.php?pr=-1&evo=0&page=1")).has("sth0id"), true);

    a = call(QStringLiteral("get-stud-horses.php?pr=1&g=0&s=1&evo=0"));
    ASSERT_TRUE(a.has("sth1id")); // the game's stallion and studmaster's
    for (int i = 0; a.has("sth" + std::to_string(i) + "id"); ++i)
        EXPECT_EQ(a.str("sth" + std::to_string(i) + "breeding"), "1");
    EXPECT_EQ(a.str("sth0cost"), "500"); // dearest first

    // evo=1 switches to the ratings above 30, whose fee comes from fixedStudFee.
    a = call(QStringLiteral("get-stud-horses.php?pr=-1&g=0&s=0&evo=1"));
    ASSERT_TRUE(a.has("sth0id"));
    EXPECT_EQ(a.str("sth0breeding"), "31");
    EXPECT_EQ(a.str("sth0cost").toLongLong(), qms::stable::fixedStudFee(31));

    a = call(QStringLiteral("get-stud-horses.php?pr=-2&g=0&s=0&evo=0")); // own stallions, at stud or not
    EXPECT_EQ(a.str("sth0id").toLongLong(), ownStallion);
    EXPECT_EQ(a.str("sth0mine"), "1");
    EXPECT_FALSE(a.has("sth1id"));
    EXPECT_FALSE(call(QStringLiteral("get-stud-horses.php?pr=1&g=1&evo=0")).has("sth0id")); // rating 1 is group 3
}

TEST_F(Breeding, MarePickersOfTheStudFarmAndTheLab)
{
    // Collects the ids in the order of the reply, so the comparisons below check the sorting as
    // well as the content.
    const auto ids = [&](const Answer &a) {
        std::vector<qint64> v;
        for (int i = 0; a.has("myh" + std::to_string(i) + "id"); ++i)
            v.push_back(a.str("myh" + std::to_string(i) + "id").toLongLong());
        return v;
    };
    // With two mares, sorting by falling age picks the one that the fixture did not. The lists are
    // expected to start with the younger.
    const qint64 older = dbValue("SELECT id FROM horses WHERE owner_id=? AND gender=1 ORDER BY age DESC LIMIT 1", me);
    EXPECT_EQ(ids(call(QStringLiteral("get-breedable-mares.php"))), (std::vector<qint64>{mare, older}));
    ASSERT_EQ(breed(mare, stallion).str("success"), "1");
    // In foal: gone from the stud farm's picker, still offered pills in the lab.
    EXPECT_EQ(ids(call(QStringLiteral("get-breedable-mares.php"))), (std::vector<qint64>{older}));
    EXPECT_EQ(ids(call(QStringLiteral("get-breedable-mares2.php"))), (std::vector<qint64>{mare, older}));
}

TEST_F(Breeding, OwnEvoStallionCostsWhatTheStudFarmShows)
{
    // Rating 31: 15 % of the Zelcoin base 3000, and no dollars.
    dbExec("UPDATE horses SET breeding=31 WHERE id=?", ownStallion);
    // 15 % of 3000 is 450, so 449 is one Zelcoin short and must be refused.
    dbExec("UPDATE players SET cash2=449 WHERE id=?", me);
    EXPECT_FALSE(breed(mare, ownStallion).has("success"));
    dbExec("UPDATE players SET cash2=1000 WHERE id=?", me);
    // The same mare succeeds at once, since the refusal started no cooldown. The fee leaves cash2
    // and the dollars in cash stay as they were.
    EXPECT_EQ(breed(mare, ownStallion).str("success"), "1");
    EXPECT_EQ(dbValue("SELECT cash2 FROM players WHERE id=?", me), 1000 - 450);
    EXPECT_EQ(cash(me), 100000);
}
