// Requests per second and latency of the game server over loopback with concurrent keep-alive
// connections, the way many clients poll it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QTemporaryDir>

#include "quellmare/server/EmbeddedServer.h"
#include "GameServer.h"

namespace {

// A minimal blocking HTTP/1.1 client on one kept-alive connection.
class Connection
{
public:
    explicit Connection(quint16 port)
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(m_fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~Connection()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool ok() const { return m_fd >= 0; }

    // Sends one POST and reads the whole answer; returns the body, empty on failure.
    std::string post(const std::string &target, const std::string &body = {})
    {
        std::string req = "POST " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: keep-alive\r\n"
                          "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: "
                          + std::to_string(body.size()) + "\r\n\r\n" + body;
        if (::send(m_fd, req.data(), req.size(), MSG_NOSIGNAL) != ssize_t(req.size()))
            return {};
        for (;;) {
            const size_t end = m_buf.find("\r\n\r\n");
            if (end != std::string::npos) {
                size_t len = 0;
                const size_t cl = findHeader("content-length:", end);
                if (cl != std::string::npos)
                    len = std::stoul(m_buf.substr(cl + 15, m_buf.find("\r\n", cl) - cl - 15));
                if (m_buf.size() >= end + 4 + len) {
                    std::string out = m_buf.substr(end + 4, len);
                    m_buf.erase(0, end + 4 + len);
                    return out;
                }
            }
            char chunk[16384];
            const ssize_t n = ::recv(m_fd, chunk, sizeof chunk, 0);
            if (n <= 0)
                return {};
            m_buf.append(chunk, size_t(n));
        }
    }

private:
    size_t findHeader(const char *name, size_t end) const
    {
        std::string head = m_buf.substr(0, end);
        std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        return head.find(name);
    }

    int m_fd = -1;
    std::string m_buf;
};

void ServerRequests(benchmark::State &state, const char *script)
{
    QTemporaryDir dir;
    qms::EmbeddedServer server;
    qms::EmbeddedServer::Options o;
    o.dbPath = dir.filePath(QStringLiteral("bench.sqlite"));
    o.seed = 99;
    o.demoPassword = QStringLiteral("bench");
    const QUrl base = server.start(o);
    if (base.isEmpty()) {
        state.SkipWithError("server did not start");
        return;
    }
    const quint16 port = quint16(base.port());
    const std::string tok = server.issueDemoToken().toStdString();
    const std::string target = std::string("/tarrow/") + script + "?tok=" + tok + "&ver=5.01&pfrm=1";
    const int connections = int(state.range(0));
    constexpr int kPerConnection = 2000;

    for (auto _ : state) {
        std::vector<std::vector<double>> lat(static_cast<size_t>(connections));
        std::atomic<int> failures{0};
        const auto t0 = std::chrono::steady_clock::now();
        std::vector<std::thread> threads;
        for (int c = 0; c < connections; ++c)
            threads.emplace_back([&, c] {
                Connection conn(port);
                if (!conn.ok()) {
                    ++failures;
                    return;
                }
                auto &mine = lat[size_t(c)];
                mine.reserve(kPerConnection);
                for (int i = 0; i < kPerConnection; ++i) {
                    const auto s = std::chrono::steady_clock::now();
                    const std::string body = conn.post(target);
                    mine.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - s).count());
                    if (body.empty() || body[0] != '{' || body.find("sesslost") != std::string::npos
                        || body.find("Unknown request") != std::string::npos) {
                        ++failures;
                        return;
                    }
                }
            });
        for (auto &t : threads)
            t.join();
        const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        std::vector<double> all;
        for (auto &v : lat)
            all.insert(all.end(), v.begin(), v.end());
        std::sort(all.begin(), all.end());
        if (failures || all.empty()) {
            state.SkipWithError("requests failed");
            break;
        }
        state.SetIterationTime(secs);
        state.counters["req_per_s"] = double(all.size()) / secs;
        state.counters["p50_ms"] = all[all.size() / 2];
        state.counters["p99_ms"] = all[size_t(double(all.size()) * 0.99)];
        state.counters["max_ms"] = all.back();
    }
    server.stop();
}

// The same scripts without HTTP: what the server itself spends per call.
void ServerScriptInProcess(benchmark::State &state, const char *script)
{
    QTemporaryDir dir;
    qms::GameServer game;
    qms::GameServer::Settings s;
    s.dbPath = dir.filePath(QStringLiteral("bench.sqlite"));
    s.seed = 99;
    s.demoPassword = QStringLiteral("bench");
    if (!game.open(s)) {
        state.SkipWithError("server did not open");
        return;
    }
    const QString path = QStringLiteral("/tarrow/") + QLatin1String(script);
    const QByteArray query = "tok=" + game.issueDemoToken().toLatin1() + "&ver=5.01&pfrm=1";
    for (auto _ : state) {
        qms::HttpAnswer a = game.handle(path, query, {});
        benchmark::DoNotOptimize(a.body.data());
    }
}

// Only the part that holds the game lock: the request already decoded and its answer not written.
// The clock stands where the player's next race has its field drawn (the longest race answer).
void ServerScriptLocked(benchmark::State &state, const char *script)
{
    QTemporaryDir dir;
    qms::GameServer game;
    qms::GameServer::Settings s;
    s.dbPath = dir.filePath(QStringLiteral("bench.sqlite"));
    s.seed = 99;
    s.demoPassword = QStringLiteral("bench");
    s.passwordIterations = 1000;
    s.fixedClock = true;
    s.startMs = 1'800'000'000'000;
    if (!game.open(s)) {
        state.SkipWithError("server did not open");
        return;
    }
    const qint64 cid = game.db().value(0, "SELECT country_id FROM players WHERE username='demo'");
    for (int i = 0; i < 2000 && !game.db().value(0, "SELECT COUNT(*) FROM races WHERE cid=? AND status=2", cid); ++i)
        game.advance(250);
    const QString path = QStringLiteral("/tarrow/") + QLatin1String(script);
    const QByteArray query = "tok=" + game.issueDemoToken().toLatin1() + "&ver=5.01&pfrm=1";
    const qms::GameServer::Pending ready = game.prepare(path, query, {});
    for (auto _ : state) {
        qms::GameServer::Pending p = ready;
        game.run(p);
        benchmark::DoNotOptimize(p.call->out.json.size());
    }
}

} // namespace

BENCHMARK_CAPTURE(ServerScriptLocked, details, "get-my-details.php");
BENCHMARK_CAPTURE(ServerScriptLocked, next_race, "get-next-race.php");
BENCHMARK_CAPTURE(ServerScriptInProcess, details, "get-my-details.php");
BENCHMARK_CAPTURE(ServerScriptInProcess, next_race, "get-next-race.php");
BENCHMARK_CAPTURE(ServerScriptInProcess, stables, "get-stable-horses.php");
BENCHMARK_CAPTURE(ServerRequests, next_race, "get-next-race.php")->Arg(4)->Arg(8)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ServerRequests, details, "get-my-details.php")->Arg(4)->Arg(8)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ServerRequests, countries, "get-countries.php")->Arg(4)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

namespace {

// One world cycle (two minutes of races at time scale 1, ticked every 250 ms as the live timer
// does) with many countries and computer horses: the CPU of the whole cycle, and the longest
// tick, which is how long the game lock is held at once.
void WorldTick(benchmark::State &state)
{
    const int countries = int(state.range(0));
    const int horses = int(state.range(1));
    QTemporaryDir dir;
    qms::GameServer game;
    qms::GameServer::Settings s;
    s.dbPath = dir.filePath(QStringLiteral("bench.sqlite"));
    s.seed = 99;
    s.demoPassword = QStringLiteral("bench");
    s.passwordIterations = 1000;
    s.fixedClock = true;
    s.startMs = 1'800'000'000'000;
    s.raceStepsPerTick = qms::EmbeddedServer::Options().raceStepsPerTick;
    s.raceTickMicros = qms::EmbeddedServer::Options().raceTickMicros;
    if (!game.open(s)) {
        state.SkipWithError("server did not open");
        return;
    }
    qms::Db &db = game.db();
    {
        qms::Db::Transaction tx(db);
        for (int i = int(db.value(0, "SELECT COUNT(*) FROM countries")); i < countries; ++i)
            db.exec("INSERT INTO countries(name, creq, ctab) VALUES(?,?,?)", QStringLiteral("Bench %1").arg(i), i % 22, 2);
        db.script("CREATE TEMP TABLE seed_horses AS SELECT * FROM horses WHERE owner_id=0; UPDATE seed_horses SET id=NULL;");
        while (db.value(0, "SELECT COUNT(*) FROM horses WHERE owner_id=0") < horses)
            db.script("INSERT INTO horses SELECT * FROM seed_horses");
        db.script("DROP TABLE seed_horses");
        tx.commit();
    }
    constexpr qint64 kTick = 250;
    for (int i = 0; i < 480; ++i) // one cycle to settle into the steady state
        game.advance(kTick);
    std::vector<double> ticks;
    for (auto _ : state) {
        ticks.clear();
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < 480; ++i) {
            const auto a = std::chrono::steady_clock::now();
            game.advance(kTick);
            ticks.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - a).count());
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(ticks.begin(), ticks.end());
    state.counters["countries"] = countries;
    state.counters["horses"] = double(db.value(0, "SELECT COUNT(*) FROM horses"));
    state.counters["tick_p50_ms"] = ticks[ticks.size() / 2];
    state.counters["tick_p99_ms"] = ticks[size_t(double(ticks.size()) * 0.99)];
    state.counters["tick_max_ms"] = ticks.back();
}

} // namespace

BENCHMARK(WorldTick)
    ->ArgsProduct({{28, 128, 528}, {500, 10'000, 50'000}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
