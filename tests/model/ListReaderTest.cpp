/*
 * Checks the readers that turn numbered keys into lists. They count up from a start number and
 * give the same cached objects when the answer is read again. For long answers they look keys up
 * through a temporary index, which must give the results of a plain search and be gone once its
 * scope ends.
 */
#include "ModelFixture.h"

#include "model/CountryData.h"
#include "model/FieldReader.h"

using namespace qm;

namespace {

// A long stables answer, so the list readers index it.
Json LongStables(int horses)
{
    Json j = Json::object();
    for (int i = 0; i < horses; ++i) {
        const std::string pre = "myh" + std::to_string(i);
        // The age equals the horse's number and the id is that number plus 100, so a test can tell
        // from either which entry was read.
        j.add(pre + "id", Json(std::to_string(100 + i)));
        j.add(pre + "name", Json("Horse " + std::to_string(i)));
        j.add(pre + "age", Json(std::to_string(i)));
    }
    return j;
}

} // namespace

class ListReaderTest : public ModelTest
{
};

TEST_F(ListReaderTest, IndexedLookupsMatchPlainOnes)
{
    Json j = LongStables(40);
    // 40 horses with 3 keys each make 120 members. If the minimum rose above that, the test would
    // no longer reach the index, so it stops here.
    ASSERT_GE(j.size(), AnswerIndex::MinMembers);
    j.add("myh5name", Json("Repeat"));   // a repeated key: the first one counts, indexed or not
    j.add("myh7age", Json("x"));
    // There is no myh40id, so the list must still end at 40 horses.
    j.add("myh40name", Json("No id"));

    std::vector<RunnerPtr> list = RunnerData::CreateList("myh", j);
    ASSERT_EQ(list.size(), 40u);
    EXPECT_EQ(list[5]->name, "Horse 5");
    EXPECT_EQ(list[7]->age, 7);
    EXPECT_EQ(list[39]->id, 139);

    const std::vector<RunnerPtr> again = RunnerData::CreateList("myh", j);
    EXPECT_EQ(again, list);   // the same cached objects
    // Starting at 38 leaves horses 38 and 39.
    EXPECT_EQ(RunnerData::CreateList("myh", j, false, false, 38).size(), 2u);

    {
        const AnswerIndex outer(j);
        const AnswerIndex inner(j);   // nested on the same answer: served by the outer one
        EXPECT_EQ(AnswerIndex::Find(j, "myh5name")->str(), "Horse 5");
        EXPECT_EQ(AnswerIndex::Find(j, "nothing"), nullptr);
        const Json other = J({{"k", "v"}});
        EXPECT_EQ(AnswerIndex::Find(other, "k")->str(), "v");   // other answers are unaffected
    }
    // Both index objects have left their scope, so none may remain for this answer.
    EXPECT_FALSE(AnswerIndex::IsIndexed(j));
}

TEST_F(ListReaderTest, OtherLists)
{
    const Json items = LoadCanned("items.json");
    const std::vector<ItemPtr> inventory = ItemData::CreateList("itm", items, true);
    ASSERT_EQ(inventory.size(), 5u);
    EXPECT_EQ(inventory[0], ItemData::GetCachedStack(9001));
    const std::vector<ItemPtr> shop = ItemData::CreateList("si", items, false);
    ASSERT_EQ(shop.size(), 2u);
    EXPECT_EQ(shop[1]->itemCost, 20000);

    const std::vector<RacePtr> races = RaceData::CreateList("r", LoadCanned("racelist.json"));
    ASSERT_EQ(races.size(), 2u);
    EXPECT_TRUE(races[0]->horses.empty());
    ASSERT_EQ(races[1]->horses.size(), 1u);
    EXPECT_EQ(races[1]->horses[0]->name, "Sprout");
    // The short reader finds the races the full reader has just cached, so the two lists hold
    // equal pointers.
    EXPECT_EQ(RaceData::CreateShortList("r", LoadCanned("racelist.json")), races);

    const std::vector<CountryPtr> countries = CountryData::CreateList("c", LoadCanned("social.json"));
    ASSERT_EQ(countries.size(), 2u);
    EXPECT_EQ(countries[0]->numUsers, 2);
    EXPECT_EQ(countries[1]->OutputExtendedRequirements(), "(Ped 31-40)");
}
