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

#include "BenchWorld.h"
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
    qms::GameServer::Settings s = qm::bench::BenchWorldSettings(dir);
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
// does) with many countries and horses: the CPU of the whole cycle, and the longest tick, which is
// how long the game lock is held at once. The horses are players' (living, ageing, a birthday
// falling in every tick) beside the computer horses the world keeps itself; the hourly renewal
// of the computer horses falls inside the measured cycle.
void WorldTick(benchmark::State &state)
{
    const int countries = int(state.range(0));
    const int horses = int(state.range(1));
    QTemporaryDir dir;
    qms::GameServer game;
    qms::GameServer::Settings s = qm::bench::BenchWorldSettings(dir);
    s.raceStepsPerTick = qms::EmbeddedServer::Options().raceStepsPerTick;
    s.raceTickMicros = qms::EmbeddedServer::Options().raceTickMicros;
    if (!game.open(s)) {
        state.SkipWithError("server did not open");
        return;
    }
    qms::Db &db = game.db();
    constexpr qint64 kTick = 250;
    game.advance(kTick); // the world's own horses settle (first renewal)
    {
        qms::Db::Transaction tx(db);
        for (int i = int(db.value(0, "SELECT COUNT(*) FROM countries")); i < countries; ++i)
            db.exec("INSERT INTO countries(name, creq, ctab) VALUES(?,?,?)", QStringLiteral("Bench %1").arg(i), i % 22, 2);
        // Stables of 20 horses, copies of the computer horses, born at moments spread over a day.
        const qint64 have = db.value(0, "SELECT COUNT(*) FROM horses WHERE alive=1");
        const qint64 cid = db.value(0, "SELECT MIN(id) FROM countries");
        for (qint64 i = 0; i < (horses - have + 19) / 20; ++i)
            db.exec("INSERT INTO players(username, email, country_id) VALUES(?,?,?)", QStringLiteral("BenchOwner%1").arg(i),
                    QStringLiteral("owner%1@bench.invalid").arg(i), cid);
        db.script("CREATE TEMP TABLE seed_horses AS SELECT * FROM horses WHERE owner_id=0 AND alive=1;"
                  "UPDATE seed_horses SET id=NULL, stud=0, cost=0;");
        while (db.value(0, "SELECT COUNT(*) FROM horses WHERE alive=1") < horses)
            db.script("INSERT INTO horses SELECT * FROM seed_horses");
        db.script("DROP TABLE seed_horses");
        const qint64 owners = db.value(0, "SELECT MAX(id) FROM players") - db.value(0, "SELECT MIN(id) FROM players WHERE username LIKE 'BenchOwner%'") + 1;
        const qint64 firstOwner = db.value(0, "SELECT MIN(id) FROM players WHERE username LIKE 'BenchOwner%'");
        db.exec("UPDATE horses SET owner_id=?+(id%?), birthday_ms=?+(id*7919)%86400000 WHERE owner_id=0 AND stud=0 AND id>(SELECT MAX(id) FROM horses)-?",
                firstOwner, std::max<qint64>(1, owners), game.clock().nowMs(), qint64(horses) - have);
        tx.commit();
    }
    for (int i = 0; i < 480; ++i) // one cycle to settle into the steady state
        game.advance(kTick);
    // The next renewal of the computer horses a minute into the measured cycle.
    db.exec("INSERT OR REPLACE INTO world_meta(key, value) VALUES('breeding.renew_at', ?)",
            QString::number(game.clock().nowMs() + 60'000));
    auto renewAt = [&db] { return db.text("SELECT value FROM world_meta WHERE key='breeding.renew_at'"); };
    std::vector<double> ticks;
    double renewTick = 0;
    for (auto _ : state) {
        ticks.clear();
        double spent = 0;
        for (int i = 0; i < 480; ++i) {
            const QString before = renewAt();
            const auto a = std::chrono::steady_clock::now();
            game.advance(kTick);
            ticks.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - a).count());
            spent += ticks.back() / 1000;
            if (renewAt() != before)
                renewTick = ticks.back();
        }
        state.SetIterationTime(spent);
    }
    std::sort(ticks.begin(), ticks.end());
    state.counters["countries"] = countries;
    state.counters["horses"] = double(db.value(0, "SELECT COUNT(*) FROM horses WHERE alive=1"));
    state.counters["renew_tick_ms"] = renewTick;
    state.counters["tick_p50_ms"] = ticks[ticks.size() / 2];
    state.counters["tick_p95_ms"] = ticks[size_t(double(ticks.size()) * 0.95)];
    state.counters["tick_p99_ms"] = ticks[size_t(double(ticks.size()) * 0.99)];
    state.counters["tick_max_ms"] = ticks.back();
    // How late the world's most overdue race status change is at the end: a tick budget the
    // races cannot keep up with shows here.
    const qint64 now = game.clock().nowMs();
    state.counters["behind_ms"] = double(now - db.value(now, "SELECT COALESCE(MIN(due_ms), ?1) FROM races WHERE status IN (1,2,3) AND due_ms<=?1", now));
}

} // namespace

BENCHMARK(WorldTick)
    ->ArgsProduct({{28, 128, 528}, {500, 10'000, 50'000}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
