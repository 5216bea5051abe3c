/*
 * Sends requests to a running test server and checks two things for each feature: the keys in the
 * answer and the rows left in the database. The fixture signs in the demo player first, and the
 * token it gets goes along with most requests, while dbValue and dbExec read and arrange the data
 * behind the server's back. Most tests read or prepare rows, send a request, compare the answer,
 * and query again, so that a refusal is also shown to have changed nothing. A few tests move the
 * server's clock forward or run code inside the server where a request alone would not do.
 */
#include <set>

#include "Modules.h"
#include "ServerFixture.h"

namespace {

class World : public ServerFixture
{
protected:
    // The base fixture has to be set up first, since signing in needs its server. A failed ASSERT
    // here makes the test framework skip the test body, so no test runs without a token.
    void SetUp() override
    {
        ServerFixture::SetUp();
        token = signInDemo();
        ASSERT_FALSE(token.isEmpty());
        demoId = dbValue("SELECT id FROM players WHERE username='demo'");
    }
    // Runs a query on every call, so it gives the country as it is now. Tests that compare before
    // and after must keep the earlier value in a variable.
    qint64 demoCountry() { return dbValue("SELECT country_id FROM players WHERE id=?", demoId); }

    QString token;
    // Owner 0 stands for the computer's horses in the queries below, so a test working with this
    // still at 0 would touch those rows instead of the demo's.
    qint64 demoId = 0;
};

TEST_F(World, CountriesCoverEveryClassAndAirportTab)
{
    // The answer is flat: "countries" holds the count, and the fields of entry i are keyed by
    // prefix and name, such as c0cid or c3creq.
    const Answer a = post(QStringLiteral("get-countries.php"), {}, token);
    const int n = a.str("countries").toInt();
    ASSERT_GT(n, 0);
    // Sets drop duplicates. Several countries may share a class or a tab; the loops below only ask
    // that each value turns up at least once.
    std::set<int> codes, tabs;
    QString demoHome;
    for (int i = 0; i < n; ++i) {
        const std::string c = "c" + std::to_string(i);
        for (const char *k : {"cid", "cname", "creq", "players", "ctab"})
            ASSERT_TRUE(a.has(c + k)) << c << k;
        codes.insert(a.str(c + "creq").toInt());
        tabs.insert(a.str(c + "ctab").toInt());
        // If the demo's country is missing from the list, demoHome stays empty and the line break
        // check below fails.
        if (a.str(c + "cid").toLongLong() == demoCountry())
            demoHome = a.str(c + "players");
    }
    for (int code = 0; code <= 21; ++code)
        EXPECT_TRUE(codes.count(code)) << "no country of class " << code;
    for (int tab = 0; tab <= 7; ++tab)
        EXPECT_TRUE(tabs.count(tab)) << "no country on tab " << tab;
    // One name per line, each ended by a line break; simulated players share the demo's country.
    EXPECT_TRUE(demoHome.endsWith(u'\n'));
    // Splitting compares whole lines, so a longer name that merely contains "demo" does not count.
    // The final line break only adds an empty last entry.
    EXPECT_TRUE(demoHome.split(u'\n').contains(QStringLiteral("demo")));
}

TEST_F(World, ComputerHorsesSpanRatingsGendersAndAges)
{
    // The number of ratings and genders is exact, so adding or losing one in the world data fails
    // here. The ages need only be varied enough.
    EXPECT_EQ(dbValue("SELECT COUNT(DISTINCT breeding) FROM horses WHERE owner_id=0"), 32);
    EXPECT_EQ(dbValue("SELECT COUNT(DISTINCT gender) FROM horses WHERE owner_id=0"), 3);
    EXPECT_GT(dbValue("SELECT COUNT(*) FROM horses WHERE owner_id=0 AND age=0"), 0);
    EXPECT_GT(dbValue("SELECT COUNT(DISTINCT age) FROM horses WHERE owner_id=0"), 20);
    // Counts offenders: one horse without a name, or with either value below 10, is enough to
    // fail.
    EXPECT_EQ(dbValue("SELECT COUNT(*) FROM horses WHERE owner_id=0 AND (name='' OR strength<10 OR endurance<10)"), 0);
    // Better pedigrees make better horses on average.
    EXPECT_GT(dbValue("SELECT AVG(strength+endurance) FROM horses WHERE breeding>=25"),
              dbValue("SELECT AVG(strength+endurance) FROM horses WHERE breeding<=5") + 20);
    // A horse counts once as soon as one of its five values differs from 2, however many of them
    // do.
    EXPECT_GT(dbValue("SELECT COUNT(*) FROM horses WHERE owner_id=0 AND (cond1<>2 OR cond2<>2 OR cond3<>2 OR cond4<>2 OR cond5<>2)"), 100);
}

TEST_F(World, ChangeCountryMovesThePlayer)
{
    // The ordering makes the pick repeatable, and the name check below relies on it: Brightwater
    // must be the open country with the lowest id.
    const qint64 target = dbValue("SELECT id FROM countries WHERE creq=0 ORDER BY id LIMIT 1");
    const Answer a = post(QStringLiteral("change-country.php?c=%1").arg(target), {}, token);
    EXPECT_EQ(a.str("success"), QStringLiteral("1"));
    EXPECT_EQ(a.str("cid").toLongLong(), target);
    EXPECT_EQ(a.str("cname"), QStringLiteral("Brightwater"));
    EXPECT_EQ(demoCountry(), target);
    // Travelling to the country the player is in is fine too.
    EXPECT_EQ(post(QStringLiteral("change-country.php?c=%1").arg(target), {}, token).str("success"), QStringLiteral("1"));
}

TEST_F(World, ChangeCountryRefusesBadOrForbiddenTargetsAndChangesNothing)
{
    // Read before any request, as the loop and the final check compare against it.
    const qint64 home = demoCountry();
    const qint64 vipOnly = dbValue("SELECT id FROM countries WHERE creq=14");
    const qint64 priv = dbValue("SELECT id FROM countries WHERE creq=16");
    // Missing, empty, non-numeric, zero, negative, unknown and fractional ids, SQL text, a number
    // too large for 64 bits, and two real countries closed to the demo. "2.5" and "1 OR 1=1" start
    // with plausible ids, so reading just the leading digits would wrongly move the player.
    const QString cases[] = {
        "change-country.php", "change-country.php?c=", "change-country.php?c=abc", "change-country.php?c=0",
        "change-country.php?c=-3", "change-country.php?c=99999", "change-country.php?c=2.5",
        "change-country.php?c=1%20OR%201=1", "change-country.php?c=2;DROP%20TABLE%20players",
        "change-country.php?c=99999999999999999999999",
        QStringLiteral("change-country.php?c=%1").arg(vipOnly), QStringLiteral("change-country.php?c=%1").arg(priv),
    };
    for (const QString &c : cases) {
        const Answer a = post(c, {}, token);
        // A refusal still has HTTP status 200. It shows in the absent "success" key and in a
        // message.
        EXPECT_EQ(a.status, 200);
        EXPECT_FALSE(a.has("success")) << qPrintable(c);
        EXPECT_FALSE(a.str("message").isEmpty()) << qPrintable(c);
        EXPECT_EQ(a.str("cid").toLongLong(), home); // the generic fields still tell the truth
    }
    EXPECT_EQ(demoCountry(), home);
    EXPECT_GT(dbValue("SELECT COUNT(*) FROM players"), 0);

    // Starter countries turn away players with 10 wins or more.
    const qint64 starter = dbValue("SELECT id FROM countries WHERE creq=4 AND id<>? LIMIT 1", home);
    // No horse reaches the limit of 10 alone, so the refusal rests on the sum over the stable:
    // four horses make 20. The starter country was picked to differ from home, because travelling
    // to the current country succeeds.
    dbExec("UPDATE horses SET wins=5 WHERE owner_id=?", demoId);
    EXPECT_FALSE(post(QStringLiteral("change-country.php?c=%1").arg(starter), {}, token).has("success"));
    // The same target was refused in the loop above; the vip flag is what opens it.
    dbExec("UPDATE players SET vip=1 WHERE id=?", demoId);
    EXPECT_EQ(post(QStringLiteral("change-country.php?c=%1").arg(vipOnly), {}, token).str("success"), QStringLiteral("1"));
}

TEST_F(World, StablesListOwnHorsesWithRunnerKeys)
{
    // Without a "u" parameter the script lists the signed-in player's own stable.
    const Answer a = post(QStringLiteral("get-stable-horses.php"), {}, token);
    EXPECT_EQ(a.str("stablename"), QStringLiteral("demo"));
    // This is the capacity, not the number of horses: six places, four of them taken.
    EXPECT_EQ(a.str("stablesize"), QStringLiteral("6"));
    EXPECT_TRUE(a.has("brushType"));
    EXPECT_TRUE(a.has("expansion"));
    // Counts by probing myh0id, myh1id and so on up to the first gap, so the horses must be
    // numbered without holes.
    int n = 0;
    while (a.has("myh" + std::to_string(n) + "id"))
        ++n;
    EXPECT_EQ(n, 4);
    for (const char *k : {"name", "col1", "col2", "col3", "col4", "col5", "age", "gender", "breeding", "str", "end", "cond1",
                          "cond5", "cform", "feed", "train", "happy", "health", "uid", "uname", "mine", "colored", "rid"})
        EXPECT_TRUE(a.has(std::string("myh0") + k)) << k;
    EXPECT_EQ(a.str("myh0mine"), QStringLiteral("1"));
    EXPECT_EQ(a.str("myh0uname"), QStringLiteral("demo"));
    EXPECT_FALSE(a.str("myh0name").isEmpty());
    EXPECT_NE(a.str("myh0col1"), a.str("myh0col2"));

    // Equipped items ride along under the horse's own id, whatever the prefix.
    const qint64 first = a.str("myh0id").toLongLong();
    dbExec("INSERT INTO items(owner_id, horse_id, item_id, slot, level, cond, special1) VALUES(?, ?, 413, 1, 2, 80, 255)", demoId,
           first);
    const Answer equipped = post(QStringLiteral("get-stable-horses.php"), {}, token);
    // Item keys use the horse's database id, not its place in the list: for a horse with id 12,
    // slot 1 gives h12itemslot1id.
    const std::string slot = "h" + std::to_string(first) + "itemslot1";
    EXPECT_EQ(equipped.str(slot + "id"), QStringLiteral("413"));
    EXPECT_EQ(equipped.str(slot + "level"), QStringLiteral("2"));
    EXPECT_EQ(equipped.str(slot + "col3"), QStringLiteral("255"));
    // An empty slot sends no keys at all.
    EXPECT_FALSE(equipped.has("h" + std::to_string(first) + "itemslot2id"));

    // A frozen horse is not in the stables.
    dbExec("UPDATE horses SET alive=4 WHERE id=(SELECT MAX(id) FROM horses WHERE owner_id=?)", demoId);
    // Freezing one of four leaves myh0 to myh2, so index 3 must be gone.
    EXPECT_FALSE(post(QStringLiteral("get-stable-horses.php"), {}, token).has("myh3id"));
}

TEST_F(World, VisitingAnotherStableShowsHorsesAsNotMine)
{
    // Signing up needs no token. The rest of the test depends on this second account, hence the
    // ASSERT.
    ASSERT_EQ(post(QStringLiteral("sendSignup.php"), {{QStringLiteral("email"), QStringLiteral("v@example.org")}}).str("success"),
              QStringLiteral("1"));
    const qint64 other = dbValue("SELECT id FROM players WHERE email='v@example.org'");
    const Answer a = post(QStringLiteral("get-stable-horses.php?u=%1").arg(other), {}, token);
    EXPECT_FALSE(a.str("stablename").isEmpty());
    EXPECT_FALSE(a.str("stablename").contains(u'@')); // other players never see an e-mail address
    EXPECT_EQ(a.str("myh0mine"), QStringLiteral("0"));
    // A new account has a single horse, so the numbering ends at 0.
    EXPECT_FALSE(a.has("myh1id"));
    EXPECT_FALSE(a.has("brushType"));
    EXPECT_EQ(a.str("pid").toLongLong(), demoId); // the answer is still for the signed-in player

    // Id 0 matters here: it owns the computer's horses, yet must not open as a stable.
    for (const QString &u : {QStringLiteral("0"), QStringLiteral("x"), QStringLiteral("99999"), QStringLiteral("1 OR 1=1")}) {
        // Encoding keeps the spaces and the equals sign of "1 OR 1=1" inside the value of "u".
        const Answer r = post(QStringLiteral("get-stable-horses.php?u=") + QString::fromLatin1(QUrl::toPercentEncoding(u)), {}, token);
        EXPECT_FALSE(r.has("myh0id")) << qPrintable(u);
        EXPECT_FALSE(r.str("message").isEmpty());
    }
}

TEST_F(World, ExpandingStablesTakesCashOnlyWhenThereIsEnough)
{
    // Price and balance come from the same answer, so the sum below holds for whatever amounts the
    // world starts with.
    const Answer s = post(QStringLiteral("get-stable-horses.php"), {}, token);
    const qint64 cost = s.str("expansion").toLongLong();
    const qint64 cash = s.str("cash").toLongLong();
    ASSERT_GT(cost, 0);
    const Answer a = post(QStringLiteral("expand-stables.php"), {}, token);
    EXPECT_EQ(a.str("success"), QStringLiteral("1"));
    EXPECT_EQ(a.str("cash").toLongLong(), cash - cost);
    // One purchase adds one place, from 6 to 7.
    EXPECT_EQ(dbValue("SELECT stable_size FROM players WHERE id=?", demoId), 7);

    dbExec("UPDATE players SET cash=10 WHERE id=?", demoId);
    const Answer poor = post(QStringLiteral("expand-stables.php"), {}, token);
    EXPECT_FALSE(poor.has("success"));
    EXPECT_EQ(poor.str("cash"), QStringLiteral("10"));
    EXPECT_EQ(dbValue("SELECT stable_size FROM players WHERE id=?", demoId), 7);

    // With this much cash, only the size limit of 15 can be the reason for the refusal.
    dbExec("UPDATE players SET cash=1000000000000, stable_size=15 WHERE id=?", demoId);
    EXPECT_FALSE(post(QStringLiteral("expand-stables.php"), {}, token).has("success"));
    EXPECT_EQ(dbValue("SELECT stable_size FROM players WHERE id=?", demoId), 15);
}

TEST_F(World, UnfreezeAndDeletionRequestAnswerWithMessages)
{
    // No horse is frozen yet, so there is nothing to bring back.
    Answer a = post(QStringLiteral("res-horse.php"), {}, token);
    EXPECT_FALSE(a.has("success"));
    EXPECT_FALSE(a.str("message").isEmpty());

    const qint64 horse = dbValue("SELECT MAX(id) FROM horses WHERE owner_id=?", demoId);
    dbExec("UPDATE horses SET alive=4 WHERE id=?", horse);
    const Answer offer = post(QStringLiteral("get-my-details.php"), {}, token);
    EXPECT_EQ(offer.str("msgtype"), QStringLiteral("69")); // the unfreeze offer
    EXPECT_TRUE(offer.str("message").contains(QLatin1String("frozen")));
    // Unfreezing costs 50: 10 is refused here, and 60 leaves 10 further down.
    dbExec("UPDATE players SET cash2=10 WHERE id=?", demoId);
    a = post(QStringLiteral("res-horse.php"), {}, token);
    EXPECT_FALSE(a.has("success"));
    EXPECT_EQ(dbValue("SELECT alive FROM horses WHERE id=?", horse), 4);
    EXPECT_EQ(a.str("cash2"), QStringLiteral("10"));

    dbExec("UPDATE players SET cash2=60 WHERE id=?", demoId);
    // Another player's token reaches only that player's horses and Zelcoins.
    dbExec("INSERT INTO players(username, cash2) VALUES('other', 500)");
    const qint64 other = dbValue("SELECT id FROM players WHERE username='other'");
    QString otherToken;
    // Opening a session needs the server's own context, so the lambda runs inside the server and
    // writes the token through a reference.
    server.runOnServer([&](qms::GameServer &g) { otherToken = qms::openSession(g.context(), other); });
    // This player has 500, so the refusal is not about money: the frozen horse belongs to someone
    // else.
    EXPECT_FALSE(post(QStringLiteral("res-horse.php"), {}, otherToken).has("success"));
    EXPECT_EQ(dbValue("SELECT alive FROM horses WHERE id=?", horse), 4);
    EXPECT_EQ(dbValue("SELECT cash2 FROM players WHERE id=?", other), 500);

    a = post(QStringLiteral("res-horse.php"), {}, token);
    EXPECT_EQ(a.str("success"), QStringLiteral("1"));
    EXPECT_EQ(a.str("cash2"), QStringLiteral("10"));
    EXPECT_EQ(dbValue("SELECT alive FROM horses WHERE id=?", horse), 1);

    a = post(QStringLiteral("request-platform-data-delete-logged-in.php"), {}, token);
    EXPECT_FALSE(a.str("message").isEmpty());
    EXPECT_GT(dbValue("SELECT deletion_requested FROM players WHERE id=?", demoId), 0);
    // A repeated request must be recognised, which shows in a different message.
    const Answer again = post(QStringLiteral("request-platform-data-delete-logged-in.php"), {}, token);
    EXPECT_NE(again.str("message"), a.str("message"));

    // Nothing happens before two weeks are up; then the account's personal data is gone and its
    // horses go back to the game.
    const qint64 horses = dbValue("SELECT COUNT(*) FROM horses WHERE owner_id=?", demoId);
    // The clock moves in milliseconds. Thirteen days and then two more put the checks on either
    // side of the 14-day limit.
    server.advance(13LL * 24 * 3600 * 1000);
    EXPECT_FALSE(post(QStringLiteral("get-my-details.php"), {}, token).has("sesslost"));
    server.advance(2LL * 24 * 3600 * 1000);
    EXPECT_TRUE(post(QStringLiteral("get-my-details.php"), {}, token).has("sesslost"));
    EXPECT_TRUE(signInDemo().isEmpty());
    EXPECT_EQ(dbValue("SELECT COUNT(*) FROM horses WHERE owner_id=?", demoId), 0);
    // Apart from horses of simulated players, every horse must now have owner 0, so none may be
    // left with a vanished owner.
    EXPECT_EQ(dbValue("SELECT COUNT(*) FROM horses WHERE owner_id=0"),
              dbValue("SELECT COUNT(*) FROM horses WHERE owner_id NOT IN (SELECT player_id FROM social_players WHERE sim>0)"));
    // Counted before the deletion; without it, the zero above could also mean that there were
    // never any horses.
    EXPECT_GT(horses, 0);
    // AND binds tighter than OR: no row at all may be named demo, and the demo's own row, if it
    // still exists, may hold no password hash.
    EXPECT_EQ(dbValue("SELECT COUNT(*) FROM players WHERE username='demo' OR pw_hash<>'' AND id=?", demoId), 0);
}

TEST_F(World, UnknownScriptsAndOversizedTextAreRefused)
{
    const Answer unknown = post(QStringLiteral("no-such-script.php"), {}, token);
    EXPECT_EQ(unknown.status, 200);
    EXPECT_FALSE(unknown.str("message").isEmpty());

    const qint64 home = demoCountry();
    const qint64 open = dbValue("SELECT id FROM countries WHERE creq=0 LIMIT 1");
    // If both were the same country, the final check would hold even after a successful move.
    ASSERT_NE(home, open);
    const QString move = QStringLiteral("change-country.php?c=%1").arg(open);
    // The move itself is valid, so the extra text is the only reason to refuse it: first one long
    // field, then a much larger body.
    const Answer huge = post(move, {{QStringLiteral("note"), QString(5000, u'x')}}, token);
    EXPECT_FALSE(huge.has("success"));
    EXPECT_FALSE(huge.str("message").isEmpty());
    const Answer body = post(move, {{QStringLiteral("n"), QString(70000, u'x')}}, token);
    EXPECT_FALSE(body.has("success"));
    EXPECT_EQ(demoCountry(), home);
}

TEST_F(World, SitePagesAreSmallHtmlPages)
{
    const Answer terms = get(QStringLiteral("/terms_privacy.php"));
    EXPECT_EQ(terms.status, 200);
    EXPECT_TRUE(terms.body.contains("<html"));
    EXPECT_TRUE(terms.body.contains("Privacy"));

    // Written straight to the database to put markup into the address; the page has to escape it
    // on output.
    dbExec("UPDATE players SET email='<b>me</b>@x.org' WHERE id=?", demoId);
    const Answer profile = get(QStringLiteral("/profile-management.php?tok=") + token);
    EXPECT_EQ(profile.status, 200);
    EXPECT_TRUE(profile.body.contains("demo"));
    EXPECT_TRUE(profile.body.contains("&lt;b&gt;me"));
    EXPECT_FALSE(profile.body.contains("<b>me"));
    // An unknown token still gets a page, but without the player's data.
    const Answer anonymous = get(QStringLiteral("/profile-management.php?tok=nope"));
    EXPECT_EQ(anonymous.status, 200);
    EXPECT_FALSE(anonymous.body.contains("demo"));

    // The chat server answers under its own base (and wants a sign-in).
    const Answer chat = get(QStringLiteral("/chat/getChatExt.php"));
    EXPECT_EQ(chat.status, 200);
    EXPECT_TRUE(chat.has("sesslost"));
    // Unlike an unknown game script, which answers 200 with a message, an unknown chat script is a
    // plain 404.
    EXPECT_EQ(get(QStringLiteral("/chat/nothing.php")).status, 404);
}

} // namespace
