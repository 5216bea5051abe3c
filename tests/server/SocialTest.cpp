/*
 * Drives chat, friends, teams, the haystack, rankings, achievements, ad rewards and the site's
 * pages over HTTP, then checks both the answers and the stored rows. SetUp signs in one player and
 * writes two more straight into the database, and the helpers build the requests for whichever
 * token a test passes. Each test has a world of its own, but within a test the steps build on each
 * other, so their order matters. The clock stands still unless a test moves it, which makes
 * cooldowns, rate limits and stored times exact. Steps such as recording wins or ticking the
 * module run on the server thread.
 */
#include <set>

#include <QRegularExpression>

#include "Modules.h"
#include "ServerFixture.h"
#include "protocol/ServicesScripts.h"
#include "social/Achievements.h"
#include "social/SocialCommon.h"
#include "social/SocialModule.h"

namespace {

// The social scripts over HTTP: the demo player, a second player in the same country ("rider")
// and one in another country ("far"), next to the simulated players every world has.
class Social : public ServerFixture
{
protected:
    void SetUp() override
    {
        // The base fixture has to run first: the sign-in and the queries below need the server it
        // starts.
        ServerFixture::SetUp();
        demoTok = signInDemo();
        ASSERT_FALSE(demoTok.isEmpty());
        demo = dbValue("SELECT id FROM players WHERE username='demo'");
        home = dbValue("SELECT country_id FROM players WHERE id=?", demo);
        // Takes the country with the highest id other than the demo player's, so the far player
        // cannot share the home room.
        far = dbValue("SELECT id FROM countries WHERE id<>? ORDER BY id DESC LIMIT 1", home);
        rider = addPlayer("RiderTwo", home, riderTok);
        farPlayer = addPlayer("FarAway", far, farTok);
    }

    // Writes the player row directly and opens a session for it, so no registration or password is
    // involved. The token comes back through tok and the player's id is the result. The starting
    // 1000 cash and 10 hbucks matter to later checks.
    qint64 addPlayer(const QString &name, qint64 country, QString &tok)
    {
        dbExec("INSERT INTO players(username, cash, hbucks, country_id, newbie, created, last_active) "
               "VALUES(?,1000,10,?,0,1,1)",
               name, country);
        const qint64 id = dbValue("SELECT id FROM players WHERE username=?", name);
        server.runOnServer([&](qms::GameServer &g) { tok = qms::openSession(g.context(), id); });
        return id;
    }

    Answer call(const QString &script, const QString &tok, const QList<QPair<QString, QString>> &form = {})
    {
        return post(script, form, tok);
    }
    // The tok parameter is appended with an ampersand, so scriptAndQuery must already contain a
    // question mark. A null message sends an empty body, while an empty but non-null one still
    // sends the message field.
    Answer chat(const QString &scriptAndQuery, const QString &tok, const QString &message = {})
    {
        QString url = base.toString() + QStringLiteral("chat/") + scriptAndQuery + QStringLiteral("&tok=") + tok;
        const QByteArray body = message.isNull() ? QByteArray() : "message=" + QUrl::toPercentEncoding(message);
        return send(QUrl(url), body);
    }
    // Reading scripts take the room as one word, such as tarrow5, whereas sendChat takes the name
    // and the number separately, as say() does.
    QString room(qint64 country) { return QStringLiteral("tarrow%1").arg(country); }
    // With getChat the answer to the sent line also carries the room's chat, so a test can read
    // the line back without a second request.
    Answer say(const QString &tok, qint64 country, const QString &text, bool getChat = false)
    {
        return chat(QStringLiteral("sendChat.php?%1room=tarrow&roomId=%2&from=")
                        .arg(getChat ? QStringLiteral("getChat=1&") : QString())
                        .arg(country),
                    tok, text);
    }
    // The lines of a chat answer by one author.
    std::vector<QString> bodiesBy(const Answer &a, qint64 author)
    {
        std::vector<QString> out;
        const qm::Json &list = a.json["chat"];
        for (size_t i = 0; i < list.size(); ++i)
            if (list.at(i).str("id") == QString::number(author))
                out.push_back(list.at(i).str("body"));
        return out;
    }
    // Moves the clock without running the world timer.
    void clockMs(qint64 ms)
    {
        // Chat limits are tested with this, so that no simulated player speaks while the time
        // passes.
        server.runOnServer([&](qms::GameServer &g) { g.clock().advanceMs(ms); });
    }
    qint64 nowSecs()
    {
        qint64 t = 0;
        server.runOnServer([&](qms::GameServer &g) { t = g.clock().now(); });
        return t;
    }
    // Goes through the server instead of the clock alone, so the world does its work for the
    // elapsed time.
    void advanceSeconds(int s) { server.advance(qint64(s) * 1000); }
    QString id(qint64 v) { return QString::number(v); }

    QString demoTok, riderTok, farTok;
    qint64 demo = 0, home = 0, far = 0, rider = 0, farPlayer = 0;
};

TEST_F(Social, ChatEscapesMarkupAndKeepsRoomsApart)
{
    const QString evil = QStringLiteral("<b>hi</b> \\u003ca href=\"event:ViewUser 1\"> & 'x'");
    Answer a = say(demoTok, home, evil, true);
    ASSERT_EQ(a.str("success"), "1") << a.body.constData();
    const auto mine = bodiesBy(a, demo);
    ASSERT_EQ(mine.size(), 1u);
    EXPECT_FALSE(mine[0].contains(u'<'));
    EXPECT_FALSE(mine[0].contains(u'>'));
    EXPECT_FALSE(mine[0].contains(u'\\'));
    EXPECT_FALSE(mine[0].contains(u'"'));
    // The expected start also shows that the text is escaped once: a second pass would have turned
    // &lt; into &amp;lt;.
    EXPECT_TRUE(mine[0].startsWith(QStringLiteral("&lt;b&gt;hi&lt;/b&gt; ")));

    // The other player of the country reads it; with the newest time as "from" nothing comes again.
    a = chat("getChatExt.php?room=" + room(home), riderTok);
    ASSERT_EQ(bodiesBy(a, demo).size(), 1u);
    const qm::Json &lines = a.json["chat"];
    // The last entry is taken as the newest, so this relies on the answer listing lines from old
    // to new.
    const QString last = lines.at(lines.size() - 1).str("time");
    a = chat("getChatExt.php?room=" + room(home) + "&from=" + last, riderTok);
    EXPECT_EQ(a.json["chat"].size(), 0u);

    // Another country's player neither reads this room nor sees the line in its own.
    a = chat("getChatExt.php?room=" + room(home), farTok);
    // Code 100 answers a player who names another country's room, both for reading here and for
    // sending below.
    EXPECT_EQ(a.str("error"), "100");
    EXPECT_FALSE(a.has("chat"));
    a = chat("getChatExt.php?room=" + room(far), farTok);
    EXPECT_TRUE(bodiesBy(a, demo).empty());
    EXPECT_EQ(say(farTok, home, QStringLiteral("hello")).str("error"), "100");

    // The player list: an escaped JSON text of the players seen in the country.
    a = chat("getUserList.php?room=" + room(home), riderTok);
    bool ok = false;
    // The users field is a string that itself holds JSON, so it needs a second parse. Each user is
    // an array of eight values with the id first.
    const qm::Json users = qm::Json::parse(a.str("users").toStdString(), &ok);
    ASSERT_TRUE(ok) << qPrintable(a.str("users"));
    std::set<QString> ids;
    for (size_t i = 0; i < users.size(); ++i) {
        ASSERT_EQ(users.at(i).size(), 8u);
        ids.insert(users.at(i).at(0).str());
    }
    EXPECT_TRUE(ids.count(id(demo)));
    // The rider has not said anything in this test; polling the room was enough to be listed.
    EXPECT_TRUE(ids.count(id(rider)));
    EXPECT_FALSE(ids.count(id(farPlayer)));
}

TEST_F(Social, ChatLimitsLengthAndRate)
{
    Answer a = say(demoTok, home, QString(61, u'x'));
    EXPECT_EQ(a.str("error"), "102");
    EXPECT_FALSE(a.str("errorMsg").isEmpty());
    // Neither the overlong nor the blank line counts towards the rate limit, because the next line
    // is accepted at the same clock time.
    EXPECT_EQ(say(demoTok, home, QStringLiteral("   ")).str("error"), "105");

    EXPECT_EQ(say(demoTok, home, QStringLiteral("one")).str("success"), "1");
    a = say(demoTok, home, QStringLiteral("two"));
    // The clock has not moved since the first line, so this one comes zero seconds after it.
    EXPECT_EQ(a.str("error"), "103");
    EXPECT_TRUE(a.str("errorMsg").contains(QStringLiteral("too quickly")));
    EXPECT_FALSE(a.has("success"));
    // Another player is not held up by the first one's limit.
    EXPECT_EQ(say(riderTok, home, QStringLiteral("mine")).str("success"), "1");

    // A line every three seconds is fine, up to eight a minute.
    int sent = 1;
    // The line "one" is already counted, so the loop adds seven more, at 3, 6 and so on up to 21
    // seconds after it.
    for (; sent < 8; ++sent) {
        clockMs(3000);
        ASSERT_EQ(say(demoTok, home, QStringLiteral("line %1").arg(sent)).str("success"), "1") << sent;
    }
    clockMs(3000);
    // At 24 seconds the three-second gap is kept, so it is the limit of eight a minute that
    // refuses this line.
    EXPECT_EQ(say(demoTok, home, QStringLiteral("ninth")).str("error"), "103");
    // This brings the time to 84 seconds. The newest accepted line, from second 21, is then 63
    // seconds old, and the minute is empty again.
    clockMs(60000);
    EXPECT_EQ(say(demoTok, home, QStringLiteral("later")).str("success"), "1");

    // An age-restricted account reads the player list only and cannot send.
    dbExec("UPDATE players SET agerest=1 WHERE id=?", rider);
    EXPECT_EQ(say(riderTok, home, QStringLiteral("hi")).str("error"), "104");
    a = chat("getChatExt.php?room=" + room(home), riderTok);
    EXPECT_TRUE(a.has("users"));
    EXPECT_FALSE(a.has("chat"));
}

TEST_F(Social, FriendRequestAcceptThenBrushAFriendsHorse)
{
    // The simulated players have asked the demo player already.
    EXPECT_TRUE(call("get-friend-requests.php", demoTok).has("fid1"));

    EXPECT_EQ(call("friend-user.php?u=" + id(demo), riderTok).str("success"), "1");
    Answer a = call("get-friend-requests.php", demoTok);
    bool listed = false;
    // The list is numbered from 1 and also holds requests from simulated players, so the rider may
    // stand at any position.
    for (int i = 1; a.has("fid" + std::to_string(i)); ++i)
        listed |= a.str("fid" + std::to_string(i)) == id(rider) && a.str("friend" + std::to_string(i)) == "RiderTwo";
    EXPECT_TRUE(listed);
    // A request alone does not make a friendship; the asker's list stays empty until it is
    // accepted.
    EXPECT_FALSE(call("get-hof-friends.php", riderTok).has("fid1"));
    // The far player has not asked yet, so there is nothing to accept.
    EXPECT_FALSE(call("accept-friend-request.php?u=" + id(farPlayer), demoTok).has("success"));
    EXPECT_EQ(call("accept-friend-request.php?u=" + id(rider), demoTok).str("success"), "1");
    // Reads the list of the player who asked, which shows that accepting creates the friendship
    // for both sides.
    a = call("get-hof-friends.php", riderTok);
    EXPECT_EQ(a.str("fid1"), id(demo));
    EXPECT_EQ(a.str("friend1"), "demo");
    EXPECT_TRUE(a.has("factive1"));
    EXPECT_EQ(call("get-user.php?u=" + id(demo), riderTok).str("ufriend"), "1");

    // A request turned down is gone; the search finds players by part of the name.
    EXPECT_EQ(call("friend-user.php?u=" + id(demo), farTok).str("success"), "1");
    EXPECT_EQ(call("reject-friend-request.php?u=" + id(farPlayer), demoTok).str("success"), "1");
    EXPECT_EQ(dbValue("SELECT COUNT(*) FROM friend_requests WHERE from_id=?", farPlayer), 0);
    EXPECT_EQ(call("search-friends.php?un=ridert", demoTok).str("fid1"), id(rider));
    // RiderTwo contains these two letters as well, so the empty answer comes from the search text
    // being too short, not from a lack of matches.
    EXPECT_FALSE(call("search-friends.php?un=ri", demoTok).has("fid1"));
    EXPECT_FALSE(call("get-fb-friends.php", demoTok).has("fid1"));

    // The friend brushes one of the demo's horses through the mini-game: paid once per cooldown.
    const qint64 horse = dbValue("SELECT id FROM horses WHERE owner_id=? AND alive=1 ORDER BY id LIMIT 1", demo);
    // Puts the horse into a known state, due for brushing and neither at stud nor in a race, so
    // that a refusal below can only concern who brushes it and when.
    dbExec("UPDATE horses SET brush_at=0, stud=0, entered_race=0, colored=1 WHERE id=?", horse);
    const qint64 cash = dbValue("SELECT cash FROM players WHERE id=?", rider);
    a = call("brush-horse2.php?pro=1&h=" + id(horse), riderTok);
    ASSERT_EQ(a.str("success"), "1") << a.body.constData();
    EXPECT_GT(a.str("brushcash").toLongLong(), 0);
    EXPECT_GT(a.str("brushhay").toLongLong(), 0);
    EXPECT_EQ(dbValue("SELECT cash FROM players WHERE id=?", rider), cash + a.str("brushcash").toLongLong());
    // The balance equals this single payment, so the rider must have started without any golden
    // hay.
    EXPECT_EQ(dbValue("SELECT golden_hay FROM social_players WHERE player_id=?", rider), a.str("brushhay").toLongLong());
    const qint64 paid = dbValue("SELECT cash FROM players WHERE id=?", rider);
    // No time has passed since the first brushing. The cash is compared again afterwards, so a
    // refusal that still paid would be noticed.
    EXPECT_FALSE(call("brush-horse2.php?pro=1&h=" + id(horse), riderTok).has("success"));
    EXPECT_EQ(dbValue("SELECT cash FROM players WHERE id=?", rider), paid);
    // A stranger may not brush it, even when it is due.
    dbExec("UPDATE horses SET brush_at=0 WHERE id=?", horse);
    // With brush_at back at 0 the cooldown cannot be the reason for the refusal. The horse also
    // stays due, so the last check of this test depends on the ended friendship alone.
    EXPECT_FALSE(call("brush-horse2.php?pro=1&h=" + id(horse), farTok).has("success"));
    // Unfriending ends it.
    EXPECT_EQ(call("unfriend-user.php?u=" + id(demo), riderTok).str("success"), "1");
    EXPECT_FALSE(call("brush-horse2.php?pro=1&h=" + id(horse), riderTok).has("success"));
}

TEST_F(Social, TeamActionsCheckTheLeadersRights)
{
    dbExec("UPDATE players SET hbucks=20 WHERE id=?", demo);
    // Both colours are larger than a signed 32-bit integer can hold (4294967295 is 0xFFFFFFFF and
    // 4278190335 is 0xFF0000FF), so they must be read as a wider or unsigned type.
    const QList<QPair<QString, QString>> design = {{"tname", "Night Riders"}, {"ttag", "nr"}, {"tdesc", "<i>fast</i>"},
                                                   {"tcol1", "4294967295"}, {"tcol2", "4278190335"}};
    Answer a = call("player-teams.php?a=createTeam", demoTok, design);
    // Here success carries the new team's id instead of 1. A missing value converts to 0, which
    // the assertion catches.
    const qint64 team = a.str("success").toLongLong();
    ASSERT_GT(team, 0) << a.body.constData();
    // Founding a team costs 5 hbucks: 20 - 5 = 15.
    EXPECT_EQ(dbValue("SELECT hbucks FROM players WHERE id=?", demo), 15);
    EXPECT_EQ(dbValue("SELECT team_admin FROM players WHERE id=?", demo), team);
    // The rider still has the 10 hbucks from addPlayer, enough for the price of 5, so money is not
    // what stops this attempt.
    EXPECT_FALSE(call("player-teams.php?a=createTeam", riderTok, design).has("success")); // name taken
    const QString t = id(team);

    EXPECT_EQ(call("player-teams.php?a=invitePlayer&id=" + t + "&uid=" + id(rider), demoTok).str("success"), "1");
    a = call("player-teams.php?a=getInvites", riderTok);
    EXPECT_EQ(a.str("ivt0teamid"), t);
    // The tag was sent as nr and comes back in capitals.
    EXPECT_EQ(a.str("ivt0ttag"), "NR");
    EXPECT_EQ(call("player-teams.php?a=acceptInvite&id=" + t, riderTok).str("success"), "1");
    EXPECT_FALSE(call("player-teams.php?a=acceptInvite&id=" + t, farTok).has("success")); // not invited

    // A member who does not lead is refused every leader's action, and nothing changes.
    for (const QString &action : {QStringLiteral("disbandTeam&id=") + t,
                                  QStringLiteral("kickTeamPlayer&id=") + t + "&uid=" + id(demo),
                                  QStringLiteral("invitePlayer&id=") + t + "&uid=" + id(farPlayer)}) {
        // Checking for the word "leader" as well as the missing success keeps a refusal for some
        // other reason from passing.
        a = call("player-teams.php?a=" + action, riderTok);
        EXPECT_FALSE(a.has("success")) << qPrintable(action);
        EXPECT_TRUE(a.str("message").contains(QStringLiteral("leader"))) << qPrintable(action);
    }
    EXPECT_EQ(dbValue("SELECT COUNT(*) FROM teams WHERE id=?", team), 1);
    // Zero covers two things: accepting used up the rider's invitation, and the refused invitation
    // of the far player was not stored.
    EXPECT_EQ(dbValue("SELECT COUNT(*) FROM team_invites WHERE team_id=?", team), 0);

    // Members write the log; others see the team without it and cannot write.
    a = call("player-teams.php?a=sendTeamMessage&id=" + t, riderTok, {{"msg", "<b>go</b> team"}});
    EXPECT_EQ(a.str("success"), "1");
    // The answer to a sent message already contains the log, with the text escaped in the same way
    // as chat.
    EXPECT_EQ(a.str("tl0lmsg"), "&lt;b&gt;go&lt;/b&gt; team");
    EXPECT_EQ(a.str("tl0luid"), id(rider));
    EXPECT_FALSE(call("player-teams.php?a=sendTeamMessage&id=" + t, farTok, {{"msg", "hi"}}).has("success"));
    a = call("player-teams.php?a=getTeam&id=" + t, farTok);
    EXPECT_EQ(a.str("teamid"), t);
    EXPECT_TRUE(a.has("tlother"));
    EXPECT_FALSE(a.has("tl0lmsg"));
    a = call("player-teams.php?a=getTeam&id=" + t, demoTok);
    EXPECT_EQ(a.str("tld"), id(demo));
    EXPECT_EQ(a.str("p0uid"), id(demo)); // the leader first
    EXPECT_EQ(a.str("p1uid"), id(rider));
    EXPECT_TRUE(a.has("hay"));
    EXPECT_FALSE(a.has("tlother"));

    // Wins this week count for the team.
    server.runOnServer([&](qms::GameServer &g) {
        // Records the wins directly, which spares the test from running races until the rider
        // happens to win.
        qms::achievements::record(g.context(), rider, qms::achievements::Kind::Wins, 2);
    });
    a = call("player-teams.php?a=getTeam&id=" + t, demoTok);
    EXPECT_EQ(a.str("tww"), "2");
    EXPECT_EQ(a.str("twr"), "1");
    a = call("get-ext-stats.php", demoTok);
    EXPECT_EQ(a.str("teamid1"), t);
    EXPECT_EQ(a.str("teamww1"), "2");

    // A new week starts from nothing and remembers last week's final rank.
    server.runOnServer([&](qms::GameServer &g) {
        // One tick falls in the old week and one in the new. Seven full days cross into the next
        // week from any weekday, and moving only the clock keeps a week of races from adding wins
        // in between.
        qms::tickSocialModule(g.context());
        g.clock().advanceMs(7LL * 24 * 3600 * 1000);
        qms::tickSocialModule(g.context());
    });
    a = call("player-teams.php?a=getTeam&id=" + t, demoTok);
    EXPECT_EQ(a.str("tww"), "0");
    // A team without wins has rank 0, meaning no place yet, while tlr keeps the first place of the
    // week before.
    EXPECT_EQ(a.str("twr"), "0");
    EXPECT_EQ(a.str("tlr"), "1");
    EXPECT_EQ(a.str("p1utwins"), "0");

    EXPECT_FALSE(call("player-teams.php?a=leaveTeam&id=" + t, demoTok).has("success")); // a leader disbands
    EXPECT_EQ(call("player-teams.php?a=kickTeamPlayer&id=" + t + "&uid=" + id(rider), demoTok).str("success"), "1");
    // A team_id of 0 stands for no team, as team_admin does for the former leader below.
    EXPECT_EQ(dbValue("SELECT team_id FROM social_players WHERE player_id=?", rider), 0);
    EXPECT_EQ(call("player-teams.php?a=disbandTeam&id=" + t, demoTok).str("success"), "1");
    EXPECT_EQ(dbValue("SELECT team_admin FROM players WHERE id=?", demo), 0);
    EXPECT_FALSE(call("player-teams.php?a=getTeam&id=" + t, demoTok).has("teamid"));
    EXPECT_FALSE(call("player-teams.php?a=noSuchAction", demoTok).has("success"));
}

TEST_F(Social, HaystackSpendsHundredHayExactlyOnce)
{
    // INSERT OR REPLACE writes the whole row anew, so columns not named here, hardcore among them,
    // fall back to their defaults.
    dbExec("INSERT OR REPLACE INTO social_players(player_id, golden_hay) VALUES(?, 150)", demo);
    const qint64 items = dbValue("SELECT COUNT(*) FROM items WHERE owner_id=?", demo);
    // Only hardcore players may choose a saddle; the refusal spends nothing.
    Answer a = call("search-haystack.php?slot=1", demoTok);
    EXPECT_FALSE(a.has("success"));
    EXPECT_EQ(a.str("hay"), "150");

    a = call("search-haystack.php?slot=2", demoTok);
    ASSERT_EQ(a.str("success"), "1") << a.body.constData();
    // A search costs 100: 150 - 100 = 50. The remaining 50 do not pay for the next one, which must
    // leave both the hay and the number of items as they are.
    EXPECT_EQ(a.str("hay"), "50");
    EXPECT_EQ(a.str("itm0type"), "2");
    EXPECT_EQ(a.str("itm0hid"), "0");
    EXPECT_TRUE(a.has("itm0hs"));
    const int shoe = a.str("itm0id").toInt();
    EXPECT_TRUE(shoe >= 101 && shoe <= 113) << shoe;
    // itm0eid is the row in the items table and itm0id the kind of item, so this confirms that the
    // answer describes the item actually stored.
    EXPECT_EQ(dbValue("SELECT item_id FROM items WHERE id=? AND owner_id=? AND slot=2", a.str("itm0eid").toLongLong(), demo),
              shoe);

    a = call("search-haystack.php?slot=2", demoTok);
    EXPECT_FALSE(a.has("success"));
    EXPECT_EQ(a.str("hay"), "50");
    EXPECT_EQ(dbValue("SELECT COUNT(*) FROM items WHERE owner_id=?", demo), items + 1);

    // Exactly 100 hay tests the boundary, since the full amount may be spent down to 0. Setting
    // hardcore opens the saddle slot refused above.
    dbExec("UPDATE social_players SET golden_hay=100, hardcore=1 WHERE player_id=?", demo);
    a = call("search-haystack.php?slot=1", demoTok);
    ASSERT_EQ(a.str("success"), "1");
    EXPECT_EQ(a.str("itm0type"), "1");
    EXPECT_GE(a.str("itm0id").toInt(), 401);
    EXPECT_EQ(a.str("hay"), "0");
}

TEST_F(Social, RankingRowsReadAsTheBoardReadsThem)
{
    // The two prizes differ by 1, so the order at the top depends on an exact comparison, not on
    // rounded amounts.
    dbExec("UPDATE players SET prize=999999999, wins=500, cups=7 WHERE id=?", rider);
    dbExec("UPDATE players SET prize=999999998, wins=1, cups=0 WHERE id=?", demo);
    Answer a = call("get-stats.php", demoTok);
    // Rows are joined by <br>, and each has to match a form like ViewUser 12">RiderTwo</a> -
    // $999,999,999, from which the id, the name and the value are captured.
    const QRegularExpression user(QStringLiteral(".?ViewUser\\s+([0-9]+)\">(.+)</a>\\s-\\s(.+)"));
    const QStringList top = a.str("tp").split(QStringLiteral("<br>"));
    ASSERT_GE(top.size(), 2);
    auto m = user.match(top[0]);
    ASSERT_TRUE(m.hasMatch()) << qPrintable(top[0]);
    EXPECT_EQ(m.captured(1), id(rider));
    EXPECT_EQ(m.captured(2), "RiderTwo");
    EXPECT_EQ(m.captured(3), "$999,999,999");
    EXPECT_EQ(user.match(top[1]).captured(1), id(demo));
    const QRegularExpression horse(QStringLiteral(".?ViewHorse\\s+([0-9]+)\">(.+)</a>\\s-\\s(.+)"));
    EXPECT_TRUE(horse.match(a.str("th").split(QStringLiteral("<br>")).value(0)).hasMatch());
    EXPECT_TRUE(horse.match(a.str("that").split(QStringLiteral("<br>")).value(0)).hasMatch());
    // Top friends: the player and their friends only.
    EXPECT_EQ(user.match(a.str("tfb")).captured(1), id(demo));

    a = call("get-hof-scores.php", demoTok);
    EXPECT_EQ(a.str("hofsr1"), "1");
    EXPECT_EQ(a.str("hofsuid1"), id(rider));
    EXPECT_EQ(a.str("hofrcuid1"), id(rider));
    EXPECT_EQ(a.str("hofrcsc1"), "7");
    EXPECT_TRUE(a.has("hofhr1")); // the hardcore simulated players
    a = call("get-ext-stats.php", demoTok);
    // The entry may be missing altogether, but when it is present its id must be a real, positive
    // one.
    EXPECT_FALSE(a.has("evoc1") && a.str("evocid1").toLongLong() <= 0);
}

TEST_F(Social, AchievementLevelsAreAwardedOnceAndAnnounced)
{
    auto record = [&](qms::achievements::Kind k, int n) {
        server.runOnServer([&](qms::GameServer &g) { qms::achievements::record(g.context(), demo, k, n); });
    };
    // One short of the first level at 50: the counter moves, but there is neither an award nor a
    // message.
    record(qms::achievements::Kind::Trainings, 49);
    Answer a = call("get-ach.php?u=" + id(demo), demoTok);
    EXPECT_EQ(a.str("achtrainings"), "49");
    EXPECT_FALSE(a.has("ach0title"));
    EXPECT_FALSE(a.has("msgtype"));

    record(qms::achievements::Kind::Trainings, 1);
    a = call("get-ach.php?u=" + id(demo), demoTok);
    EXPECT_EQ(a.str("ach0icon"), "3");
    // The clock has not moved since the award, so its date equals the present second exactly.
    EXPECT_EQ(a.str("ach0date"), QString::number(nowSecs()));
    // The award card's message comes with the next answer, once.
    EXPECT_EQ(a.str("msgtype"), "23");
    EXPECT_TRUE(a.str("message").startsWith(QStringLiteral("You have earned the Amateur Trainer")));
    EXPECT_FALSE(call("get-ach.php", demoTok).has("msgtype"));

    // Levels follow the table: brushings 50 / 200 / 1000, wins from the career record.
    record(qms::achievements::Kind::Brushings, 1000);
    record(qms::achievements::Kind::Breedings, 10);
    // The career count is set first and record() then triggers the check. Since achwins reads 50
    // below, recording the win does not add to that count.
    dbExec("UPDATE players SET wins=50 WHERE id=?", demo);
    record(qms::achievements::Kind::Wins, 1);
    a = call("get-ach.php?u=" + id(demo), demoTok);
    std::set<QString> codes;
    for (int i = 0; a.has("ach" + std::to_string(i) + "icon"); ++i)
        codes.insert(a.str("ach" + std::to_string(i) + "icon"));
    // Six codes in total: code 3 from the trainings above, three levels for brushing, and two more
    // from breedings and wins.
    EXPECT_EQ(codes, (std::set<QString>{"3", "2", "4", "6", "11", "15"}));
    EXPECT_EQ(a.str("achwins"), "50");
    EXPECT_EQ(a.str("achbrushings"), "1000");
    // Several waiting messages turn msgtype into an array. The trainer card was delivered earlier,
    // so five of the six awards are left.
    EXPECT_EQ(a.json["msgtype"].size(), 5u); // five cards queued at once
    // The other player's achievements are readable, their counters their own.
    EXPECT_EQ(call("get-ach.php?u=" + id(demo), riderTok).str("achtrainings"), "50");
    // The messages belong to the player who earned the awards and do not reach someone who looks
    // at them.
    EXPECT_FALSE(call("get-ach.php?u=" + id(demo), riderTok).has("msgtype"));
}

TEST_F(Social, AdRewardCheckNumbersAndOneRewardPerDueTime)
{
    // Seeds and the numbers an independent MT19937 gives for them (first output, MT_rand 1..99,999,999).
    const std::pair<qint64, int> table[] = {{1, 41702200},          {1800000000, 2561352}, {1800003600, 96693224},
                                            {4294967295LL, 9763203}, {4294967303LL, 7630830}, {1234567890, 61879477}};
    // 4294967295 is the largest 32-bit value and 4294967303 is 2^32 + 7, past the 32-bit seed of
    // MT19937, so the table also fixes how wider times are reduced.
    for (const auto &[seed, number] : table)
        EXPECT_EQ(qms::social::adCheckNumber(seed), number) << seed;

    const qint64 now = nowSecs();
    const qint64 due = now - 10;
    dbExec("UPDATE players SET next_ad_reward=?, hbucks=0 WHERE id=?", due, demo);
    // The number is derived from the due time stored for the player, so a new due time calls for a
    // new number.
    const QString good = QString::number(qms::social::adCheckNumber(due));
    // A wrong or missing number does not use up the reward, because the right one still succeeds
    // afterwards.
    EXPECT_FALSE(call("ad-reward.php?c=12345", demoTok).has("success"));
    EXPECT_FALSE(call("ad-reward.php", demoTok).has("success"));
    Answer a = call("ad-reward.php?c=" + good, demoTok);
    ASSERT_EQ(a.str("success"), "1") << a.body.constData();
    EXPECT_EQ(a.str("hbucks"), "1");
    EXPECT_GT(a.str("nextAdReward").toLongLong(), now);
    // The first success moved the due time on, so the same number no longer earns anything and
    // hbucks stays at 1.
    a = call("ad-reward.php?c=" + good, demoTok);
    EXPECT_FALSE(a.has("success"));
    EXPECT_TRUE(a.str("message").contains(QStringLiteral("already")));
    EXPECT_EQ(dbValue("SELECT hbucks FROM players WHERE id=?", demo), 1);
    // Not yet due: refused even with the right number.
    const qint64 next = dbValue("SELECT next_ad_reward FROM players WHERE id=?", demo);
    // The number fits the next due time, which leaves the time itself as the reason for the
    // refusal.
    EXPECT_FALSE(call("ad-reward.php?c=" + QString::number(qms::social::adCheckNumber(next)), demoTok).has("success"));
}

TEST_F(Social, EveryHelpLinkAndAvatarAnswers)
{
    for (const char *p : qm::proto::services::site::kPages) {
        const Answer a = get(QStringLiteral("/") + QString::fromLatin1(p));
        EXPECT_EQ(a.status, 200) << *p;
        EXPECT_TRUE(a.body.startsWith("<!DOCTYPE html>")) << *p;
    }
    const Answer wiki = get(QStringLiteral("/wiki"));
    EXPECT_EQ(wiki.status, 200);
    EXPECT_EQ(get(QStringLiteral("/wiki/NoSuchPage")).status, 404);

    const Answer profile = call("get-user.php?u=" + id(rider), demoTok);
    // The profile gives the picture as a path without a leading slash, so one is added before it
    // is resolved against the server's address.
    const Answer small = get(QStringLiteral("/") + profile.str("pic"));
    EXPECT_EQ(small.status, 200);
    // A PNG file begins with the byte 0x89 and the letters PNG. The escape ends before the P
    // because that is not a hexadecimal digit.
    EXPECT_TRUE(small.body.startsWith("\x89PNG"));
    EXPECT_LT(small.body.size(), 4000);
    EXPECT_EQ(get(QStringLiteral("/") + profile.str("big_pic")).status, 200);
    EXPECT_EQ(get(QStringLiteral("/avatar/../x.png")).status, 404);
}

TEST_F(Social, SimulatedPlayersLiveInTheWorld)
{
    // A sim value above 0 marks a simulated player. The lowest id in the home country is taken, so
    // the same one is picked on each run.
    const qint64 sim = dbValue("SELECT p.id FROM players p JOIN social_players s ON s.player_id=p.id "
                               "WHERE s.sim>0 AND p.country_id=? ORDER BY p.id LIMIT 1",
                               home);
    ASSERT_GT(sim, 0);
    Answer a = call("get-user.php?u=" + id(sim), demoTok);
    EXPECT_EQ(a.str("uid"), id(sim));
    EXPECT_EQ(a.str("utname"), "Silver Spurs");
    EXPECT_GT(a.str("uteamid").toLongLong(), 0);
    EXPECT_TRUE(a.has("horses"));
    EXPECT_TRUE(a.has("h0id"));
    EXPECT_EQ(a.str("ufriend"), "0");
    // A simulated player takes a friend request at once.
    EXPECT_EQ(call("friend-user.php?u=" + id(sim), demoTok).str("success"), "1");
    // No accept call was made in between, so the request alone has created the friendship.
    EXPECT_EQ(call("get-user.php?u=" + id(sim), demoTok).str("ufriend"), "1");
    EXPECT_FALSE(a.has("ucash") && a.str("uname").isEmpty());

    // They talk in their rooms as the world runs.
    for (int i = 0; i < 16; ++i)
        advanceSeconds(10);
    // The loop has moved the world on by 16 * 10 = 160 seconds, in steps, so that the simulated
    // players get several chances to speak.
    a = chat("getChatExt.php?room=" + room(home), demoTok);
    int simLines = 0;
    const qm::Json &list = a.json["chat"];
    for (size_t i = 0; i < list.size(); ++i)
        simLines += dbValue("SELECT sim FROM social_players WHERE player_id=?", list.at(i).str("id").toLongLong()) > 0;
    // Lines are counted by their author's sim value. An author without a social row yields -1 from
    // dbValue and is not counted.
    EXPECT_GT(simLines, 0);
}

} // namespace
