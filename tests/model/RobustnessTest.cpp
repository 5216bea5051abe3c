/*
 * Feeds bad, random and shortened JSON to the readers of the model and checks that known values,
 * caches and equipped items survive it. The first tests write single records by hand; later ones
 * start from the canned answers and read them whole, with random edits, or cut off part-way. The
 * record caches are static, so ResetCaches runs between answers where old records would blur the
 * result. fuzz::CacheFault then judges the state, an empty string meaning that no fault was found.
 */
#include "ModelFixture.h"
#include "ReadEverything.h"

#include <QDir>
#include <QLoggingCategory>

#include "platform/Random.h"
#include "util/Utils.h"

using namespace qm;

namespace {

// Texts a broken or hostile server might send where a number or a word belongs.
const char *const kJunk[] = {"", "abc", "-1", "0", "1.5", " 7 ", "99999999999999999999", "-9223372036854775808",
                             "2147483648", "-2147483649", "1e400", "nan", "inf", "0x1F", "\n\n\n", "3abc",
                             "<color=#fff>", "9223372036854775807", "4294967295", "1000000"};

QStringList CannedNames()
{
    return QDir(QStringLiteral(QM_TEST_DATA "/model")).entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
}

// One random edit: drop a key, replace a value, repeat a key with junk, or nest a container.
Json Mutate(const Json &in, MT19937 &rng)
{
    const auto &members = in.members();
    if (members.empty())
        return in;
    // The bounds are inclusive, hence the - 1: with 3 members victim is 0, 1 or 2, and op picks
    // one of five edits. An object without members has to leave before this, as its range would be
    // 0 to -1.
    const size_t victim = size_t(rng.MT_rand(0, int(members.size()) - 1));
    const int op = rng.MT_rand(0, 4);
    const char *junk = kJunk[rng.MT_rand(0, int(std::size(kJunk)) - 1)];
    Json out = Json::object();
    for (size_t i = 0; i < members.size(); ++i) {
        const auto &m = members[i];
        if (i != victim) {
            out.add(m.key, m.value);
            continue;
        }
        switch (op) {
        case 0: break;                                  // dropped
        case 1: out.add(m.key, Json(junk)); break;      // replaced
        case 2:                                         // repeated: the first one counts
            out.add(m.key, Json(junk));
            out.add(m.key, m.value);
            break;
        case 3: out.add(m.key, rng.MT_rand(0, 1) ? Json::object() : Json::array()); break;
        // A real JSON number rather than a text. With eleven possible values, ids of different
        // records can end up equal, and 0 and negative ids turn up too.
        default: out.add(m.key, Json::number(rng.MT_rand(-5, 5))); break;
        }
    }
    return out;
}

} // namespace

class RobustnessTest : public ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        // Thousands of skipped fields are expected here; keep the output readable.
        QLoggingCategory::setFilterRules(QStringLiteral("qm.model.warning=false"));
    }
    void TearDown() override
    {
        // Filter rules hold for the whole process, so they are cleared here; otherwise tests that
        // run later would lose their model warnings as well.
        QLoggingCategory::setFilterRules(QString());
        ModelTest::TearDown();
    }
};

TEST_F(RobustnessTest, MissingOrMalformedIdsSkipTheRecord)
{
    struct Case
    {
        const char *what;
        bool (*read)(const Json &);
        Json answer;
    };
    Json objectId = Json::object();
    objectId.add("hid", Json::object());
    // The first argument of Create is the prefix of the keys: with "h" the id is looked up as
    // "hid". The huge team id has eleven digits, well past the 32-bit limit of 2147483647.
    const Case cases[] = {
        {"horse without id", [](const Json &j) { return bool(RunnerData::Create("h", j)); }, J({{"hname", "x"}})},
        {"horse with text id", [](const Json &j) { return bool(RunnerData::Create("h", j)); }, J({{"hid", "x1"}})},
        {"horse with object id", [](const Json &j) { return bool(RunnerData::Create("h", j)); }, objectId},
        {"race without id", [](const Json &j) { return bool(RaceData::Create("", j)); }, J({{"status", "2"}})},
        {"race with float id", [](const Json &j) { return bool(RaceData::Create("", j)); }, J({{"raceid", "1.5"}})},
        {"item without type", [](const Json &j) { return bool(ItemData::Create("", j, true)); }, J({{"id", "151"}})},
        {"item with bad id", [](const Json &j) { return bool(ItemData::Create("", j, true)); }, J({{"id", "?"}, {"type", "3"}})},
        {"player with bad uid", [](const Json &j) { return bool(PlayerData::Create("", j)); }, J({{"uid", ""}, {"uname", "A"}})},
        {"team with huge id", [](const Json &j) { return bool(TeamData::Create("", j)); }, J({{"teamid", "99999999999"}})},
        {"country without id", [](const Json &j) { return bool(CountryData::Create("", j)); }, J({{"cname", "N"}})},
    };
    for (const Case &c : cases)
        EXPECT_FALSE(c.read(c.answer)) << c.what;
    EXPECT_TRUE(RunnerData::cached.empty());
    EXPECT_TRUE(RaceData::cached.empty());
    EXPECT_TRUE(ItemData::cachedStack.empty() && ItemData::cachedEquip.empty());
}

TEST_F(RobustnessTest, MalformedFieldsKeepWhatTheRecordKnew)
{
    RunnerPtr h = RunnerData::Create("h", J({{"hid", "1"}, {"hage", "12"}, {"hcol1", "255"}, {"hprize", "500"},
                                            {"hstr", "40"}, {"hrid", "77"}}));
    // The same id makes this an update of h. Some numbers are out of range on purpose: 2147483648
    // is one more than a 32-bit int holds. The well-formed hsrid next to the broken hrid must not
    // disturb enteredIn, which stays 77.
    RunnerData::Create("h", J({{"hid", "1"}, {"hage", "twelve"}, {"hcol1", "-99999999999"}, {"hprize", "lots"},
                               {"hstr", "2147483648"}, {"hrid", "x"}, {"hsrid", "123"}}));
    EXPECT_EQ(h->age, 12);
    EXPECT_EQ(Utils::ColorToUInt(h->col1), 255u);
    EXPECT_EQ(h->prize, 500);
    EXPECT_EQ(h->strength, 40);
    EXPECT_EQ(h->enteredIn, 77);

    // A malformed slot id neither creates nor removes the item.
    RunnerData::Create("h", J({{"hid", "1"}, {"h1itemslot1id", "404"}}), false, true);
    ItemPtr saddle = h->GetItemOfType(ItemData::Saddle);
    // The last argument asks for items missing from the answer to be removed. The slot key is
    // present here, though unreadable, so the saddle must stay.
    RunnerData::Create("h", J({{"hid", "1"}, {"h1itemslot1id", "n/a"}, {"htreat", "?"}}), false, true);
    EXPECT_EQ(h->GetItemOfType(ItemData::Saddle), saddle);
    // Null equals null, so the comparison above would also pass if no saddle had been made; this
    // rules that out.
    ASSERT_TRUE(saddle);
    EXPECT_EQ(saddle->itemID, 404);
}

TEST_F(RobustnessTest, CachedItemMovingHorsesLeavesTheOldOne)
{
    const Json onA = J({{"itm0id", "101"}, {"itm0type", "2"}, {"itm0eid", "5"}, {"itm0hid", "1"}});
    const Json onB = J({{"itm0id", "101"}, {"itm0type", "2"}, {"itm0eid", "5"}, {"itm0hid", "2"}});
    ItemPtr shoe = ItemData::Create("itm0", onA, true);
    ItemData::Create("itm0", onB, true);
    EXPECT_EQ(RunnerData::cached.at(1)->GetItemOfType(ItemData::Shoe), nullptr);
    EXPECT_EQ(RunnerData::cached.at(2)->GetItemOfType(ItemData::Shoe), shoe);
    // Horse id 0 stands for no horse: the shoe leaves horse 2 and nothing takes its place.
    ItemData::Create("itm0", With(J({{"itm0id", "101"}, {"itm0type", "2"}, {"itm0eid", "5"}}), {{"itm0hid", "0"}}), true);
    EXPECT_TRUE(RunnerData::cached.at(2)->equipped.empty());
}

// An equip id answered again under another type, found by the record fuzzer (149 bytes).
TEST_F(RobustnessTest, EquipIdReusedUnderAnotherTypeKeepsOneItemPerSlot)
{
    // Type 1 is a saddle and type 3 a treat. The answer puts a treat without equip id on horse 42,
    // then saddle 5001 on the same horse, then names 5001 again as a treat, without a horse id.
    const std::string answer = R"({"itm0id":"1","itm0type":"3","itm0hid":"42","itm1id":"6","itm1type":"1",)"
                               R"("itm1eid":"5001","itm2eid":"5001","itm1hid":"42","itm2id":"4","itm2type":"3"})";
    ASSERT_EQ(answer.size(), 149u);
    bool ok = false;
    const Json j = Json::parse(answer, &ok);
    ASSERT_TRUE(ok);
    fuzz::ReadEverything(j);
    fuzz::ReadEverything(j);
    EXPECT_EQ(fuzz::CacheFault(), "");
    // The latest answer wins: item 5001 is now the horse's treat and the older treat left.
    const RunnerPtr h = RunnerData::cached.at(42);
    ASSERT_EQ(h->equipped.size(), 1u);
    EXPECT_EQ(h->GetItemOfType(ItemData::Treat), ItemData::GetCachedEquip(5001));
    EXPECT_EQ(h->GetItemOfType(ItemData::Saddle), nullptr);

    // The same item answered on the same horse under its new type does not leave a twin either.
    ModelTest::ResetCaches();
    ItemPtr saddle = ItemData::Create("itm0", J({{"itm0id", "401"}, {"itm0type", "1"}, {"itm0eid", "7"}, {"itm0hid", "42"}}), true);
    ItemData::Create("itm0", J({{"itm0id", "151"}, {"itm0type", "3"}, {"itm0hid", "42"}}), true);
    // Item 7 turns from saddle into treat while a different treat sits on the horse, so two items
    // would claim the treat slot. The object made first is kept with its type changed, which is
    // why the pointer named saddle is expected below.
    ItemData::Create("itm0", J({{"itm0id", "152"}, {"itm0type", "3"}, {"itm0eid", "7"}, {"itm0hid", "42"}}), true);
    EXPECT_EQ(fuzz::CacheFault(), "");
    ASSERT_EQ(RunnerData::cached.at(42)->equipped.size(), 1u);
    EXPECT_EQ(RunnerData::cached.at(42)->equipped[0], saddle);
}

TEST_F(RobustnessTest, CannedAnswersReadCleanly)
{
    const QStringList names = CannedNames();
    // Without a minimum, a wrong data path would give an empty list and the loop would pass
    // without reading a thing.
    ASSERT_GE(names.size(), 5);
    for (const QString &name : names) {
        ModelTest::ResetCaches();
        fuzz::ReadEverything(LoadCanned(name));
        EXPECT_EQ(fuzz::CacheFault(), "") << name.toStdString();
    }
    // The stables answer puts everything where it belongs.
    ModelTest::ResetCaches();
    fuzz::ReadEverything(LoadCanned("stables.json"));
    RunnerPtr comet = RunnerData::cached.at(42);
    EXPECT_EQ(comet->name, "Comet");
    EXPECT_EQ(comet->prize, 154000);
    EXPECT_EQ(comet->enteredInShort, 123);
    EXPECT_EQ(comet->equipped.size(), 4u);   // saddle, shoe, treat, certificate
    EXPECT_EQ(comet->GetItemOfType(ItemData::Shoe)->ConditionText(), "Broken");
    EXPECT_EQ(RunnerData::cached.at(44)->ownerName, "Quellmare");
}

TEST_F(RobustnessTest, MutatedAnswersNeverBreakTheReaders)
{
    // A fixed seed repeats the same edits in each run, so a failing round can be reached again.
    // One generator serves the files in name order: a new canned file or an extra draw in Mutate
    // shifts the rounds that follow.
    MT19937 rng(20261223);
    for (const QString &name : CannedNames()) {
        const Json base = LoadCanned(name);
        for (int round = 0; round < 150; ++round) {
            Json j = base;
            const int edits = rng.MT_rand(1, 6);
            for (int e = 0; e < edits; ++e)
                j = Mutate(j, rng);
            ModelTest::ResetCaches();
            fuzz::ReadEverything(j);
            // Reading twice must update in place, never duplicate.
            fuzz::ReadEverything(j);
            const std::string fault = fuzz::CacheFault();
            ASSERT_EQ(fault, "") << name.toStdString() << " round " << round << ": " << j.dump();
        }
    }
}

TEST_F(RobustnessTest, TruncatedTextNeverBreaksTheDecoderOrReaders)
{
    for (const QString &name : CannedNames()) {
        QFile f(QStringLiteral(QM_TEST_DATA "/model/") + name);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray text = f.readAll();
        // Steps of 37 bytes cut at varying points inside keys, values and brackets; a file of 100
        // bytes is cut at 0, 37 and 74.
        for (qsizetype cut = 0; cut < text.size(); cut += 37) {
            bool ok = true;
            const Json j = Json::parse(std::string_view(text.constData(), size_t(cut)), &ok);
            // A shortened text must be refused, except when at most the last two bytes are gone,
            // as those may be a line end after the closing bracket. With 100 bytes, a cut at 97
            // must fail and one at 98 may parse.
            EXPECT_FALSE(ok && cut < text.size() - 2) << name.toStdString() << " cut at " << cut;
            fuzz::ReadEverything(j);
        }
    }
}
