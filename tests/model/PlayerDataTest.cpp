/*
 * Checks how player records are read from profile and inventory answers, and how they tie in with
 * cached horses, teams and items. The signed-in player is an object of its own outside the player
 * cache, so reading one's own profile fills a cached record and then copies the team data across.
 * The inventory test goes through the game manager and the fake network: the request is sent, a
 * canned answer is delivered, and the item list is rebuilt from it.
 */
#include "ModelFixture.h"
#include "support/CoreFixture.h"

using namespace qm;

class PlayerDataTest : public CoreFixture
{
protected:
    void SetUp() override
    {
        // The core fixture must be set up first, since gm is used below. The caches are emptied
        // before the player is made, so nothing from an earlier test can be found by id.
        CoreFixture::SetUp();
        ModelTest::ResetCaches();
        // Made directly, not through the cache. The manager and the signed-in slot share this one
        // object, so the tests see changes made through either.
        me = std::make_shared<PlayerData>();
        me->id = 7;
        gm->player = me;
        PlayerData::SetSignedIn(me);
    }
    void TearDown() override
    {
        ModelTest::ResetCaches();
        CoreFixture::TearDown();
    }
    PlayerPtr me;
};

TEST_F(PlayerDataTest, ProfileFields)
{
    // Number forms the reader must cope with: 10 for uactive becomes 600, the unreadable vipend
    // becomes 0, and 1234.99 and 77.5 lose their fractions.
    const Json j = J({{"uid", "12"}, {"uname", "Ann"}, {"uactive", "10"}, {"vipend", "soon"}, {"ucash", "1234.99"},
                      {"ucash2", "5"}, {"uhardc", "1"}, {"ulicense", "300"}, {"ufriend", "1"}, {"uprizemoney", "77.5"},
                      {"hbucks", "9"}, {"big_pic", "b.png"}});
    PlayerPtr p = PlayerData::Create("", j);
    ASSERT_TRUE(p);
    EXPECT_EQ(p, PlayerData::cached.at(12));
    EXPECT_EQ(p->name, "Ann");
    EXPECT_EQ(p->lastActive, 600);
    EXPECT_EQ(p->vipend, 0);
    EXPECT_EQ(p->cash, 1234);
    EXPECT_EQ(p->prizeMoney, 77);
    EXPECT_EQ(p->hardcore, 1);
    EXPECT_EQ(p->license, 300);
    EXPECT_EQ(p->friend_, 1);
    EXPECT_EQ(p->tokens, 9);
    EXPECT_EQ(p->bigPic, "b.png");

    // Without "uhardc" the mark resets; an empty licence keeps its value.
    EXPECT_EQ(PlayerData::Create("", J({{"uid", "12"}, {"uname", "Ann"}, {"ulicense", ""}})), p);
    EXPECT_EQ(p->hardcore, 0);
    EXPECT_EQ(p->license, 300);
    // This answer has no ucash, so the earlier amount stays.
    EXPECT_EQ(p->cash, 1234);

    // Without a uid there is nothing to file the record under, so the result is null.
    EXPECT_EQ(PlayerData::Create("", J({{"uname", "NoId"}})), nullptr);
    EXPECT_EQ(PlayerData::GetCachedCreate(0), PlayerData::GetCachedCreate(0));   // id 0 is cached too
}

TEST_F(PlayerDataTest, HorsesAreAddedOnce)
{
    // The ids 0 and "bad" are skipped without ending the list, so 55 and 56 are both found
    // although "horses" says 2 and the last number is 3.
    const Json j = J({{"uid", "12"}, {"uname", "Ann"}, {"horses", "2"}, {"h0id", "0"}, {"h1id", "55"}, {"h1name", "Bolt"},
                      {"h2id", "bad"}, {"h3id", "56"}});
    PlayerPtr p = PlayerData::Create("", j);
    // The second read finds the horses already listed and must not add them again.
    PlayerData::Create("", j);
    ASSERT_EQ(p->runners.size(), 2u);
    EXPECT_EQ(p->runners[0], RunnerData::cached.at(55));
    EXPECT_EQ(p->GetRunner(55)->name, "Bolt");
    EXPECT_EQ(p->GetRunner(56), p->runners[1]);
    EXPECT_EQ(p->GetRunner(1), nullptr);

    // Without the top-level "horses" key the numbered horses are not read.
    PlayerPtr q = PlayerData::Create("", J({{"uid", "13"}, {"uname", "Bob"}, {"h0id", "57"}}));
    EXPECT_TRUE(q->runners.empty());
}

TEST_F(PlayerDataTest, OwnProfileCopiesTeamIntoSignedInPlayer)
{
    const Json j = J({{"uid", "7"}, {"uname", "Me"}, {"tadmin", "31"}, {"uteamid", "31"},
                      {"utname", "Fast Folk"}, {"uttag", "FF"}, {"utwins", "4"}});
    PlayerPtr p = PlayerData::Create("", j);
    // The uid 7 matches the signed-in player, yet the reader returns another object. The team
    // checks on me below therefore prove a copy, not a shared record.
    EXPECT_NE(p, me);   // the signed-in record is never the cached one
    ASSERT_TRUE(p->team);
    EXPECT_EQ(p->team, TeamData::cached.at(31));
    EXPECT_EQ(p->team->teamName, "Fast Folk");
    EXPECT_EQ(me->team, p->team);
    EXPECT_EQ(me->teamID, 31);
    EXPECT_EQ(me->teamAdmin, 31);
    EXPECT_EQ(p->weeklyWins, 4);

    // Someone else's profile leaves the signed-in player alone; a team id of 0 clears the team.
    PlayerPtr other = PlayerData::Create("", J({{"uid", "8"}, {"uname", "Other"}, {"tadmin", "0"}, {"uteamid", "0"}}));
    EXPECT_EQ(other->team, nullptr);
    EXPECT_EQ(me->teamAdmin, 31);
    // Here the uid is the signed-in player's again, so the cleared team is copied across too.
    PlayerData::Create("", J({{"uid", "7"}, {"uname", "Me"}, {"uteamid", "0"}}));
    EXPECT_EQ(me->team, nullptr);
    EXPECT_EQ(me->teamID, 0);
}

TEST_F(PlayerDataTest, InventoryLeavesOutItemsOnHorses)
{
    gm->UpdateItems();
    ASSERT_EQ(http().sent().size(), 1u);
    EXPECT_TRUE(http().last().url.toString().contains("get-all-user-items.php"));
    const QByteArray answer = R"({"itm0id":"151","itm0type":"3","itm0sid":"1","itm0qty":"3",)"
                              R"("itm1id":"401","itm1type":"1","itm1eid":"2","itm1hid":"42",)"
                              R"("itm2id":"102","itm2type":"2","itm2eid":"3","itm2cond":"0"})";
    // The list is filled only when the answer arrives, so the reply must come before any check on
    // the items.
    ASSERT_TRUE(http().replyNext(answer));
    EXPECT_TRUE(me->itemsLoaded);
    ASSERT_EQ(me->items.size(), 2u);
    EXPECT_EQ(me->items[0], ItemData::GetCachedStack(1));
    EXPECT_EQ(me->items[1], ItemData::GetCachedEquip(3));
    // The saddle names horse 42, so it is cached and put on that horse but left out of the list:
    // three items sent, two listed.
    EXPECT_EQ(RunnerData::cached.at(42)->GetItemOfType(ItemData::Saddle), ItemData::GetCachedEquip(2));

    // The list is rebuilt each time; cached items keep their identity.
    ItemPtr shoe = me->items[1];
    me->GetItems(J({{"itm0id", "102"}, {"itm0type", "2"}, {"itm0eid", "3"}}));
    ASSERT_EQ(me->items.size(), 1u);
    EXPECT_EQ(me->items[0], shoe);
}
