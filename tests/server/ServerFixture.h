/*
 * Gives server tests a running game server and a small client to talk to it. SetUp starts the
 * server in a temporary directory with a fixed seed and start time, and TearDown stops it. Script
 * calls go through post, which adds the token and client parameters, then through send, which
 * blocks until the reply has finished and returns its status, body and parsed JSON. Direct access
 * to the database runs as a lambda on the server thread instead.
 */
#pragma once

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTemporaryDir>
#include <QUrlQuery>

#include "quellmare/server/EmbeddedServer.h"
#include "GameServer.h"
#include "platform/Json.h"

// GoogleTest finds this by argument-dependent lookup, so a failed comparison shows the string as
// text rather than as a container of characters.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

// A game server on a free loopback port with a temporary database and a clock that only the test
// moves, spoken to over real HTTP.
class ServerFixture : public ::testing::Test
{
protected:
    static constexpr const char *kDemoPassword = "demo pass+word&%";

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        qms::EmbeddedServer::Options o;
        o.dbPath = dir.filePath(QStringLiteral("world.sqlite"));
        o.seed = 1234;
        o.timeScale = 20;
        o.demoPassword = QString::fromUtf8(kDemoPassword);
        o.passwordIterations = 1000; // same code path, less waiting
        o.fixedClock = true;
        o.startMs = 1'800'000'000'000;
        base = server.start(o);
        ASSERT_FALSE(base.isEmpty()) << qPrintable(server.error());
    }
    void TearDown() override { server.stop(); }

    struct Answer
    {
        int status = 0;
        bool networkError = false;
        QByteArray body;
        qm::Json json;
        QString str(std::string_view k) const { return json.str(k); }
        bool has(std::string_view k) const { return json.has(k); }
    };

    // POST like the client: the script's query, then the envelope, the form as the body.
    Answer post(const QString &scriptAndQuery, const QList<QPair<QString, QString>> &form = {}, const QString &tok = {})
    {
        // The first separator depends on the caller's text: login.php gets ?tok=, while
        // friend-user.php?u=5 already has a query and gets &tok=.
        QString url = base.toString() + QStringLiteral("tarrow/") + scriptAndQuery;
        url += scriptAndQuery.endsWith(QLatin1String(".php")) ? u'?' : u'&';
        url += QStringLiteral("tok=") + QString::fromLatin1(QUrl::toPercentEncoding(tok)) + QStringLiteral("&ver=5.01&pfrm=1&chc=") + QString::number(++chc);
        QByteArray body;
        for (const auto &[k, v] : form) {
            if (!body.isEmpty())
                body += '&';
            // A literal plus is already %2B before %20 becomes +, so the two stay distinct: the
            // demo password is sent as demo+pass%2Bword%26%25.
            body += QUrl::toPercentEncoding(k) + '=' + QUrl::toPercentEncoding(v).replace("%20", "+");
        }
        return send(QUrl(url, QUrl::StrictMode), body);
    }
    Answer get(const QString &path) { return send(base.resolved(QUrl(path)), {}, false); }

    Answer send(const QUrl &url, const QByteArray &body, bool isPost = true)
    {
        QNetworkRequest req(url);
        req.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        QNetworkReply *r = isPost ? nam.post(req, body) : nam.get(req);
        QEventLoop loop;
        QObject::connect(r, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // A reply that has already finished would not emit the signal again, and the loop would
        // then wait for ever.
        if (!r->isFinished())
            loop.exec();
        Answer a;
        // Qt numbers content errors from ContentAccessDenied upwards, so a 404 is an ordinary
        // answer here and is judged by its status.
        a.networkError = r->error() != QNetworkReply::NoError && r->error() < QNetworkReply::ContentAccessDenied;
        a.status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        a.body = r->readAll();
        bool ok = false;
        a.json = qm::Json::parse(std::string_view(a.body.constData(), size_t(a.body.size())), &ok);
        r->deleteLater();
        return a;
    }

    QString signIn(const QString &user, const QString &password)
    {
        const Answer a = post(QStringLiteral("login.php"), {{QStringLiteral("un"), user}, {QStringLiteral("pw"), password}});
        return a.has("success") ? a.str("token") : QString();
    }
    QString signInDemo() { return signIn(QStringLiteral("demo"), QString::fromUtf8(kDemoPassword)); }

    // One value straight from the database (on the server thread).
    template<typename... A> qint64 dbValue(const char *sql, const A &...args)
    {
        qint64 v = -1;
        server.runOnServer([&](qms::GameServer &g) { v = g.db().value(-1, sql, args...); });
        return v;
    }
    template<typename... A> void dbExec(const char *sql, const A &...args)
    {
        // The assertion leaves only the lambda: a failed statement marks the test as failed, but
        // the caller carries on.
        server.runOnServer([&](qms::GameServer &g) { ASSERT_GE(g.db().exec(sql, args...), 0) << sql; });
    }

    // Declared before the server, so the directory is removed after the server has been destroyed.
    QTemporaryDir dir;
    qms::EmbeddedServer server;
    QUrl base;
    QNetworkAccessManager nam;
    int chc = 0; // a fresh one per request, as the client draws
};
