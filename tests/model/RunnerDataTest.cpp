/*
 * Checks how a horse record is read, merged and cached, and how its items and race entries hang on
 * it. Many tests follow one path: create a horse from a small answer, read a second answer with
 * the same id, then see through the first pointer what changed. That works because a cached horse
 * is found by its id and updated in place. Plain fields that a Create answer lacks keep their
 * value, while items follow rules of their own.
 */
#include "ModelFixture.h"

#include "util/Utils.h"

using namespace qm;

class RunnerDataTest : public ModelTest
{
};

TEST_F(RunnerDataTest, SameIdIsOneObjectUpdatedInPlace)
{
    // The prefix is part of each key, so "myh0id" and "hid" carry the same field and two kinds of
    // answer can feed one horse.
    RunnerPtr first = RunnerData::Create("myh0", J({{"myh0id", "42"}, {"myh0name", "Comet"}, {"myh0age", "12"}, {"myh0str", "35"}}));
    RunnerPtr second = RunnerData::Create("h", J({{"hid", "42"}, {"hage", "13"}, {"hwins", "2"}}));
    ASSERT_TRUE(first);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first, RunnerData::cached.at(42));
    EXPECT_EQ(first->name, "Comet");     // only in the first answer: kept
    EXPECT_EQ(first->strength, 35);
    EXPECT_EQ(first->age, 13);           // in both: the later one wins
    EXPECT_EQ(first->wins, 2);
    EXPECT_EQ(first->alive, 1);          // default
}

TEST_F(RunnerDataTest, UncachedRecordsBelongToTheCaller)
{
    RunnerPtr cachedOne = RunnerData::Create("h", J({{"hid", "42"}, {"hname", "Comet"}}));
    // The true asks for a record outside the cache: a new object even though horse 42 is cached,
    // and the cached name stays as it was.
    RunnerPtr market = RunnerData::Create("mh0", J({{"mh0id", "42"}, {"mh0name", "Other"}}), true);
    EXPECT_NE(market, cachedOne);
    EXPECT_EQ(market->id, 42);
    EXPECT_EQ(cachedOne->name, "Comet");

    RunnerPtr zero = RunnerData::GetCachedCreate(0);
    EXPECT_NE(zero, RunnerData::GetCachedCreate(0));
    EXPECT_EQ(RunnerData::cached.count(0), 0u);
}

TEST_F(RunnerDataTest, LaterKeysOverrideEarlierOnes)
{
    // Several keys fill one field: hname, hhorsename and hhname set name, hcol1 and hcolor1 set
    // col1, hbreeding and hpqual set breeding, hentered and hrid set enteredIn. The last of each
    // group wins, and hrid "0" counts as a value, so it replaces 77.
    RunnerPtr h = RunnerData::Create("h", J({{"hid", "1"}, {"hname", "A"}, {"hhorsename", "B"}, {"hhname", "C"},
                                            {"hcol1", "255"}, {"hcolor1", "65280"}, {"hbreeding", "4"}, {"hpqual", "9"},
                                            {"hentered", "77"}, {"hrid", "0"}}));
    EXPECT_EQ(h->name, "C");
    EXPECT_EQ(Utils::ColorToUInt(h->col1), 0x00FF00u);
    EXPECT_EQ(h->breeding, 9);
    EXPECT_EQ(h->enteredIn, 0);
}

TEST_F(RunnerDataTest, EmptyTextsLeaveCostAndParents)
{
    RunnerPtr h = RunnerData::Create("h", J({{"hid", "1"}, {"hcost", "5000"}, {"hsire", "10"}, {"hdam", "11"}}));
    RunnerData::Create("h", J({{"hid", "1"}, {"hcost", ""}, {"hsire", ""}, {"hdam", ""}}));
    EXPECT_EQ(h->studCost, 5000);
    EXPECT_EQ(h->sire, 10);
    EXPECT_EQ(h->dam, 11);
}

TEST_F(RunnerDataTest, OwnerAndFlags)
{
    struct Case
    {
        Json answer;
        int64_t owner;
        QString ownerName;
    };
    // A present owner id of 0 brings a fixed name, whatever huname says. In the last row no owner
    // key exists, so id and name stay at their defaults.
    const Case cases[] = {
        {J({{"hid", "1"}, {"huid", "0"}, {"huname", "Somebody"}}), 0, "Quellmare"},
        {J({{"hid", "1"}, {"huid", "8"}, {"huname", "Ann"}}), 8, "Ann"},
        {J({{"hid", "1"}, {"howner", "Bea"}, {"huserid", "9"}, {"husername", "Cid"}}), 9, "Cid"},
        {J({{"hid", "1"}, {"hphysics", "x"}, {"hmine", "1"}, {"hfeed", "1"}, {"htrain", "yes"}}), 0, ""},
    };
    for (const Case &c : cases) {
        // The rows share horse id 1; without the reset, fields missing from one row would keep
        // what the row before had set.
        ModelTest::ResetCaches();
        RunnerPtr h = RunnerData::Create("h", c.answer);
        EXPECT_EQ(h->owner, c.owner);
        EXPECT_EQ(h->ownerName, c.ownerName);
    }
    RunnerPtr h = RunnerData::cached.at(1);
    EXPECT_TRUE(h->mine);
    EXPECT_TRUE(h->feed);
    EXPECT_FALSE(h->train);   // only "1" counts
}

TEST_F(RunnerDataTest, RaceEntryIds)
{
    RunnerPtr h = RunnerData::Create("h", J({{"hid", "5"}, {"hrid", "12345"}, {"hsrid", "1234567"}}));
    EXPECT_EQ(h->enteredIn, 12345);
    // Just the last three digits of hsrid are kept: 1234567 gives 567.
    EXPECT_EQ(h->enteredInShort, 567);
    RunnerData::Create("h", J({{"hid", "5"}, {"hrid", "0"}, {"hsrid", "999"}}));
    EXPECT_EQ(h->enteredIn, 0);
    // An hrid of 0 clears the entry, and hsrid is then left alone, so 999 does not arrive.
    EXPECT_EQ(h->enteredInShort, 567);
}

TEST_F(RunnerDataTest, ConditionsAreReadTogether)
{
    RunnerPtr h = RunnerData::Create("h", J({{"hid", "5"}, {"hcond2", "3"}}));
    EXPECT_EQ(h->cond2, 0);   // without cond1 the others are not read
    RunnerData::Create("h", J({{"hid", "5"}, {"hcond1", "1"}, {"hcond2", "3"}, {"hcond5", "1"}}));
    EXPECT_EQ(h->cond1, 1);
    EXPECT_EQ(h->cond2, 3);
    EXPECT_EQ(h->cond5, 1);
}

TEST_F(RunnerDataTest, SlotsFollowTheHorseIdAndOverwrite)
{
    // Slot keys are built from the horse id, as in "h42itemslot1id", not from the prefix "myh0".
    // The colours are decimal: 16711680 is 0xFF0000, 65280 is 0x00FF00 and 255 is 0x0000FF.
    const Json withSlots = J({{"myh0id", "42"}, {"myh0col3", "16711680"}, {"myh0col4", "65280"}, {"myh0col5", "255"},
                              {"h42itemslot1id", "403"}, {"h42itemslot1level", "3"}, {"h42itemslot1cond", "80"},
                              {"h42itemslot2id", "102"}});
    RunnerPtr h = RunnerData::Create("myh0", withSlots, false, true);
    ItemPtr saddle = h->GetItemOfType(ItemData::Saddle);
    ItemPtr shoe = h->GetItemOfType(ItemData::Shoe);
    ASSERT_TRUE(saddle && shoe);
    EXPECT_EQ(saddle->itemName, "Checkered Saddle");
    EXPECT_EQ(saddle->slot, 1);
    EXPECT_EQ(saddle->itemLevel, 3);
    EXPECT_EQ(saddle->condition, 80);
    // A new saddle takes the horse's saddle colours when the slot keys carry none.
    EXPECT_EQ(saddle->special1, 0xFF0000);
    EXPECT_EQ(saddle->special2, 0x00FF00);
    EXPECT_EQ(saddle->special3, 0x0000FF);
    EXPECT_EQ(shoe->slot, 2);

    const Json noShoe = J({{"myh0id", "42"}, {"h42itemslot1id", "403"}});
    // noShoe lacks the keys of slot 2. With the last argument false a missing slot says nothing
    // and the shoe stays; with true it means that the slot is empty.
    RunnerData::Create("myh0", noShoe, false, false);
    EXPECT_EQ(h->GetItemOfType(ItemData::Shoe), shoe);
    RunnerData::Create("myh0", noShoe, false, true);
    EXPECT_EQ(h->GetItemOfType(ItemData::Shoe), nullptr);
    EXPECT_EQ(h->GetItemOfType(ItemData::Saddle), saddle);   // same object, updated in place

    // An id of 0 is a statement in itself: it empties the slot.
    RunnerData::Create("myh0", J({{"myh0id", "42"}, {"h42itemslot1id", "0"}}));
    EXPECT_EQ(h->GetItemOfType(ItemData::Saddle), nullptr);
}

TEST_F(RunnerDataTest, TreatAndCertificate)
{
    RunnerPtr h = RunnerData::Create("h", J({{"hid", "9"}, {"htreat", "3"}, {"htreatleft", "2"}, {"hdna", "1"}}));
    ItemPtr treat = h->GetItemOfType(ItemData::Treat);
    ASSERT_TRUE(treat);
    // The treat number in the answer is not an item id: 3 becomes item 153.
    EXPECT_EQ(treat->itemID, 153);
    EXPECT_EQ(treat->treatLeft, 2);
    EXPECT_EQ(treat->itemLevel, -1);
    ItemPtr cert = h->GetItemOfType(ItemData::DnaCertificate);
    ASSERT_TRUE(cert);
    EXPECT_EQ(cert->itemID, 303);
    EXPECT_EQ(cert->itemName, "DNA Certificate");

    RunnerData::Create("h", J({{"hid", "9"}, {"htreat", "0"}}));
    EXPECT_EQ(h->GetItemOfType(ItemData::Treat), nullptr);

    // Puts a treat back so that the next two reads, which lack the htreat key, have something to
    // keep or to remove.
    RunnerData::Create("h", J({{"hid", "9"}, {"htreat", "1"}}));
    ASSERT_TRUE(h->GetItemOfType(ItemData::Treat));
    RunnerData::Create("h", J({{"hid", "9"}}), false, false);
    EXPECT_TRUE(h->GetItemOfType(ItemData::Treat));
    RunnerData::Create("h", J({{"hid", "9"}}), false, true);
    EXPECT_EQ(h->GetItemOfType(ItemData::Treat), nullptr);
}

TEST_F(RunnerDataTest, ItemOperationsKeepIdentity)
{
    RunnerPtr h = RunnerData::GetCachedCreate(3);
    auto saddleA = std::make_shared<ItemData>();
    saddleA->itemType = ItemData::Saddle;
    saddleA->itemID = 401;
    auto saddleB = std::make_shared<ItemData>();
    saddleB->itemType = ItemData::Saddle;
    saddleB->itemID = 402;
    auto shoe = std::make_shared<ItemData>();
    shoe->itemType = ItemData::Shoe;
    shoe->itemID = 101;

    h->AddItem(saddleA);
    h->AddItem(shoe);
    h->AddItem(saddleB);   // replaces the saddle in its place
    ASSERT_EQ(h->equipped.size(), 2u);
    EXPECT_EQ(h->equipped[0], saddleB);
    // RemoveItem goes by item id and RemoveItemOfType by type; both hand back the removed item, or
    // null when nothing matches.
    EXPECT_EQ(h->RemoveItem(999), nullptr);
    EXPECT_EQ(h->RemoveItem(101), shoe);
    EXPECT_EQ(h->RemoveItemOfType(ItemData::Shoe), nullptr);
    EXPECT_EQ(h->RemoveItemOfType(ItemData::Saddle), saddleB);
    EXPECT_TRUE(h->equipped.empty());
    // Whichever call runs first makes the shoe and the other finds it, so the order in which the
    // arguments are evaluated does not matter.
    EXPECT_EQ(h->GetItemOfTypeOrCreate(ItemData::Shoe), h->GetItemOfTypeOrCreate(ItemData::Shoe));
}

TEST_F(RunnerDataTest, RaceEntry)
{
    const Json card = J({{"h0id", "7"}, {"h0name", "Dash"}, {"h0col1", "1"}, {"h0col2", "2"}, {"h0col3", "3"},
                         {"h0col4", "4"}, {"h0col5", "5"}, {"h0win", "2.5"}, {"h0place", "1.5"}, {"h0show", "1.1"},
                         {"h0uid", "0"}, {"h0scen", "4"}, {"h0time", "61.25"}});
    // Reads the horse before the race card does, so that the card has an existing record to
    // update. The card has no age, which is why 20 must survive.
    RunnerPtr h = RunnerData::Create("h", J({{"hid", "7"}, {"hsad", "3"}, {"hage", "20"}}));
    EXPECT_EQ(h->saddle, 0);   // "sad" belongs to race entries only
    h->saddle = 3;
    EXPECT_EQ(RunnerData::CreateRunnerRaceData("h0", card, 100, 4), h);
    EXPECT_EQ(h->saddle, 0);   // absent in the entry: 0
    EXPECT_EQ(h->age, 20);
    EXPECT_EQ(h->ownerName, "Quellmare");
    RunnerRaceDataPtr rd = h->GetRunnerRaceData(100);
    EXPECT_FLOAT_EQ(rd->jump, 0.175f);
    EXPECT_EQ(rd->barrier, 4);
    EXPECT_FLOAT_EQ(rd->odds1, 2.5f);
    EXPECT_FLOAT_EQ(rd->odds3, 1.1f);
    EXPECT_EQ(rd->scenario, 4);
    EXPECT_FLOAT_EQ(rd->totalTime, 61.25f);
    EXPECT_EQ(h->GetRunnerRaceData(100), rd);
    EXPECT_NE(h->GetRunnerRaceData(101), rd);
}

TEST_F(RunnerDataTest, BrokenRaceEntryChangesNothing)
{
    const Json good = J({{"h0id", "7"}, {"h0name", "Dash"}, {"h0col1", "1"}, {"h0col2", "2"}, {"h0col3", "3"},
                         {"h0col4", "4"}, {"h0col5", "5"}, {"h0win", "2"}, {"h0place", "1"}, {"h0show", "1"}});
    RunnerPtr h = RunnerData::GetCachedCreate(7);
    h->name = "Before";
    const char *required[] = {"h0name", "h0col3", "h0win", "h0show"};
    for (const char *drop : required) {
        Json broken = Json::object();
        for (const auto &m : good.members())
            if (m.key != drop)
                broken.add(m.key, m.value);
        EXPECT_EQ(RunnerData::CreateRunnerRaceData("h0", broken, 1, 1), nullptr) << drop;
    }
    Json badOdds = good;
    badOdds.set("h0place", Json("x.y"));
    EXPECT_EQ(RunnerData::CreateRunnerRaceData("h0", badOdds, 1, 1), nullptr);
    EXPECT_EQ(RunnerData::CreateRunnerRaceData("h0", J({{"h0id", "abc"}}), 1, 1), nullptr);
    // The card would have renamed the horse to Dash. The old name and the empty race data show
    // that a refused entry leaves no partial update behind.
    EXPECT_EQ(h->name, "Before");
    EXPECT_TRUE(h->runnerRaceData.empty());
}
