#include "quellmare/server/EmbeddedServer.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QAbstractHttpServer>
#include <QEventLoop>
#include <QHostAddress>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QMutex>
#include <QTcpServer>
#include <QThread>
#include <QTimer>
#include <QWaitCondition>

#include "GameServer.h"
#include "platform/Log.h"

namespace qms {

namespace {

// HTTP in front of the game; one per HTTP thread. Parsing and writing run in parallel, the game
// call itself under the shared lock.
class HttpFront : public QAbstractHttpServer
{
public:
    HttpFront(GameServer &game, std::mutex &lock) : m_game(game), m_lock(lock) {}

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override
    {
        const QUrl url = request.url();
        const QByteArray query = url.query(QUrl::FullyEncoded).toUtf8();
        GameServer::Pending pending = m_game.prepare(url.path(), query, request.body());
        {
            std::lock_guard<std::mutex> hold(m_lock);
            m_game.run(pending);
        }
        const HttpAnswer a = GameServer::answer(pending);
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
    std::mutex &m_lock;
};

// A listening socket that other threads may open on the same port (the kernel spreads new
// connections over them). Returns -1 on failure; port 0 takes a free port, reported back.
int listenShared(const QHostAddress &address, quint16 *port, bool shared = true)
{
    sockaddr_storage ss{};
    socklen_t len = 0;
    if (address.protocol() == QAbstractSocket::IPv6Protocol) {
        auto *a6 = reinterpret_cast<sockaddr_in6 *>(&ss);
        a6->sin6_family = AF_INET6;
        a6->sin6_port = htons(*port);
        const Q_IPV6ADDR raw = address.toIPv6Address();
        std::copy(raw.c, raw.c + 16, a6->sin6_addr.s6_addr);
        len = sizeof(sockaddr_in6);
    } else if (address.protocol() == QAbstractSocket::IPv4Protocol) {
        auto *a4 = reinterpret_cast<sockaddr_in *>(&ss);
        a4->sin_family = AF_INET;
        a4->sin_port = htons(*port);
        a4->sin_addr.s_addr = htonl(address.toIPv4Address());
        len = sizeof(sockaddr_in);
    } else {
        return -1;
    }
    const int fd = ::socket(ss.ss_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (shared)
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEPORT, &one, sizeof one);
    if (::bind(fd, reinterpret_cast<sockaddr *>(&ss), len) != 0 || ::listen(fd, 128) != 0) {
        ::close(fd);
        return -1;
    }
    if (*port == 0) {
        sockaddr_storage bound{};
        socklen_t blen = sizeof bound;
        ::getsockname(fd, reinterpret_cast<sockaddr *>(&bound), &blen);
        *port = ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6 *>(&bound)->sin6_port
                                                  : reinterpret_cast<sockaddr_in *>(&bound)->sin_port);
    }
    return fd;
}

// Serves HTTP on one listening socket until its thread is told to quit.
void serveHttp(int fd, GameServer &game, std::mutex &lock)
{
    HttpFront http(game, lock);
    auto *tcp = new QTcpServer;
    if (!tcp->setSocketDescriptor(fd)) {
        delete tcp;
        ::close(fd);
        return;
    }
    http.bind(tcp); // takes ownership
    QEventLoop loop;
    loop.exec();
}

} // namespace

struct EmbeddedServer::Impl
{
    GameServer game;
    std::mutex lock;
    QString demoPassword;
    std::vector<QThread *> threads; // [0] also runs the world timer
};

EmbeddedServer::EmbeddedServer() = default;
EmbeddedServer::~EmbeddedServer() { stop(); }

QUrl EmbeddedServer::start(const Options &options)
{
    stop();
    m_error.clear();
    m_base = QUrl();
    auto impl = std::make_unique<Impl>();

    GameServer::Settings s;
    s.dbPath = options.dbPath;
    s.seed = options.seed;
    s.timeScale = options.timeScale;
    s.demoPassword = options.demoPassword;
    s.passwordIterations = options.passwordIterations;
    s.fixedClock = options.fixedClock;
    s.startMs = options.startMs;
    // A faster world has more status changes to make per tick; the budget grows with it so that
    // the world never falls behind.
    s.raceStepsPerTick = options.fixedClock || options.raceStepsPerTick <= 0
        ? 0
        : int(std::min(1e6, std::ceil(options.raceStepsPerTick * std::max(1.0, options.timeScale))));
    if (!impl->game.open(s)) {
        m_error = impl->game.error();
        return {};
    }
    impl->demoPassword = options.demoPassword.isEmpty() ? impl->game.generatedDemoPassword() : options.demoPassword;

    const QHostAddress address(options.bindAddress);
    if (address.isNull()) {
        m_error = QStringLiteral("not an address: %1").arg(options.bindAddress);
        return {};
    }
    const int count = options.httpThreads > 0 ? std::min(options.httpThreads, 64)
                                              : std::clamp(QThread::idealThreadCount() / 2, 1, 4);
    quint16 port = options.port;
    // Sharing the port must not let us join another server already listening there: probe it
    // without sharing first.
    if (port != 0) {
        quint16 probePort = port;
        const int probe = listenShared(address, &probePort, false);
        if (probe < 0) {
            m_error = QStringLiteral("cannot listen on %1:%2 (in use?)").arg(options.bindAddress).arg(port);
            return {};
        }
        ::close(probe);
    }
    std::vector<int> fds;
    for (int i = 0; i < count; ++i) {
        const int fd = listenShared(address, &port);
        if (fd < 0)
            break;
        fds.push_back(fd);
    }
    if (fds.empty()) {
        m_error = QStringLiteral("cannot listen on %1:%2").arg(options.bindAddress).arg(options.port);
        return {};
    }

    Impl *d = impl.get();
    for (size_t i = 0; i < fds.size(); ++i) {
        const int fd = fds[i];
        const bool world = i == 0 && !options.fixedClock;
        const int tickMs = std::max(10, options.tickMs);
        QThread *t = QThread::create([d, fd, world, tickMs] {
            QTimer timer;
            if (world) {
                QObject::connect(&timer, &QTimer::timeout, [d] {
                    std::lock_guard<std::mutex> hold(d->lock);
                    d->game.tick();
                });
                timer.start(tickMs);
            }
            serveHttp(fd, d->game, d->lock);
        });
        t->setObjectName(QStringLiteral("quellmare-http-%1").arg(i));
        t->start();
        d->threads.push_back(t);
    }
    m_impl = std::move(impl);
    QString host = address.toString();
    if (address.protocol() == QAbstractSocket::IPv6Protocol)
        host = u'[' + host + u']';
    m_base = QUrl(QStringLiteral("http://%1:%2/").arg(host).arg(port));
    return m_base;
}

void EmbeddedServer::stop()
{
    if (!m_impl)
        return;
    for (QThread *t : m_impl->threads)
        t->quit();
    for (QThread *t : m_impl->threads) {
        t->wait();
        delete t;
    }
    m_impl.reset();
}

QUrl EmbeddedServer::appUrl() const
{
    return m_base.isEmpty() ? QUrl() : m_base.resolved(QUrl(QStringLiteral("tarrow/")));
}

void EmbeddedServer::runOnServer(const std::function<void(GameServer &)> &fn)
{
    if (!m_impl)
        return;
    std::lock_guard<std::mutex> hold(m_impl->lock);
    fn(m_impl->game);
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
