/*
 * Checks items from two sides: the texts and values worked out from fields set by hand, and the
 * records read from answers. Reading may store an item in one of two shared caches, by stack id or
 * by equip id, and a later answer with the same id must update the stored object. An item that
 * names a horse is also placed on that horse in the runner cache. The fixture empties these caches
 * around each test, since an item left behind would change what the next one finds.
 */
#include "ModelFixture.h"

using namespace qm;

class ItemDataTest : public ModelTest
{
};

TEST_F(ItemDataTest, Catalogue)
{
    struct Case
    {
        int id;
        QString name, effect;
    };
    // Ids 115 and 999 have no entry and fall back to "Unknown" with an empty effect. Others, such
    // as 170 and 202, have a name but no effect text.
    const Case cases[] = {
        {101, "Gold Plated Shoe", "Horseshoe (+Endurance)"},
        {114, "Blue Suede Shoe", "Horseshoe (Evo Only, +Stud Earnings)"},
        {115, "Unknown", ""},
        {999, "Unknown", ""},
        {151, "Carrot", "Carrot (2 trainings left)"},
        {154, "Sugar Cube", "Sugarcubes (2 trainings left)"},
        {157, "Ghost Jack O'Lantern", "Ghost"},
        {163, "4th Birthday Cake Slice", "Birthday Cake (2 trainings left)"},
        {170, "Mysterious Gift", ""},
        {173, "Santa's Stud Muffin", "Muffin (2 trainings left)"},
        {187, "15th Birthday Cake", "Birthday Cake (2 trainings left)"},
        {202, "Rainbow Brush", ""},
        {303, "DNA Certificate", ""},
        {405, "Polkadot Saddle", "Saddle (+Training)"},
        {411, "Hardcore Saddle", "Saddle (+10% Prize Money)"},
        {418, "Poor Form Saddle", "Saddle (+Poor Form Boost)"},
    };
    for (const Case &c : cases) {
        ItemData item;
        item.itemID = c.id;
        // Set for every id, so texts that mention trainings must show 2 and the rest must ignore
        // it.
        item.treatLeft = 2;
        EXPECT_EQ(item.GetItemName(), c.name) << c.id;
        EXPECT_EQ(item.GetItemEffect(), c.effect) << c.id;
    }
}

TEST_F(ItemDataTest, LevelsConditionAndNames)
{
    struct Case
    {
        int level;
        QString name, colour;
        int hay;
    };
    // Hay value doubles with each level from 20: level 3 gives 20 * 2 * 2 = 80 and level 5 gives
    // 320. Level 6 has a name but no hay value, and levels 7 and -1 fall back to an empty name and
    // the grey colour.
    const Case cases[] = {
        {1, "Regular", "789C37", 20}, {3, "Superior", "7724c5", 80}, {5, "Grand", "c56a20", 320},
        {6, "Pristine", "FFFFFF", 0}, {7, "", "BBBBBB", 0},          {-1, "", "BBBBBB", 0},
    };
    for (const Case &c : cases) {
        ItemData item;
        item.itemLevel = c.level;
        EXPECT_EQ(item.LevelText(), c.name) << c.level;
        EXPECT_EQ(ItemData::GetItemBGColor(c.level), c.colour) << c.level;
        EXPECT_EQ(item.GetHayValue(), c.hay) << c.level;
    }

    ItemData shoe;
    shoe.itemID = 102;
    // No reader has run on this item, so the name is looked up from the id and stored by hand.
    shoe.itemName = shoe.GetItemName();
    shoe.itemType = ItemData::Shoe;
    shoe.itemLevel = 2;
    EXPECT_EQ(shoe.GetItemNamePlusLevel(), "Great Carbon Fibre Shoe");
    // A condition that was never set differs from 0: it gives no text and adds no line to the item
    // info, while 0 reads as "Broken".
    EXPECT_EQ(shoe.ConditionText(), "");
    EXPECT_EQ(shoe.GetItemInfo(), "Horseshoe (+Strength)");
    shoe.condition = 0;
    EXPECT_EQ(shoe.ConditionText(), "Broken");
    EXPECT_EQ(shoe.GetItemInfo(), "Horseshoe (+Strength)\nCondition: Broken");
    shoe.condition = 55;
    EXPECT_EQ(shoe.ConditionText(), "55%");
    // The level is still 2, but a treat's name is shown without the level word.
    shoe.itemType = ItemData::Treat;
    EXPECT_EQ(shoe.GetItemNamePlusLevel(), "Carbon Fibre Shoe");

    const std::pair<int, QString> types[] = {{1, "Saddle"}, {2, "Shoe"}, {3, "Treat"}, {4, "Brush"},
                                             {5, "License"}, {10, "DNA Cert"}, {7, ""}, {0, ""}};
    for (const auto &[t, name] : types) {
        shoe.itemType = t;
        EXPECT_EQ(shoe.GetItemTypeName(), name) << t;
    }
}

TEST_F(ItemDataTest, ReadingAndTreatDefaults)
{
    // Only the third item carries the hs key. Its value is empty, so the key's presence alone
    // marks a haystack item. 16711680 is 0xFF0000 in decimal.
    const Json j = J({{"si0id", "159"}, {"si0type", "3"}, {"si0cost", "250"}, {"si0desc", "Sweet"}, {"si0qty", "4"},
                      {"si1id", "160"}, {"si1type", "3"}, {"si2id", "401"}, {"si2type", "1"}, {"si2hs", ""},
                      {"si2spec1", "16711680"}, {"si2level", "4"}, {"si2cond", "90"}});
    ItemPtr candy = ItemData::Create("si0", j, false);
    ItemPtr cake = ItemData::Create("si1", j, false);
    ItemPtr saddle = ItemData::Create("si2", j, false);
    // Neither treat's answer says how many uses are left; the default depends on the item id, 10
    // for 159 and 3 for 160.
    EXPECT_EQ(candy->treatLeft, 10);
    EXPECT_EQ(cake->treatLeft, 3);
    EXPECT_EQ(candy->itemCost, 250);
    EXPECT_EQ(candy->description, "Sweet");
    EXPECT_EQ(candy->qty, 4);
    EXPECT_EQ(candy->slot, 0);
    EXPECT_EQ(saddle->slot, 1);
    EXPECT_TRUE(saddle->haystackItem);
    EXPECT_EQ(saddle->itemName, "Vertical Stripe Saddle");
    EXPECT_EQ(saddle->special1, 0xFF0000);
    EXPECT_EQ(saddle->itemLevel, 4);
    EXPECT_EQ(saddle->condition, 90);
    // Read with caching off, the items belong to the caller alone and both caches stay empty.
    EXPECT_TRUE(ItemData::cachedEquip.empty() && ItemData::cachedStack.empty());
}

TEST_F(ItemDataTest, CachesByStackThenEquipId)
{
    // The answer has both ids; the stack id wins.
    const Json both = J({{"itm0id", "151"}, {"itm0type", "3"}, {"itm0eid", "70"}, {"itm0sid", "80"}, {"itm0qty", "2"}});
    ItemPtr stack = ItemData::Create("itm0", both, true);
    EXPECT_EQ(ItemData::GetCachedStack(80), stack);
    EXPECT_EQ(ItemData::GetCachedStack("80"), stack);
    EXPECT_EQ(ItemData::GetCachedEquip(70), nullptr);   // no empty twin under the equip id
    EXPECT_EQ(stack->stackItemID, 80);

    // A later answer updates the same stack in place; its uses are not reset.
    stack->treatLeft = 6;
    // This answer has no equip id, so the stack id alone must lead back to the same object.
    ItemPtr again = ItemData::Create("itm0", J({{"itm0id", "151"}, {"itm0type", "3"}, {"itm0sid", "80"}, {"itm0qty", "1"}}), true);
    EXPECT_EQ(again, stack);
    EXPECT_EQ(stack->qty, 1);
    EXPECT_EQ(stack->treatLeft, 6);

    ItemPtr shoe = ItemData::Create("itm1", J({{"itm1id", "104"}, {"itm1type", "2"}, {"itm1eid", "71"}}), true);
    EXPECT_EQ(ItemData::GetCachedEquip("71"), shoe);
    // A text that is not a number finds nothing.
    EXPECT_EQ(ItemData::GetCachedEquip("x"), nullptr);
    EXPECT_EQ(ItemData::GetCachedEquipCreate(71), shoe);
    // The creating lookup returns a stored item if there is one, as with 71 above; otherwise it
    // makes one that already carries its id.
    EXPECT_EQ(ItemData::GetCachedStackCreate(5)->stackItemID, 5);
}

TEST_F(ItemDataTest, ItemWithHorseGoesOnThatHorse)
{
    RunnerPtr h = RunnerData::GetCachedCreate(42);
    // Puts a placeholder saddle on the horse first, so the read below has something to replace.
    ItemPtr old = h->GetItemOfTypeOrCreate(ItemData::Saddle);
    ItemPtr saddle = ItemData::Create("itm0", J({{"itm0id", "408"}, {"itm0type", "1"}, {"itm0eid", "5"}, {"itm0hid", "42"}}), true);
    EXPECT_EQ(saddle->horseID, 42);
    // One entry, not two: a horse holds a single item of each type, so the new saddle takes the
    // placeholder's place.
    ASSERT_EQ(h->equipped.size(), 1u);
    EXPECT_EQ(h->equipped[0], saddle);
    EXPECT_NE(saddle, old);
}
