#include "quellmare/server/EmbeddedServer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include <pthread.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QHostAddress>
#include <QThread>

#include "GameServer.h"
#include "HttpTransport.h"
#include "platform/Log.h"

namespace qms {

namespace {

// Threads for the slow steps of requests (password hashing), so that they hold up neither the
// game nor the other connections of an HTTP loop.
class SlowPool
{
public:
    explicit SlowPool(int threads)
    {
        for (int i = 0; i < threads; ++i)
            m_threads.emplace_back([this, i] {
                const std::string name = "qm-slow-" + std::to_string(i);
                ::pthread_setname_np(::pthread_self(), name.c_str());
                work();
            });
    }
    ~SlowPool()
    {
        {
            std::lock_guard<std::mutex> hold(m_lock);
            m_stopping = true;
        }
        m_wake.notify_all();
        for (std::thread &t : m_threads)
            t.join();
    }
    void post(std::function<void()> job)
    {
        {
            std::lock_guard<std::mutex> hold(m_lock);
            m_jobs.push_back(std::move(job));
        }
        m_wake.notify_one();
    }

private:
    void work()
    {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock<std::mutex> hold(m_lock);
                m_wake.wait(hold, [this] { return m_stopping || !m_jobs.empty(); });
                if (m_jobs.empty())
                    return; // stopping, and nothing left to finish
                job = std::move(m_jobs.front());
                m_jobs.pop_front();
            }
            job();
        }
    }

    std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};

HttpOutgoing outgoing(const HttpAnswer &a) { return HttpOutgoing{a.status, a.contentType, a.body}; }

// The game behind one HTTP loop: the path is decoded here, the request runs with the game held
// only for the script itself; slow steps, and repeats waiting for their first answer, go to the pool.
void serveGame(GameServer &game, std::mutex &lock, SlowPool &pool, const HttpIncoming &in, HttpTransport::Done done)
{
    const qsizetype q = in.target.indexOf('?');
    const QByteArray rawPath = q < 0 ? in.target : in.target.left(q);
    const QByteArray query = q < 0 ? QByteArray() : in.target.mid(q + 1);
    const QString path = QString::fromUtf8(QByteArray::fromPercentEncoding(rawPath));
    auto p = std::make_shared<GameServer::Pending>(game.prepare(path, query, in.body, in.peer));
    // The common poll of an unchanged world needs no game lock.
    if (!p->call || !game.router().answerFromSnapshot(*p->call)) {
        std::lock_guard<std::mutex> hold(lock);
        // Another loop may have answered the same poll while this one waited for the game.
        if (!p->call || !game.router().answerFromSnapshot(*p->call))
            game.run(*p);
    }
    if (!p->call || (!Router::needsSlow(*p->call) && !Router::mustWait(*p->call))) {
        done(outgoing(GameServer::answer(*p)));
        return;
    }
    pool.post([&game, &lock, p, done = std::move(done)] {
        while (Router::needsSlow(*p->call)) {
            Router::runSlow(*p->call);
            std::lock_guard<std::mutex> hold(lock);
            game.router().resume(*p->call);
        }
        done(outgoing(GameServer::answer(*p)));
    });
}

// The world timer on a thread of its own, so that a tick holds up no HTTP loop: requests that
// need no game lock are answered meanwhile on every loop.
class WorldTimer
{
public:
    WorldTimer(int periodMs, std::function<void()> tick) : m_period(periodMs), m_tick(std::move(tick))
    {
        m_thread = std::thread([this] {
            ::pthread_setname_np(::pthread_self(), "qm-world");
            auto next = std::chrono::steady_clock::now() + m_period;
            std::unique_lock<std::mutex> hold(m_lock);
            while (!m_stop) {
                if (m_wake.wait_until(hold, next, [this] { return m_stop; }))
                    break;
                hold.unlock();
                m_tick();
                hold.lock();
                // A late tick does not bring a burst of ticks after it.
                next = std::max(next + m_period, std::chrono::steady_clock::now());
            }
        });
    }
    ~WorldTimer()
    {
        {
            std::lock_guard<std::mutex> hold(m_lock);
            m_stop = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }

private:
    std::chrono::milliseconds m_period;
    std::function<void()> m_tick;
    std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::thread m_thread;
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

} // namespace

struct EmbeddedServer::Impl
{
    GameServer game;
    std::mutex lock;
    QString demoPassword;
    std::atomic<int> connections{0};
    // With a fixed clock the connection timeouts follow it too, so tests move them by hand.
    std::atomic<qint64> transportMs{0};
    std::unique_ptr<SlowPool> slow;
    std::vector<std::unique_ptr<HttpTransport>> loops;
    std::vector<std::thread> threads;
    std::unique_ptr<WorldTimer> timer; // none with a fixed clock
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
    s.raceTickMicros = s.raceStepsPerTick == 0 || options.raceTickMicros <= 0
        ? 0
        : int(std::min(1e6, std::ceil(options.raceTickMicros * std::max(1.0, options.timeScale))));
    s.localOnly = QHostAddress(options.bindAddress).isLoopback();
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
    HttpLimits limits;
    limits.requestTimeoutMs = options.limits.requestTimeoutMs;
    limits.idleTimeoutMs = options.limits.idleTimeoutMs;
    limits.maxConnections = options.limits.maxConnections;
    limits.maxBodyBytes = Router::kMaxBodyBytes;
    d->transportMs = impl->game.clock().nowMs();
    d->slow = std::make_unique<SlowPool>(std::clamp(QThread::idealThreadCount() / 4, 2, 4));
    for (size_t i = 0; i < fds.size(); ++i) {
        auto loop = std::make_unique<HttpTransport>(fds[i], limits, d->connections,
                                                    [d](const HttpIncoming &in, HttpTransport::Done done) {
                                                        serveGame(d->game, d->lock, *d->slow, in, std::move(done));
                                                    });
        if (options.fixedClock)
            loop->setClock([d] { return d->transportMs.load(); });
        d->loops.push_back(std::move(loop));
    }
    for (size_t i = 0; i < d->loops.size(); ++i) {
        HttpTransport *loop = d->loops[i].get();
        d->threads.emplace_back([loop, i] {
            const std::string name = "qm-http-" + std::to_string(i);
            ::pthread_setname_np(::pthread_self(), name.c_str());
            loop->run();
        });
    }
    if (!options.fixedClock)
        d->timer = std::make_unique<WorldTimer>(std::max(10, options.tickMs), [d] {
            std::lock_guard<std::mutex> hold(d->lock);
            d->game.tick();
        });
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
    m_impl->timer.reset();
    for (auto &loop : m_impl->loops)
        loop->stop();
    for (std::thread &t : m_impl->threads)
        t.join();
    m_impl->threads.clear();
    m_impl->slow.reset(); // finishes what it holds; the answers go nowhere
    m_impl->loops.clear();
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
    m_impl->game.router().publish();
}

void EmbeddedServer::advance(qint64 ms)
{
    runOnServer([ms](GameServer &g) { g.advance(ms); });
    if (m_impl) {
        m_impl->transportMs += ms;
        for (auto &loop : m_impl->loops)
            loop->wake();
    }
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
