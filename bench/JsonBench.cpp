#include <benchmark/benchmark.h>

#include <QJsonDocument>

#include "platform/Json.h"

namespace {

// A stables answer of 100 horses, flattened into "myh" + i keys as the server sends it.
const QByteArray &StablesAnswer()
{
    static const QByteArray text = [] {
        const char *fields[] = {"id", "name", "age", "gender", "col1", "col2", "col3", "col4", "col5", "saddle",
                                "pr", "fit", "happy", "hunger", "energy", "wins", "places", "shows", "races",
                                "earnings", "enteredIn", "feedTime", "trainTime", "brushTime", "sire", "dam",
                                "owner", "ownerName", "forSale", "price", "stud", "studFee", "track", "dist",
                                "cond", "form", "speed", "stamina", "fxID", "status"};
        std::string s = "{\"cash\":\"1250000.00\",\"cash2\":\"45\",\"hbucks\":\"12\",\"myhcount\":\"100\"";
        for (int i = 0; i < 100; ++i)
            for (const char *f : fields) {
                s += ",\"myh" + std::to_string(i) + f + "\":\"";
                if (std::string(f) == "name")
                    s += "Thunder of the Hollow " + std::to_string(i);
                else
                    s += std::to_string((i * 7919 + int(std::strlen(f)) * 104729) % 1000000);
                s += "\"";
            }
        s += "}";
        return QByteArray(s.data(), qsizetype(s.size()));
    }();
    return text;
}

void BM_StablesDecode_OurTree(benchmark::State &state)
{
    const QByteArray &text = StablesAnswer();
    for (auto _ : state) {
        qm::Json j = qm::Json::parse(std::string_view(text.constData(), size_t(text.size())));
        benchmark::DoNotOptimize(j);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size());
}
BENCHMARK(BM_StablesDecode_OurTree)->Unit(benchmark::kMicrosecond);

void BM_StablesDecode_QJsonDocument(benchmark::State &state)
{
    const QByteArray &text = StablesAnswer();
    for (auto _ : state) {
        QJsonDocument d = QJsonDocument::fromJson(text);
        benchmark::DoNotOptimize(d);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size());
}
BENCHMARK(BM_StablesDecode_QJsonDocument)->Unit(benchmark::kMicrosecond);

} // namespace
