/*
 * Times how the model classes turn server answers into runners, races and inventory items. Each
 * benchmark builds its answer once, outside the timed loop, so only the reading is measured. The
 * models keep process-wide caches that are not cleared between iterations, so passes after the
 * first meet the same ids again. The caches are reset at the end of a benchmark to keep its
 * objects out of the next one.
 */
#include <benchmark/benchmark.h>

#include <string>

#include <QLoggingCategory>

#include "model/ItemData.h"
#include "model/PlayerData.h"
#include "model/RaceData.h"
#include "model/RunnerData.h"
#include "platform/Json.h"

namespace {

// Called at the start of each benchmark, because a name filter may run any one of them alone.
// Debug logging from the model would otherwise count in the timings.
void Quiet()
{
    QLoggingCategory::setFilterRules(QStringLiteral("qm.*.debug=false"));
}

// The keys one horse carries in a stables answer, with plausible values.
const std::pair<const char *, const char *> kHorseKeys[] = {
    {"name", "Thunder of the Hollow"}, {"age", "12"}, {"group", "2"}, {"gender", "3"}, {"breeding", "14"},
    {"col1", "9127187"}, {"col2", "3355443"}, {"col3", "16711680"}, {"col4", "16777215"}, {"col5", "255"},
    {"races", "30"}, {"wins", "7"}, {"places", "5"}, {"shows", "4"}, {"cups", "1"}, {"prize", "154000.50"},
    {"feed", "1"}, {"train", "0"}, {"brush", "1"}, {"feedt", "0"}, {"traint", "3600"}, {"brusht", "0"},
    {"salet", "0"}, {"purchaset", "1766400000"}, {"happy", "84"}, {"health", "3"}, {"str", "47"}, {"end", "33"},
    {"sstr", "20"}, {"send", "18"}, {"cond1", "3"}, {"cond2", "2"}, {"cond3", "2"}, {"cond4", "1"}, {"cond5", "2"},
    {"cform", "WWPL"}, {"stud", "0"}, {"studfarm", "0"}, {"cost", ""}, {"alive", "1"}, {"colored", "1"},
    {"boosters", "2"}, {"uid", "7"}, {"uname", "Me"}, {"mine", "1"}, {"roid", "0"}, {"nbirth", "0"},
    {"rid", "880123"}, {"srid", "880123"}, {"treat", "3"}, {"treatleft", "2"}, {"dna", "1"},
};

// One flat object holds all horses. Horse 0 has id 1000 and its fields under "myh0", such as
// "myh0name". Each horse adds 56 keys, so 100 horses and the cash make 5601. Apart from the id,
// the horses carry identical values.
qm::Json StablesAnswer(int horses)
{
    qm::Json j = qm::Json::object();
    j.add("cash", qm::Json("1250000.00"));
    for (int i = 0; i < horses; ++i) {
        const std::string pre = "myh" + std::to_string(i);
        const std::string id = std::to_string(1000 + i);
        j.add(pre + "id", qm::Json(id));
        for (const auto &[k, v] : kHorseKeys)
            j.add(pre + k, qm::Json(v));
        // Item slots are keyed by the horse's id instead of its index: "h1000itemslot1id" belongs
        // to "myh0".
        j.add("h" + id + "itemslot1id", qm::Json("406"));
        j.add("h" + id + "itemslot1level", qm::Json("3"));
        j.add("h" + id + "itemslot2id", qm::Json("104"));
    }
    return j;
}

// The race's own keys have no prefix, while runner fields start with "h" and the index, such as
// "h0win". A card of 16 runners has 18 race keys, the runner count and 17 keys per runner, 291 in
// all.
qm::Json RaceCard(int horses)
{
    qm::Json j = qm::Json::object();
    const std::pair<const char *, const char *> race[] = {
        {"raceid", "880123"}, {"sraceid", "880123"}, {"trackname", "Riverside"}, {"racelength", "1800"},
        {"trackcondition", "4"}, {"status", "4"}, {"spec1", "2"}, {"spec2", "6"}, {"prize1", "50000"},
        {"prize2", "20000"}, {"prize3", "10000"}, {"timetorace", "-300"}, {"trackstyle", "2"}, {"weather", "3"},
        {"winnerstext", "W"}, {"loserstext", "L"}, {"tri", "35.5"}, {"quin", "12.25"}};
    for (const auto &[k, v] : race)
        j.add(k, qm::Json(v));
    // The runner count must match the number of "h" groups added below.
    j.add("horses", qm::Json(std::to_string(horses)));
    for (int i = 0; i < horses; ++i) {
        const std::string pre = "h" + std::to_string(i);
        const std::pair<std::string, std::string> entry[] = {
            {"id", std::to_string(2000 + i)}, {"name", "Runner " + std::to_string(i)}, {"col1", "1"}, {"col2", "2"},
            {"col3", "3"}, {"col4", "4"}, {"col5", "5"}, {"sad", "4"}, {"boosters", "1"}, {"uid", "9"},
            {"uname", "Mate"}, {"win", "2.5"}, {"place", "1.6"}, {"show", "1.2"}, {"fx", "0"}, {"scen", "3"},
            {"time", "104.25"}};
        for (const auto &[k, v] : entry)
            j.add(pre + k, qm::Json(v));
    }
    return j;
}

// Reads the horses one by one, each call getting the whole answer and picking its horse by prefix.
// Compare with BM_ReadStablesList, which reads the same answer in one call.
void BM_ReadStables(benchmark::State &state)
{
    Quiet();
    const int n = int(state.range(0));
    const qm::Json j = StablesAnswer(n);
    for (auto _ : state) {
        for (int i = 0; i < n; ++i)
            benchmark::DoNotOptimize(qm::RunnerData::Create("myh" + QString::number(i), j, false, true));
    }
    // Counts horses instead of passes, so the rates for 10 and 100 horses compare directly: a
    // falling rate means the cost per horse grows with the answer.
    state.SetItemsProcessed(state.iterations() * n);
    qm::RunnerData::ResetCacheForTests();
}
// Two sizes, to show whether the time grows faster than the number of horses.
BENCHMARK(BM_ReadStables)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

// The same answer through the list reader, which indexes the answer once.
void BM_ReadStablesList(benchmark::State &state)
{
    Quiet();
    const int n = int(state.range(0));
    const qm::Json j = StablesAnswer(n);
    for (auto _ : state)
        benchmark::DoNotOptimize(qm::RunnerData::CreateList("myh", j, false, true));
    // One call reads n horses, so n items are counted per pass, as in BM_ReadStables.
    state.SetItemsProcessed(state.iterations() * n);
    qm::RunnerData::ResetCacheForTests();
}
BENCHMARK(BM_ReadStablesList)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

// Measures one full card of 16 runners per iteration, so the time reported is per card, not per
// runner.
void BM_ReadRaceCard(benchmark::State &state)
{
    Quiet();
    const qm::Json j = RaceCard(16);
    for (auto _ : state)
        benchmark::DoNotOptimize(qm::RaceData::Create(QString(), j));
    // A card brings both a race and its runners, so both caches are emptied.
    qm::RaceData::ResetCacheForTests();
    qm::RunnerData::ResetCacheForTests();
}
BENCHMARK(BM_ReadRaceCard)->Unit(benchmark::kMicrosecond);

// The items share one id and type and differ in "sid", which runs from 9000 upwards: 200 separate
// entries of the same kind of item.
void BM_ReadInventory(benchmark::State &state)
{
    Quiet();
    const int n = int(state.range(0));
    qm::Json j = qm::Json::object();
    for (int i = 0; i < n; ++i) {
        const std::string pre = "itm" + std::to_string(i);
        j.add(pre + "id", qm::Json("151"));
        j.add(pre + "type", qm::Json("3"));
        j.add(pre + "sid", qm::Json(std::to_string(9000 + i)));
        j.add(pre + "qty", qm::Json("4"));
    }
    // One player serves all iterations, so every pass after the first reads into an object that
    // has already taken the same answer.
    qm::PlayerData player;
    for (auto _ : state)
        player.GetItems(j);
    state.SetItemsProcessed(state.iterations() * n);
    qm::ItemData::ResetCacheForTests();
}
BENCHMARK(BM_ReadInventory)->Arg(200)->Unit(benchmark::kMicrosecond);

} // namespace
