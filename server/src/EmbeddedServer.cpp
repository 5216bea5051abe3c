#include "EmbeddedServer.h"

#include <QAbstractHttpServer>
#include <QEventLoop>
#include <QHostAddress>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QMutex>
#include <QThread>
#include <QTimer>
#include <QWaitCondition>

#include "GameServer.h"
#include "platform/Log.h"

namespace qms {

namespace {

// HTTP in front of the game server; lives on the server thread.
class HttpFront : public QAbstractHttpServer
{
public:
    explicit HttpFront(GameServer &game) : m_game(game) {}

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override
    {
        const QUrl url = request.url();
        const HttpAnswer a = m_game.handle(url.path(), url.query(QUrl::FullyEncoded).toUtf8(), request.body());
        makeResponder(request, socket)
            .write(a.body, {{"Content-Type", a.contentType}, {"Cache-Control", "no-store"}},
                   QHttpServerResponder::StatusCode(a.status));
        return true;
    }
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override
    {
        makeResponder(request, socket).write(QHttpServerResponder::StatusCode::NotFound);
    }

private:
    GameServer &m_game;
};

} // namespace

struct EmbeddedServer::Impl
{
    QThread *thread = nullptr;
    QObject *context = nullptr; // lives on the server thread; target of queued calls
    GameServer *game = nullptr;
    QString demoPassword;

    QMutex mutex;
    QWaitCondition ready;
    bool done = false;
    quint16 port = 0;
    QString error;
};

EmbeddedServer::EmbeddedServer() = default;
EmbeddedServer::~EmbeddedServer() { stop(); }

QUrl EmbeddedServer::start(const Options &options)
{
    stop();
    m_error.clear();
    m_base = QUrl();
    auto impl = std::make_unique<Impl>();
    Impl *d = impl.get();

    d->thread = QThread::create([d, options] {
        GameServer game;
        GameServer::Settings s;
        s.dbPath = options.dbPath;
        s.seed = options.seed;
        s.timeScale = options.timeScale;
        s.demoPassword = options.demoPassword;
        s.passwordIterations = options.passwordIterations;
        s.fixedClock = options.fixedClock;
        s.startMs = options.startMs;

        QObject context;
        std::unique_ptr<HttpFront> http;
        QTimer timer;
        QString error;
        quint16 port = 0;
        if (!game.open(s)) {
            error = game.error();
        } else {
            http = std::make_unique<HttpFront>(game);
            port = http->listen(QHostAddress(options.bindAddress), options.port);
            if (port == 0)
                error = QStringLiteral("cannot listen on %1:%2").arg(options.bindAddress).arg(options.port);
        }
        if (error.isEmpty() && !options.fixedClock) {
            QObject::connect(&timer, &QTimer::timeout, &context, [&game] { game.tick(); });
            timer.start(std::max(10, options.tickMs));
        }
        {
            QMutexLocker lock(&d->mutex);
            d->error = error;
            d->port = port;
            d->game = error.isEmpty() ? &game : nullptr;
            d->context = error.isEmpty() ? &context : nullptr;
            d->demoPassword = options.demoPassword.isEmpty() ? game.generatedDemoPassword() : options.demoPassword;
            d->done = true;
            d->ready.wakeAll();
        }
        if (!error.isEmpty())
            return;
        QEventLoop loop;
        loop.exec();
        timer.stop();
        http.reset();
        QMutexLocker lock(&d->mutex);
        d->game = nullptr;
        d->context = nullptr;
    });
    d->thread->setObjectName(QStringLiteral("quellmare-server"));
    d->thread->start();
    {
        QMutexLocker lock(&d->mutex);
        while (!d->done)
            d->ready.wait(&d->mutex);
    }
    if (!d->error.isEmpty()) {
        m_error = d->error;
        d->thread->wait();
        delete d->thread;
        return {};
    }
    m_impl = std::move(impl);
    QString host = options.bindAddress;
    if (host.contains(u':'))
        host = u'[' + host + u']';
    m_base = QUrl(QStringLiteral("http://%1:%2/").arg(host).arg(d->port));
    return m_base;
}

void EmbeddedServer::stop()
{
    if (!m_impl)
        return;
    m_impl->thread->quit();
    m_impl->thread->wait();
    delete m_impl->thread;
    m_impl.reset();
}

QUrl EmbeddedServer::appUrl() const
{
    return m_base.isEmpty() ? QUrl() : m_base.resolved(QUrl(QStringLiteral("tarrow/")));
}

void EmbeddedServer::runOnServer(const std::function<void(GameServer &)> &fn)
{
    if (!m_impl || !m_impl->context)
        return;
    GameServer *game = m_impl->game;
    if (QThread::currentThread() == m_impl->thread) {
        fn(*game);
        return;
    }
    QMetaObject::invokeMethod(
        m_impl->context, [game, &fn] { fn(*game); }, Qt::BlockingQueuedConnection);
}

void EmbeddedServer::advance(qint64 ms)
{
    runOnServer([ms](GameServer &g) { g.advance(ms); });
}

QString EmbeddedServer::issueDemoToken()
{
    QString token;
    runOnServer([&token](GameServer &g) { token = g.issueDemoToken(); });
    return token;
}

QString EmbeddedServer::demoUser() const { return GameServer::demoUser(); }

QString EmbeddedServer::demoPassword() const { return m_impl ? m_impl->demoPassword : QString(); }

} // namespace qms
