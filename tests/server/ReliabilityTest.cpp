// What a client on a bad network, or one that means harm, does to the server: oversized bodies,
// half-sent and idle connections, floods of connections and of wrong passwords, and requests
// that arrive twice.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <thread>

#include <QDir>

#include "Modules.h"
#include "Router.h"
#include "ServerFixture.h"
#include "platform/QtHttpClient.h"
#include "support/FaultProxy.h"

namespace {

// A raw HTTP connection, blocking with a generous receive limit so that a missing answer fails
// the test instead of hanging it.
class Raw
{
public:
    explicit Raw(quint16 port, int receiveBuffer = 0)
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        timeval tv{5, 0};
        ::setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        if (receiveBuffer > 0)
            ::setsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(m_fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~Raw()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool ok() const { return m_fd >= 0; }
    bool send(const std::string &data) { return ::send(m_fd, data.data(), data.size(), MSG_NOSIGNAL) == ssize_t(data.size()); }
    // One whole answer (head and Content-Length body), or what came before the peer closed.
    std::string answer()
    {
        for (;;) {
            const size_t end = m_buf.find("\r\n\r\n");
            if (end != std::string::npos) {
                const size_t cl = m_buf.find("Content-Length: ");
                const size_t len = cl != std::string::npos && cl < end ? std::stoul(m_buf.substr(cl + 16)) : 0;
                if (m_buf.size() >= end + 4 + len) {
                    std::string a = m_buf.substr(0, end + 4 + len);
                    m_buf.erase(0, end + 4 + len);
                    return a;
                }
            }
            if (!fill())
                return std::exchange(m_buf, {});
        }
    }
    // True when the server closed the connection (read end, nothing more to come).
    bool closedByServer()
    {
        while (fill()) {
        }
        return m_eof;
    }

private:
    bool fill()
    {
        char b[65536];
        const ssize_t n = ::recv(m_fd, b, sizeof b, 0);
        if (n > 0) {
            m_buf.append(b, size_t(n));
            return true;
        }
        m_eof = n == 0 || errno == ECONNRESET;
        return false;
    }
    int m_fd = -1;
    std::string m_buf;
    bool m_eof = false;
};

std::string request(const std::string &target, const std::string &extraHeaders = {}, const std::string &body = {})
{
    return "POST " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
           + extraHeaders + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

class Reliability : public ServerFixture
{
protected:
    quint16 port() const { return quint16(base.port()); }
    std::string countries() const { return "/tarrow/get-countries.php?tok=&ver=5.01&pfrm=1"; }
};

TEST_F(Reliability, ABodyOverTheLimitIsRefusedBeforeItIsRead)
{
    Raw big(port());
    ASSERT_TRUE(big.ok());
    // Only the head is sent: the answer must not wait for 500 MB that never come.
    ASSERT_TRUE(big.send("POST /tarrow/get-my-details.php HTTP/1.1\r\nHost: x\r\nContent-Length: 524288000\r\n\r\n"));
    const std::string a = big.answer();
    EXPECT_EQ(a.rfind("HTTP/1.1 413 ", 0), 0u) << a;
    EXPECT_NE(a.find("Connection: close"), std::string::npos);

    // A chunked body has no length to check first: refused too. A body at the limit is served.
    Raw chunked(port());
    ASSERT_TRUE(chunked.send("POST /tarrow/get-countries.php HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n"));
    EXPECT_EQ(chunked.answer().rfind("HTTP/1.1 411 ", 0), 0u);
    Raw fits(port());
    const std::string body = "x=" + std::string(qms::Router::kMaxBodyBytes - 2, 'a');
    ASSERT_TRUE(fits.send(request(countries(), {}, body)));
    const std::string served = fits.answer();
    EXPECT_EQ(served.rfind("HTTP/1.1 200 ", 0), 0u);
}

TEST_F(Reliability, HalfSentAndIdleConnectionsAreClosedAfterTheirTimeouts)
{
    const auto limits = qms::EmbeddedServer::Options().limits;
    Raw half(port()), idle(port());
    ASSERT_TRUE(half.send("POST /tarrow/get-countries.php HTTP/1.1\r\nHost: x\r\n")); // the head never ends
    ASSERT_TRUE(idle.send(request(countries())));
    ASSERT_EQ(idle.answer().rfind("HTTP/1.1 200 ", 0), 0u);

    server.advance(limits.requestTimeoutMs + 1);
    EXPECT_EQ(half.answer().rfind("HTTP/1.1 408 ", 0), 0u);
    EXPECT_TRUE(half.closedByServer());
    // The kept-alive one is still served within its idle time ...
    ASSERT_TRUE(idle.send(request(countries())));
    ASSERT_EQ(idle.answer().rfind("HTTP/1.1 200 ", 0), 0u);
    // ... and closed once it has been quiet for longer.
    server.advance(limits.idleTimeoutMs + 1);
    EXPECT_TRUE(idle.closedByServer());
}

// Far more pipelined answers than the sockets hold: the server waits for the reader and goes on
// where it stopped, every answer whole and in order.
TEST_F(Reliability, PipelinedAnswersWaitForASlowReader)
{
    const std::string target = "/tarrow/get-countries.php?tok=" + signInDemo().toStdString() + "&ver=5.01&pfrm=1&n=";
    Raw c(port(), 4096);
    ASSERT_TRUE(c.ok());
    constexpr int kRequests = 4000;
    std::string all;
    for (int i = 0; i < kRequests; ++i)
        all += request(target + std::to_string(i));
    bool sent = false;
    std::thread writer([&] { sent = c.send(all); });
    int whole = 0;
    size_t bytes = 0;
    for (int i = 0; i < kRequests; ++i) {
        const std::string a = c.answer();
        if (a.rfind("HTTP/1.1 200 ", 0) != 0 || a.find("\"c0cname\"") == std::string::npos) {
            ADD_FAILURE() << "answer " << i << ": " << a.substr(0, 300);
            break;
        }
        bytes += a.size();
        ++whole;
    }
    writer.join();
    EXPECT_TRUE(sent);
    EXPECT_EQ(whole, kRequests);
    EXPECT_GT(bytes, size_t(8) << 20); // past what the socket buffers take at once
}

TEST_F(Reliability, ConnectionCloseIsHonoured)
{
    Raw c(port());
    ASSERT_TRUE(c.send(request(countries(), "Connection: close\r\n")));
    const std::string a = c.answer();
    EXPECT_EQ(a.rfind("HTTP/1.1 200 ", 0), 0u);
    EXPECT_NE(a.find("Connection: close"), std::string::npos);
    EXPECT_TRUE(c.closedByServer());
}

TEST(ReliabilityCap, ConnectionsOverTheCapGetAClearRefusal)
{
    QTemporaryDir dir;
    qms::EmbeddedServer server;
    qms::EmbeddedServer::Options o;
    o.dbPath = dir.filePath(QStringLiteral("world.sqlite"));
    o.demoPassword = QStringLiteral("pw");
    o.passwordIterations = 100;
    o.fixedClock = true;
    o.httpThreads = 1;
    o.limits.maxConnections = 3;
    const QUrl base = server.start(o);
    ASSERT_FALSE(base.isEmpty());
    const quint16 port = quint16(base.port());
    const std::string target = "/tarrow/get-countries.php?tok=&ver=5.01&pfrm=1";
    std::vector<std::unique_ptr<Raw>> held;
    for (int i = 0; i < 3; ++i) {
        held.push_back(std::make_unique<Raw>(port));
        ASSERT_TRUE(held.back()->send(request(target)));
        ASSERT_EQ(held.back()->answer().rfind("HTTP/1.1 200 ", 0), 0u);
    }
    Raw over(port);
    const std::string refused = over.answer();
    EXPECT_EQ(refused.rfind("HTTP/1.1 503 ", 0), 0u) << refused;
    EXPECT_NE(refused.find("busy"), std::string::npos);
    EXPECT_TRUE(over.closedByServer());

    // A place that frees up is given to the next one.
    held.front().reset();
    ASSERT_TRUE(held.back()->send(request(target))); // lets the server see the close first
    ASSERT_EQ(held.back()->answer().rfind("HTTP/1.1 200 ", 0), 0u);
    Raw next(port);
    ASSERT_TRUE(next.send(request(target)));
    EXPECT_EQ(next.answer().rfind("HTTP/1.1 200 ", 0), 0u);
}

TEST_F(Reliability, TheFaultProxyBreaksRequestsAsTold)
{
    FaultProxy proxy(base);
    ASSERT_TRUE(proxy.ok());
    // A raw client, so that no HTTP layer re-sends anything behind the test's back.
    const std::string target = "/tarrow/get-countries.php?tok=&ver=5.01&pfrm=1";
    auto via = [&] {
        Raw r(quint16(proxy.url().port()));
        r.send(request(target));
        return r.answer();
    };
    auto status = [](const std::string &a) { return a.size() > 12 ? std::stoi(a.substr(9, 3)) : 0; };
    using F = FaultProxy::Fault;
    proxy.addRule({F::Drop, QStringLiteral("get-countries.php"), 0, 1});
    proxy.addRule({F::ServerError, {}, 0, 1});
    proxy.addRule({F::Garbage, {}, 0, 1});
    proxy.addRule({F::Delay, {}, 0, 1, 1.0, 1});
    EXPECT_TRUE(via().empty());
    EXPECT_EQ(status(via()), 500);
    const std::string garbage = via();
    EXPECT_EQ(status(garbage), 200);
    EXPECT_EQ(garbage.find("{\""), std::string::npos);
    EXPECT_NE(via().find("{\""), std::string::npos); // delayed, then passed on
    EXPECT_NE(via().find("{\""), std::string::npos); // no rule left
    // By rate: a repeatable share of the matching requests.
    proxy.addRule({F::ServerError, QStringLiteral("get-countries.php"), 0, -1, 0.5});
    int failed = 0;
    for (int i = 0; i < 20; ++i)
        failed += status(via()) == 500;
    EXPECT_GT(failed, 3);
    EXPECT_LT(failed, 17);
    // A hung request never answers; stopping the proxy lets go of it.
    proxy.clearRules();
    proxy.addRule({F::Hang, {}, 0, -1});
    Raw hung(quint16(proxy.url().port()));
    ASSERT_TRUE(hung.send(request("/tarrow/get-countries.php?tok=&ver=5.01&pfrm=1")));
    while (proxy.seen().empty() || proxy.seen().back().fault != F::Hang) // it has the request
        std::this_thread::yield();
    proxy.stop();
    EXPECT_TRUE(hung.answer().empty());
}

// ---- sign-in abuse ---------------------------------------------------------------------------

TEST_F(Reliability, WrongPasswordsSlowDownTheAccountThenTheAddress)
{
    const QString right = QString::fromUtf8(kDemoPassword);
    auto login = [&](const QString &user, const QString &pw) {
        return post(QStringLiteral("login.php"), {{QStringLiteral("un"), user}, {QStringLiteral("pw"), pw}});
    };
    for (int i = 0; i < 6; ++i)
        ASSERT_EQ(login(QStringLiteral("demo"), QStringLiteral("guess%1").arg(i)).str("fail"), QStringLiteral("1")) << i;
    // Now even the right password waits, and the message says for how long.
    Answer held = login(QStringLiteral("demo"), right);
    EXPECT_FALSE(held.has("success"));
    EXPECT_FALSE(held.has("fail"));
    EXPECT_EQ(held.str("message"), QStringLiteral("Too many sign-in attempts. Please wait 2 seconds and try again."));
    server.advance(2000);
    EXPECT_EQ(login(QStringLiteral("demo"), QStringLiteral("again")).str("fail"), QStringLiteral("1"));
    EXPECT_TRUE(login(QStringLiteral("demo"), right).str("message").contains(QStringLiteral("4 seconds"))); // it grows
    server.advance(4000);
    EXPECT_EQ(login(QStringLiteral("demo"), right).str("success"), QStringLiteral("1"));

    // The address: many made-up names from one place are held back too, for every account.
    for (int i = 0; i < 21; ++i)
        login(QStringLiteral("nobody%1").arg(i), QStringLiteral("x"));
    held = login(QStringLiteral("demo"), right);
    EXPECT_FALSE(held.has("success"));
    EXPECT_TRUE(held.str("message").startsWith(QStringLiteral("Too many sign-in attempts.")));
}

TEST_F(Reliability, PasswordHashingIsLeftForAStepWithoutTheGame)
{
    server.runOnServer([](qms::GameServer &g) {
        for (const QByteArray &form : {QByteArray("un=demo&pw=whatever"), QByteArray("un=nobody&pw=whatever")}) {
            qms::GameServer::Pending p = g.prepare(QStringLiteral("/tarrow/login.php"), "tok=&ver=5.01&pfrm=1", form);
            g.run(p);
            ASSERT_TRUE(p.call);
            EXPECT_TRUE(qms::Router::needsSlow(*p.call)) << form.constData();
            EXPECT_FALSE(p.call->out.has("fail")); // not decided until the hash has run
        }
    });
}

TEST_F(Reliability, SignUpsFromOneAddressAreLimited)
{
    QString last;
    for (int i = 0; i < 6; ++i)
        last = post(QStringLiteral("sendSignup.php"), {{QStringLiteral("email"), QStringLiteral("p%1@example.org").arg(i)}})
                   .str("message");
    EXPECT_TRUE(last.startsWith(QStringLiteral("Too many sign-up requests."))) << last.toStdString();
    // The demo player and five (the simulated players come with every world).
    EXPECT_EQ(dbValue("SELECT COUNT(*) FROM players WHERE id NOT IN (SELECT player_id FROM social_players WHERE sim>0)"), 6);
}

// ---- requests that arrive twice ---------------------------------------------------------------

class Replays : public Reliability
{
protected:
    void SetUp() override
    {
        Reliability::SetUp();
        token = signInDemo();
        ASSERT_FALSE(token.isEmpty());
        post(QStringLiteral("get-races.php"), {}, token);
        race = dbValue("SELECT r.id FROM races r JOIN players p ON p.country_id=r.cid WHERE p.username='demo' "
                       "AND r.status=1 AND r.race_type='' ORDER BY r.start_ms LIMIT 1");
        ASSERT_GT(race, 0);
        for (int i = 0; i < 4000 && dbValue("SELECT status FROM races WHERE id=?", race) < 2; ++i)
            server.advance(250);
        ASSERT_EQ(dbValue("SELECT status FROM races WHERE id=?", race), 2);
    }
    // The client's request with a chosen "chc".
    QUrl betUrl(const QUrl &at, int chc) const
    {
        return QUrl(at.toString() + QStringLiteral("tarrow/make-bet.php?bet=1&r=%1&a=10&bt=1&s1=1&tok=%2&ver=5.01&pfrm=1&chc=%3")
                                        .arg(race)
                                        .arg(token)
                                        .arg(chc));
    }
    qint64 bets() { return dbValue("SELECT COUNT(*) FROM bets"); }
    qint64 cash() { return dbValue("SELECT cash FROM players WHERE username='demo'"); }

    QString token;
    qint64 race = 0;
};

TEST_F(Replays, ARepeatedRequestGetsTheFirstAnswerAndActsOnce)
{
    const qint64 before = cash();
    const Answer first = send(betUrl(base, 4242), {});
    ASSERT_EQ(first.str("bet"), QStringLiteral("1")) << first.body.constData();
    const Answer again = send(betUrl(base, 4242), {});
    EXPECT_EQ(again.body, first.body);
    EXPECT_EQ(bets(), 1);
    EXPECT_EQ(cash(), before - 10);
    // A new "chc" is a new bet.
    EXPECT_EQ(send(betUrl(base, 4243), {}).str("bet"), QStringLiteral("1"));
    EXPECT_EQ(bets(), 2);
}

TEST_F(Replays, OnlyTheSamePlayersSameRequestIsARepeatAndOnlyForTenMinutes)
{
    QString rival;
    dbExec("INSERT INTO players(username, cash) VALUES('rival', 5000)");
    server.runOnServer([&](qms::GameServer &g) {
        rival = qms::openSession(g.context(), g.db().value(0, "SELECT id FROM players WHERE username='rival'"));
    });
    auto details = [&](const QString &tok) {
        return send(QUrl(base.toString() + QStringLiteral("tarrow/get-my-details.php?tok=%1&ver=5.01&pfrm=1&chc=9").arg(tok)), {});
    };
    EXPECT_NE(details(token).str("pid"), details(rival).str("pid"));

    const QUrl signUp(base.toString() + QStringLiteral("tarrow/sendSignup.php?tok=&ver=5.01&pfrm=1&chc=31"));
    const QByteArray form = "email=twice%40example.org";
    const int mails = int(QDir(dir.filePath(QStringLiteral("outbox"))).entryList(QDir::Files).size());
    ASSERT_EQ(send(signUp, form).str("success"), QStringLiteral("1"));
    ASSERT_EQ(send(signUp, form).str("success"), QStringLiteral("1"));
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("outbox"))).entryList(QDir::Files).size(), mails + 1);
    server.advance((qms::Router::kReplaySeconds + 1) * 1000);
    ASSERT_EQ(send(signUp, form).str("success"), QStringLiteral("1"));
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("outbox"))).entryList(QDir::Files).size(), mails + 2);
}

TEST_F(Replays, AnAnswerLostOnTheWayIsNotABetPlacedTwice)
{
    FaultProxy proxy(base);
    ASSERT_TRUE(proxy.ok());
    proxy.addRule({FaultProxy::Fault::CloseBeforeAnswer, QStringLiteral("make-bet.php"), 0, 1});
    const qint64 before = cash();
    send(betUrl(proxy.url(), 777), {}); // lost, or re-sent by the HTTP layer itself
    EXPECT_EQ(bets(), 1);               // the server did act
    // The player (or the HTTP layer) sends the same request again.
    const Answer again = send(betUrl(proxy.url(), 777), {});
    EXPECT_EQ(again.str("bet"), QStringLiteral("1"));
    EXPECT_EQ(bets(), 1);
    EXPECT_EQ(cash(), before - 10);
    const auto seen = proxy.seen();
    ASSERT_GE(seen.size(), 2u);
    for (const auto &s : seen)
        EXPECT_EQ(s.target, seen.front().target); // every re-send kept its "chc"
}

TEST_F(Replays, TheClientsOwnReSendKeepsItsChcAndActsOnce)
{
    // Qt's HTTP layer sends a request again by itself when a kept-alive connection closes before
    // the answer. The re-send must be the same request, so that the server sees a repeat.
    FaultProxy proxy(base);
    ASSERT_TRUE(proxy.ok());
    proxy.addRule({FaultProxy::Fault::CloseBeforeAnswer, QStringLiteral("make-bet.php"), 0, 1});
    qm::QtHttpClient client;
    auto send = [&](const QUrl &url) {
        qm::HttpRequest r;
        r.url = url;
        r.contentType = "application/x-www-form-urlencoded";
        qm::HttpResponse got;
        bool done = false;
        QEventLoop loop;
        client.send(r, [&](const qm::HttpResponse &a) {
            got = a;
            done = true;
            loop.quit();
        });
        if (!done)
            loop.exec();
        return got;
    };
    // A first request opens the connection that the bet then goes out on.
    ASSERT_FALSE(send(QUrl(proxy.url().toString() + QStringLiteral("tarrow/get-my-details.php?tok=%1&ver=5.01&pfrm=1&chc=5").arg(token)))
                     .networkError);
    const qint64 before = cash();
    const qm::HttpResponse bet = send(betUrl(proxy.url(), 8080));
    const auto seen = proxy.seen();
    std::vector<QByteArray> bets;
    for (const auto &s : seen)
        if (s.target.contains("make-bet.php"))
            bets.push_back(s.target);
    ASSERT_FALSE(bets.empty());
    for (const QByteArray &t : bets)
        EXPECT_EQ(t, bets.front());
    if (bets.size() > 1) { // re-sent: the repeat got the first answer
        EXPECT_TRUE(bet.body.contains("\"bet\":\"1\"")) << bet.body.constData();
    }
    EXPECT_EQ(this->bets(), 1);
    EXPECT_EQ(cash(), before - 10);
}

} // namespace
