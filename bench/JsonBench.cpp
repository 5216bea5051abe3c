// Decoding a server answer: the stables answer of our own server (the demo player's stable, filled
// to 100 horses), through our tree plus the key index its readers build on their first lookup,
// against Qt's bare QJsonDocument parse of the same text.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include <QJsonDocument>
#include <QTemporaryDir>

#include "BenchWorld.h"
#include "GameServer.h"
#include "platform/Json.h"

namespace {

constexpr int kHorses = 100;

} // namespace

// The answer of get-stable-horses.php for a demo stable of `horses` horses (the stables bench too).
QByteArray StablesAnswerFromServer(int horses)
{
    {
        QTemporaryDir dir;
        qms::GameServer game;
        qms::GameServer::Settings s = qm::bench::BenchWorldSettings(dir);
        if (!game.open(s))
            return QByteArray();
        // Give the demo player computer-owned horses until the stable holds kHorses.
        const qint64 pid = game.db().value(0, "SELECT id FROM players WHERE username='demo'");
        game.db().exec("UPDATE players SET stable_size=? WHERE id=?", horses, pid);
        const qint64 owned = game.db().value(0, "SELECT COUNT(*) FROM horses WHERE owner_id=?", pid);
        game.db().exec("UPDATE horses SET owner_id=? WHERE id IN (SELECT id FROM horses WHERE owner_id<>? "
                       "ORDER BY id LIMIT ?)",
                       pid, pid, qint64(horses) - owned);
        const QByteArray query = "tok=" + game.issueDemoToken().toLatin1() + "&ver=5.01&pfrm=1&chc=1";
        return game.handle(QStringLiteral("/tarrow/get-stable-horses.php"), query, {}).body;
    }
}

namespace {

const QByteArray &StablesAnswer()
{
    static const QByteArray text = StablesAnswerFromServer(kHorses);
    return text;
}

double P95(const std::vector<double> &v)
{
    std::vector<double> s = v;
    std::sort(s.begin(), s.end());
    return s[std::min(s.size() - 1, size_t(double(s.size()) * 0.95))];
}

void Counters(benchmark::State &state, const QByteArray &text)
{
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size());
    const qm::Json j = qm::Json::parse(std::string_view(text.constData(), size_t(text.size())));
    state.counters["keys"] = double(j.size());
    int horses = 0;
    while (j.has("myh" + std::to_string(horses) + "id"))
        ++horses;
    state.counters["horses"] = horses;
}

// What every reader of the answer pays: the tree, then the index its first lookup builds.
void BM_StablesAnswer_DecodeAndIndex(benchmark::State &state)
{
    const QByteArray &text = StablesAnswer();
    if (text.isEmpty()) {
        state.SkipWithError("no answer from the server");
        return;
    }
    for (auto _ : state) {
        qm::Json j = qm::Json::parse(std::string_view(text.constData(), size_t(text.size())));
        benchmark::DoNotOptimize(j.find("myh0id"));
    }
    Counters(state, text);
}
BENCHMARK(BM_StablesAnswer_DecodeAndIndex)->Unit(benchmark::kMicrosecond)->Repetitions(20)->ReportAggregatesOnly(true)->ComputeStatistics("p95", P95);

void BM_StablesAnswer_QJsonDocument(benchmark::State &state)
{
    const QByteArray &text = StablesAnswer();
    for (auto _ : state) {
        QJsonDocument d = QJsonDocument::fromJson(text);
        benchmark::DoNotOptimize(d);
    }
    Counters(state, text);
}
BENCHMARK(BM_StablesAnswer_QJsonDocument)->Unit(benchmark::kMicrosecond)->Repetitions(20)->ReportAggregatesOnly(true)->ComputeStatistics("p95", P95);

} // namespace
