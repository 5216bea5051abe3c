/*
 * Takes accounts from sign-up through naming a horse to a first race, and checks the paid or
 * restricted services around them. signUp() posts an address, reads the password out of the mail
 * the server wrote to its outbox folder and signs in with it, and the session token it returns
 * authorises the later requests. name() sends naming and renaming alike, with the rename flag
 * passed as extra query text. Tests compare the replies with the stored rows, above all the hbucks
 * balance, to show what was charged and that refusals changed nothing.
 */
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "ServerFixture.h"

// A new account from sign-up to its first race, and the city hall's services.
class NewPlayer : public ServerFixture
{
protected:
    // Signs up and signs in with the mailed password; the session token.
    QString signUp(const QString &email)
    {
        // An empty token reports failure at whichever step it happens, so callers assert that the
        // result is not empty before using it.
        const Answer a = post(QStringLiteral("sendSignup.php"), {{QStringLiteral("email"), email}});
        if (a.str("success") != "1")
            return {};
        QDir d(dir.filePath(QStringLiteral("outbox")));
        const QStringList files = d.entryList(QDir::Files, QDir::Name);
        // Takes the file whose name sorts last, so mail names must sort in sending order. The mail
        // must also be in the folder before the reply arrives, because last() needs a non-empty
        // list.
        QFile f(d.filePath(files.last()));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        // The capture runs up to the next whitespace, so the password itself may not contain any.
        const auto m = QRegularExpression(QStringLiteral("Password: (\\S+)")).match(QString::fromUtf8(f.readAll()));
        return m.hasMatch() ? signIn(email, m.captured(1)) : QString();
    }
    Answer name(const QString &tok, qint64 horse, const QString &text, const QString &extra = {})
    {
        // extra goes in front of h and must bring its own trailing ampersand: "rename=1&" with
        // horse 7 gives "?rename=1&h=7&col1=1" and so on.
        return post(QStringLiteral("name-horse.php?%1h=%2&col1=1&col2=2&col3=3&col4=4").arg(extra).arg(horse),
                    {{QStringLiteral("name"), text}}, tok);
    }
    qint64 tokens(const QString &email) { return dbValue("SELECT hbucks FROM players WHERE email=?", email); }
};

TEST_F(NewPlayer, FirstSignInCarriesNewbieAndAHorseToNameThenRaces)
{
    const QString tok = signUp(QStringLiteral("new@example.org"));
    ASSERT_FALSE(tok.isEmpty());
    const Answer details = post(QStringLiteral("get-my-details.php"), {}, tok);
    EXPECT_EQ(details.str("newbie"), "1");
    ASSERT_TRUE(details.has("cid"));
    EXPECT_EQ(dbValue("SELECT creq FROM countries WHERE id=?", details.str("cid").toLongLong()), 4);

    Answer s = post(QStringLiteral("get-stable-horses.php"), {}, tok);
    ASSERT_TRUE(s.has("myh0id"));
    EXPECT_FALSE(s.has("myh1id"));
    // colored is 0 until the horse gets its first name and colours; naming it turns the flag to 1.
    EXPECT_EQ(s.str("myh0colored"), "0");
    const qint64 horse = s.str("myh0id").toLongLong();

    // Unnamed horses cannot race; a random suggestion passes the name rules.
    EXPECT_FALSE(post(QStringLiteral("newbie-race.php?h=%1").arg(horse), {}, tok).has("raceid"));
    const QString suggestion = post(QStringLiteral("random-name.php"), {}, tok).str("hname");
    EXPECT_GE(suggestion.size(), 3);
    // The suggestion is random, so a failure prints it; otherwise the refused name could not be
    // reproduced.
    ASSERT_EQ(name(tok, horse, suggestion).str("success"), "1") << suggestion.toStdString();
    EXPECT_EQ(dbValue("SELECT COUNT(*) FROM horses WHERE id=? AND colored=1 AND col1=1 AND col4=4", horse), 1);

    // The same request was refused above, and only the naming lies between the two.
    const Answer race = post(QStringLiteral("newbie-race.php?h=%1").arg(horse), {}, tok);
    EXPECT_TRUE(race.has("raceid")) << race.body.toStdString();
    EXPECT_GE(race.str("horses").toInt(), 4);
}

TEST_F(NewPlayer, NamesAreUniqueAndRenamingCostsAToken)
{
    const QString email = QStringLiteral("namer@example.org");
    const QString tok = signUp(email);
    ASSERT_FALSE(tok.isEmpty());
    const qint64 horse = dbValue("SELECT id FROM horses WHERE owner_id=(SELECT id FROM players WHERE email=?)", email);
    QString taken;
    // dbValue yields numbers, so a name has to be fetched on the server. Horses with owner_id 0
    // belong to no player account.
    server.runOnServer([&](qms::GameServer &g) { taken = g.db().text("SELECT name FROM horses WHERE owner_id=0 AND alive=1 LIMIT 1"); });
    ASSERT_FALSE(taken.isEmpty());
    // Upper case shows that the uniqueness check ignores case.
    Answer a = name(tok, horse, taken.toUpper());
    EXPECT_FALSE(a.has("success"));
    EXPECT_TRUE(a.str("message").contains(QLatin1String("already a horse called")));
    EXPECT_TRUE(name(tok, horse, QStringLiteral("No!")).str("message").contains(QLatin1String("letters")));
    // Neither refusal may mark the horse as named, or the free first name tested next would be
    // used up.
    EXPECT_EQ(dbValue("SELECT colored FROM horses WHERE id=?", horse), 0);

    // The first name is free, even through the city hall; a later change costs one token.
    dbExec("UPDATE players SET hbucks=1 WHERE email=?", email);
    // rename=1 alone does not cost anything: with colored still 0 the balance stays at 1. The same
    // flag on the named horse below takes it from 1 to 0, and the third attempt then fails for
    // want of a token.
    EXPECT_EQ(name(tok, horse, QStringLiteral("Moon Dancer"), QStringLiteral("rename=1&")).str("success"), "1");
    EXPECT_EQ(tokens(email), 1);
    // Without the flag a named horse is not renamed; the reply points to the City Hall instead.
    EXPECT_TRUE(name(tok, horse, QStringLiteral("Sun Dancer")).str("message").contains(QLatin1String("City Hall")));
    EXPECT_EQ(name(tok, horse, QStringLiteral("Sun Dancer"), QStringLiteral("rename=1&")).str("success"), "1");
    EXPECT_EQ(tokens(email), 0);
    a = name(tok, horse, QStringLiteral("Star Dancer"), QStringLiteral("rename=1&"));
    EXPECT_FALSE(a.has("success"));
    EXPECT_TRUE(a.str("message").contains(QLatin1String("token")));
    EXPECT_EQ(dbValue("SELECT COUNT(*) FROM horses WHERE id=? AND name='Sun Dancer'", horse), 1);

    // Someone else's horse, and a colour out of range, are refused.
    const QString demo = signInDemo();
    EXPECT_FALSE(name(demo, horse, QStringLiteral("Stolen Name"), QStringLiteral("rename=1&")).has("success"));
    EXPECT_FALSE(post(QStringLiteral("name-horse.php?rename=1&h=%1&col1=16777216").arg(horse),
                      {{QStringLiteral("name"), QStringLiteral("Far Dancer")}}, tok)
                     .has("success"));
}

TEST_F(NewPlayer, PassportStoresAnEscapedAddress)
{
    const QString tok = signInDemo();
    const QString address = QStringLiteral("rider+stable&co@example.org");
    // The address holds a plus and an ampersand. Unescaped, the ampersand would end the e
    // parameter and the plus could be read as a space, so the stored text must equal the decoded
    // original.
    Answer a = post(QStringLiteral("activate-passport.php?e=") + QString::fromLatin1(QUrl::toPercentEncoding(address)), {},
                    tok);
    EXPECT_EQ(a.str("success"), "1");
    server.runOnServer([&](qms::GameServer &g) {
        EXPECT_EQ(g.db().text("SELECT email FROM players WHERE username='demo'"), address);
    });
    EXPECT_FALSE(post(QStringLiteral("activate-passport.php?e=not-an-address"), {}, tok).has("success"));
    ASSERT_FALSE(signUp(QStringLiteral("taken@example.org")).isEmpty());
    // The address was registered in lower case just above, so this also checks that the comparison
    // ignores case.
    a = post(QStringLiteral("activate-passport.php?e=TAKEN%40example.org"), {}, tok);
    EXPECT_FALSE(a.has("success"));
    EXPECT_TRUE(a.str("message").contains(QLatin1String("another account")));
}

TEST_F(NewPlayer, PaintingTheStablesTakesOneToken)
{
    const QString tok = signInDemo();
    const qint64 before = dbValue("SELECT hbucks FROM players WHERE username='demo'");
    // At least one token is needed, or before - 1 could not be the balance after a successful
    // payment.
    ASSERT_GT(before, 0);
    Answer a = post(QStringLiteral("paint-stables.php?p=3&c1=16711680&c2=65280&c3=255&c4=0"), {}, tok);
    EXPECT_EQ(a.str("success"), "1");
    EXPECT_EQ(dbValue("SELECT hbucks FROM players WHERE username='demo'"), before - 1);
    a = post(QStringLiteral("get-stable-horses.php"), {}, tok);
    EXPECT_EQ(a.str("pattern"), "3");
    EXPECT_EQ(a.str("scol1"), "16711680");
    // Zero is a valid colour and must come back as 0, whereas leaving c4 out is refused below; the
    // server has to tell the two apart.
    EXPECT_EQ(a.str("scol4"), "0");

    // In turn: pattern 0, a missing fourth colour and a negative colour.
    for (const char *bad : {"p=0&c1=1&c2=1&c3=1&c4=1", "p=2&c1=1&c2=1&c3=1", "p=2&c1=-1&c2=1&c3=1&c4=1"})
        EXPECT_FALSE(post(QStringLiteral("paint-stables.php?") + QLatin1String(bad), {}, tok).has("success")) << bad;
    dbExec("UPDATE players SET hbucks=0 WHERE username='demo'");
    a = post(QStringLiteral("paint-stables.php?p=1&c1=1&c2=2&c3=3&c4=4"), {}, tok);
    EXPECT_FALSE(a.has("success"));
    // The pattern is still 3 from the first painting, so the refused request for pattern 1 stored
    // nothing.
    EXPECT_EQ(dbValue("SELECT stable_pattern FROM players WHERE username='demo'"), 3);
}
