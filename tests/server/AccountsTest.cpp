/*
 * Drives the account scripts of a running server over HTTP, from sign-in and token checks to
 * sign-up and password reset. A test posts a form, reads the reply's named fields through Answer,
 * then compares them with the database or with the mail files in the outbox folder under the
 * fixture's directory. Signing in yields a token, which later requests pass as the third argument
 * of post. Expiry is reached by moving the server's clock with server.advance, so those steps come
 * last in their tests. The final test starts a second server against the first one's port and then
 * its database.
 */
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "ServerFixture.h"

namespace {

class Accounts : public ServerFixture
{
protected:
    // Sorted by name, so the last entry is the newest mail only while file names sort in the order
    // of writing. A folder that does not exist yet gives an empty list.
    QStringList outbox()
    {
        QDir d(dir.filePath(QStringLiteral("outbox")));
        return d.entryList(QDir::Files, QDir::Name);
    }
    // Reads just the newest mail, so a test must take what it needs before the next request that
    // writes one. No mail, or a file that cannot be opened, gives an empty string, which
    // passwordIn() then turns into an empty password.
    QString lastMail()
    {
        const QStringList files = outbox();
        if (files.isEmpty())
            return {};
        QFile f(QDir(dir.filePath(QStringLiteral("outbox"))).filePath(files.last()));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // Takes the run of non-space characters after the first "Password: " or "password: ", so
    // "Password: ab12 xyz" gives "ab12". A mail without one gives an empty string.
    static QString passwordIn(const QString &mail)
    {
        const auto m = QRegularExpression(QStringLiteral("[Pp]assword: (\\S+)")).match(mail);
        return m.hasMatch() ? m.captured(1) : QString();
    }
};

TEST_F(Accounts, DemoSignsInAndGetsDetailsWithGenericFields)
{
    // The demo password holds a space, "+", "&" and "%": form decoding must keep each as typed.
    const Answer login = post(QStringLiteral("login.php"),
                              {{QStringLiteral("un"), QStringLiteral("demo")}, {QStringLiteral("pw"), QString::fromUtf8(kDemoPassword)}});
    ASSERT_EQ(login.status, 200);
    EXPECT_EQ(login.str("success"), QStringLiteral("1"));
    const QString token = login.str("token");
    EXPECT_EQ(token.size(), 64);
    for (const char *k : {"pid", "cash", "cash2", "hbucks", "cid", "cname", "vip", "agerest", "nextAdReward"})
        EXPECT_TRUE(login.has(k)) << k;
    // Fields are compared as text, so a grouped amount such as "150,000" would fail here.
    EXPECT_EQ(login.str("cash"), QStringLiteral("150000"));

    // The form is empty: the token alone has to lead back to the player who signed in.
    const Answer details = post(QStringLiteral("get-my-details.php"), {}, token);
    EXPECT_EQ(details.str("pid"), login.str("pid"));
    EXPECT_FALSE(details.has("newbie")); // the demo player skips the tutorial and opens on the races
    EXPECT_TRUE(details.has("cid"));
    EXPECT_EQ(details.str("hrcount"), QStringLiteral("0"));

    // A horse entered in a race is listed as an hrr/hrh pair.
    const qint64 pid = login.str("pid").toLongLong();
    // Sets the race directly in the table, without the entry script. Taking the lowest id lets the
    // check of hrh0 find the same horse again with the same query.
    dbExec("UPDATE horses SET entered_race=4242 WHERE id=(SELECT MIN(id) FROM horses WHERE owner_id=?)", pid);
    const Answer again = post(QStringLiteral("get-my-details.php"), {}, token);
    EXPECT_EQ(again.str("hrcount"), QStringLiteral("1"));
    EXPECT_EQ(again.str("hrr0"), QStringLiteral("4242"));
    EXPECT_EQ(again.str("hrh0").toLongLong(), dbValue("SELECT MIN(id) FROM horses WHERE owner_id=?", pid));
}

TEST_F(Accounts, WrongCredentialsFailWithoutTokenOrBalances)
{
    // The second password has no "+", so it must not pass for the real one, which holds one. The
    // quoted SQL must be treated as plain text, and the last case sends neither field.
    const QList<QPair<QString, QString>> cases[] = {
        {{"un", "demo"}, {"pw", "wrong"}},
        {{"un", "demo"}, {"pw", "demo pass word&%"}},
        {{"un", "nobody"}, {"pw", kDemoPassword}},
        {{"un", ""}, {"pw", ""}},
        {{"un", "demo' OR '1'='1"}, {"pw", "x' OR '1'='1"}},
        {},
    };
    for (const auto &form : cases) {
        const Answer a = post(QStringLiteral("login.php"), form);
        EXPECT_EQ(a.str("fail"), QStringLiteral("1")) << a.body.constData();
        EXPECT_FALSE(a.has("token"));
        EXPECT_FALSE(a.has("pid"));
        EXPECT_FALSE(a.has("success"));
    }
    // Counts the whole table, so nobody may sign in earlier in this test.
    EXPECT_EQ(dbValue("SELECT COUNT(*) FROM sessions"), 0);
}

TEST_F(Accounts, PlayerScriptsRefuseMissingOrForeignTokens)
{
    const QString good = signInDemo();
    ASSERT_FALSE(good.isEmpty());
    const QString scripts[] = {"get-my-details.php", "get-countries.php", "change-country.php?c=2", "get-stable-horses.php",
                               "expand-stables.php", "res-horse.php", "request-platform-data-delete-logged-in.php"};
    QString tampered = good;
    // Swaps the first character for a different one in either case: "a" becomes "b", anything else
    // becomes "a". The length and the rest still match the real token.
    tampered[0] = tampered[0] == u'a' ? u'b' : u'a';
    // The last entry ends in the valid token, so a comparison of the ending alone would wrongly
    // accept it.
    const QString tokens[] = {QString(), QStringLiteral("0"), tampered, QStringLiteral("' OR 1=1 --"), good.toUpper() + good};
    // Read before the loop, because some of the scripts would change the player if a refusal came
    // too late. The 7 scripts and 5 tokens make 35 requests, and none may touch cash or the
    // deletion flag.
    const qint64 cashBefore = dbValue("SELECT cash FROM players WHERE username='demo'");
    for (const QString &s : scripts)
        for (const QString &t : tokens) {
            const Answer a = post(s, {}, t);
            // A lost session is reported in the reply's fields, while the HTTP status stays 200.
            EXPECT_EQ(a.status, 200);
            EXPECT_EQ(a.str("sesslost"), QStringLiteral("1")) << qPrintable(s);
            EXPECT_FALSE(a.str("message").isEmpty());
            EXPECT_FALSE(a.has("pid"));
            EXPECT_FALSE(a.has("success"));
        }
    EXPECT_EQ(dbValue("SELECT cash FROM players WHERE username='demo'"), cashBefore);
    EXPECT_EQ(dbValue("SELECT deletion_requested FROM players WHERE username='demo'"), 0);

    // An expired session is refused too.
    server.advance(31LL * 24 * 3600 * 1000);
    EXPECT_EQ(post(QStringLiteral("get-my-details.php"), {}, good).str("sesslost"), QStringLiteral("1"));
}

TEST_F(Accounts, SignUpWritesPasswordToPrivateOutboxAndStartsTutorial)
{
    const Answer a = post(QStringLiteral("sendSignup.php"), {{QStringLiteral("email"), QStringLiteral("Rider@Example.org")}});
    EXPECT_EQ(a.str("success"), QStringLiteral("1"));
    // On loopback the player sits at this machine: the notice names the folder to open.
    EXPECT_TRUE(a.str("message").contains(QDir::toNativeSeparators(dir.filePath(QStringLiteral("outbox")))))
        << qPrintable(a.str("message"));
    // Fatal on failure, since first() below needs a non-empty list.
    ASSERT_EQ(outbox().size(), 1);
    const QString file = QDir(dir.filePath(QStringLiteral("outbox"))).filePath(outbox().first());
    // The mask keeps three read bits and the result must be the owner's alone: the owner can read
    // the file, group and others cannot. Write bits are not looked at.
    EXPECT_EQ(QFile::permissions(file) & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::ReadUser), QFileDevice::ReadUser);
    const QString pw = passwordIn(lastMail());
    ASSERT_GE(pw.size(), 10);
    // The password exists only in the mail: the database keeps a salted hash.
    EXPECT_EQ(dbValue("SELECT COUNT(*) FROM players WHERE pw_hash LIKE 'pbkdf2-sha256$%' AND email='Rider@Example.org'"), 1);

    const QString token = signIn(QStringLiteral("rider@example.org"), pw); // the address signs in, in any case
    ASSERT_FALSE(token.isEmpty());
    // Signing in writes no mail, so the newest one is still the sign-up mail with the user name.
    const auto user = QRegularExpression(QStringLiteral("User name: (\\S+)")).match(lastMail());
    ASSERT_TRUE(user.hasMatch());
    EXPECT_FALSE(user.captured(1).contains(u'@'));
    EXPECT_FALSE(signIn(user.captured(1).toLower(), pw).isEmpty()); // so does the user name
    const Answer details = post(QStringLiteral("get-my-details.php"), {}, token);
    EXPECT_TRUE(details.has("newbie"));
    // A home in the busiest starter country: the tutorial's races have somewhere to run.
    ASSERT_TRUE(details.has("cid"));
    EXPECT_EQ(dbValue("SELECT creq FROM countries WHERE id=?", details.str("cid").toLongLong()), 4);
    const Answer stables = post(QStringLiteral("get-stable-horses.php"), {}, token);
    EXPECT_TRUE(stables.has("myh0id")); // a first horse to name
    // The horse counts as uncolored until it is given a name.
    EXPECT_EQ(stables.str("myh0colored"), QStringLiteral("0"));

    // Malformed addresses create nothing.
    const QString bad[] = {"", "no-at-sign", "a@b", "x@y.z; DROP TABLE players", QString(300, u'a') + "@x.org"};
    for (const QString &e : bad) {
        const Answer r = post(QStringLiteral("sendSignup.php"), {{QStringLiteral("email"), e}});
        EXPECT_FALSE(r.has("success")) << qPrintable(e);
        EXPECT_FALSE(r.str("message").isEmpty());
    }
    EXPECT_EQ(outbox().size(), 1);
    // The demo player and the new one; the simulated players come with every world.
    const char *realPlayers = "SELECT COUNT(*) FROM players WHERE id NOT IN (SELECT player_id FROM social_players WHERE sim>0)";
    EXPECT_EQ(dbValue(realPlayers), 2);

    // The same address again answers exactly as a new one (nobody learns who plays here); only
    // the address's owner hears, by mail, that it already has an account.
    const Answer fresh = post(QStringLiteral("sendSignup.php"), {{QStringLiteral("email"), QStringLiteral("new@example.org")}});
    const Answer again = post(QStringLiteral("sendSignup.php"), {{QStringLiteral("email"), QStringLiteral("RIDER@example.org")}});
    EXPECT_EQ(again.body, fresh.body);
    EXPECT_EQ(dbValue(realPlayers), 3);
    EXPECT_TRUE(lastMail().contains(QStringLiteral("already has one")));
    // Signing up again with someone's address must not issue a password for the existing account.
    EXPECT_FALSE(lastMail().contains(QStringLiteral("Password:")));
}

TEST_F(Accounts, ForgottenPasswordAddsTemporaryPasswordWithoutLockingOut)
{
    ASSERT_EQ(post(QStringLiteral("sendSignup.php"), {{QStringLiteral("email"), QStringLiteral("a@example.org")}}).str("success"),
              QStringLiteral("1"));
    // Must be read now, as the reset mail will take its place as the newest.
    const QString original = passwordIn(lastMail());

    // Unknown addresses get the same answer and no mail.
    const Answer unknown = post(QStringLiteral("sendForgottenPassword.php"), {{QStringLiteral("email"), QStringLiteral("b@example.org")}});
    EXPECT_EQ(unknown.str("success"), QStringLiteral("1"));
    EXPECT_EQ(outbox().size(), 1);

    // The capital "A" shows that the lookup ignores case here too.
    const Answer known = post(QStringLiteral("sendForgottenPassword.php"), {{QStringLiteral("email"), QStringLiteral("A@example.org")}});
    EXPECT_EQ(known.str("success"), QStringLiteral("1"));
    EXPECT_EQ(known.str("message"), unknown.str("message"));
    ASSERT_EQ(outbox().size(), 2);
    const QString reset = passwordIn(lastMail());
    ASSERT_FALSE(reset.isEmpty());
    EXPECT_NE(reset, original);

    // The order of these four sign-ins matters. The original password must be tried first, because
    // the first sign-in with the temporary one makes it the password and retires the original.
    EXPECT_FALSE(signIn(QStringLiteral("a@example.org"), original).isEmpty()); // still works
    EXPECT_FALSE(signIn(QStringLiteral("a@example.org"), reset).isEmpty());    // now the password
    EXPECT_TRUE(signIn(QStringLiteral("a@example.org"), original).isEmpty());
    EXPECT_FALSE(signIn(QStringLiteral("a@example.org"), reset).isEmpty());

    // A reset left unused expires.
    post(QStringLiteral("sendForgottenPassword.php"), {{QStringLiteral("email"), QStringLiteral("a@example.org")}});
    const QString late = passwordIn(lastMail());
    // The third mail's password is now 25 hours old and refused. The earlier one still works
    // because signing in with it had already made it permanent.
    server.advance(25LL * 3600 * 1000);
    EXPECT_TRUE(signIn(QStringLiteral("a@example.org"), late).isEmpty());
    EXPECT_FALSE(signIn(QStringLiteral("a@example.org"), reset).isEmpty());
}

TEST_F(Accounts, DemoTokenSignsInWithoutPassword)
{
    const QString token = server.issueDemoToken();
    ASSERT_EQ(token.size(), 64);
    // Tokens differ from call to call, and issuing a second one leaves the first valid, as the
    // next request shows.
    EXPECT_NE(token, server.issueDemoToken());
    const Answer a = post(QStringLiteral("get-my-details.php"), {}, token);
    EXPECT_EQ(a.str("pid").toLongLong(), dbValue("SELECT id FROM players WHERE username='demo'"));
    EXPECT_EQ(server.demoUser(), QStringLiteral("demo"));
    EXPECT_EQ(server.demoPassword(), QString::fromUtf8(kDemoPassword));
}

} // namespace

namespace {

TEST_F(Accounts, SecondServerCannotShareABusyPortOrDatabase)
{
    // Declared before the second server, so it is destroyed after it and the folder outlives the
    // server's use of it.
    QTemporaryDir other;
    qms::EmbeddedServer second;
    qms::EmbeddedServer::Options o;
    o.dbPath = other.filePath(QStringLiteral("w.sqlite"));
    // The port is taken but the database is a new one, so the port alone can make this start fail.
    // Failure shows as an empty result from start() plus a text in error().
    o.port = quint16(base.port());
    o.passwordIterations = 100;
    EXPECT_TRUE(second.start(o).isEmpty());
    EXPECT_FALSE(second.error().isEmpty());

    // Port 0 asks the system for any free port, which leaves the database as the sole conflict.
    // The same object is started again after its failed first try.
    o.port = 0;
    o.dbPath = dir.filePath(QStringLiteral("world.sqlite")); // the running server's database
    EXPECT_TRUE(second.start(o).isEmpty());
    EXPECT_FALSE(second.error().isEmpty());

    EXPECT_FALSE(signInDemo().isEmpty()); // the first server is unharmed
}

} // namespace
