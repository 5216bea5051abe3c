// Storage, equipment, treats and the blacksmith over HTTP.
#include "ItemsFixture.h"

namespace {

using Items = ItemsFixture;

TEST_F(Items, StorageListsEquipmentWithConditionAndStacksWithQuantity)
{
    const qint64 saddle = give(403, 2, 1, true);
    const qint64 carrots = give(151, 1, 3);
    EXPECT_EQ(give(151, 1, 2), carrots); // a stack grows
    EXPECT_EQ(give(999), 0);             // the game has no such item
    const Answer a = call("get-user-items.php");
    EXPECT_EQ(a.str("items"), "2");
    EXPECT_EQ(a.str("itm0eid"), n(saddle));
    EXPECT_EQ(a.str("itm0id"), "403");
    EXPECT_EQ(a.str("itm0type"), "1");
    EXPECT_EQ(a.str("itm0level"), "2");
    EXPECT_EQ(a.str("itm0cond"), "100");
    EXPECT_EQ(a.str("itm0hid"), "0");
    EXPECT_TRUE(a.has("itm0hs"));
    EXPECT_EQ(a.str("itm1sid"), n(carrots));
    EXPECT_FALSE(a.has("itm1eid"));
    EXPECT_FALSE(a.has("itm1cond"));
    EXPECT_FALSE(a.has("itm1hs"));
    EXPECT_EQ(a.str("itm1type"), "3");
    EXPECT_EQ(a.str("itm1qty"), "5");
    EXPECT_EQ(call("get-all-user-items.php").str("itemcount"), "2");
}

// Which item fits which cell, and what goes back to storage.
TEST_F(Items, EquipRulesOnTheServer)
{
    qint64 rivalId = 0;
    const QString rivalTok = rival(&rivalId);
    const qint64 saddle = give(401), saddle2 = give(402), shoe = give(102), treat = give(151), brush = give(200);
    const qint64 broken = give(103), theirs = give(101, 1, 1, false, rivalId);
    dbExec("UPDATE items SET cond=0 WHERE id=?", broken);
    const qint64 house = dbValue("SELECT id FROM horses WHERE owner_id=0 LIMIT 1");

    struct Case
    {
        qint64 item, horse;
        bool ok;
        const char *why;
    } cases[] = {
        {treat, horse, false, "a treat is fed, not worn"},
        {brush, horse, false, "a brush has no cell"},
        {broken, horse, false, "a broken shoe goes to the blacksmith first"},
        {theirs, horse, false, "another player's item"},
        {saddle, house, false, "a horse that is not mine"},
        {saddle, horse, true, "a saddle in the saddle cell"},
        {saddle, horse, false, "already worn"},
        {saddle, other, false, "worn by another horse"},
        {shoe, horse, true, "a shoe in the shoe cell"},
    };
    for (const Case &c : cases) {
        const Answer a = call("equip-item.php?i=" + n(c.item) + "&h=" + n(c.horse));
        EXPECT_EQ(a.str("success") == "1", c.ok) << c.why;
        EXPECT_TRUE(a.has("equips")) << c.why;
    }
    EXPECT_EQ(wornBy(saddle), horse);
    EXPECT_EQ(dbValue("SELECT slot FROM items WHERE id=?", shoe), 2);
    EXPECT_EQ(wornBy(theirs), 0);

    // Two equips used of three; the third replaces the saddle, which goes back to storage.
    Answer a = call("equip-item.php?i=" + n(saddle2) + "&h=" + n(horse));
    EXPECT_EQ(a.str("success"), "1");
    EXPECT_EQ(a.str("equips"), "0");
    EXPECT_EQ(wornBy(saddle), 0);
    EXPECT_EQ(wornBy(saddle2), horse);
    a = call("equip-item.php?i=" + n(saddle) + "&h=" + n(other));
    EXPECT_FALSE(a.has("success"));
    EXPECT_EQ(a.str("equips"), "0"); // a refusal still carries the count
    EXPECT_TRUE(a.has("message"));

    // The horse record carries its cells.
    const Answer h = call("get-horse.php?h=" + n(horse));
    EXPECT_EQ(h.str("h" + n(horse).toStdString() + "itemslot1id"), "402");
    EXPECT_EQ(h.str("h" + n(horse).toStdString() + "itemslot2id"), "102");

    // Taking off is free and names the item; an empty cell or a stranger's horse is refused.
    a = call("unequip-item.php?s=2&h=" + n(horse));
    EXPECT_EQ(a.str("success"), "1");
    EXPECT_EQ(a.str("itemid"), n(shoe));
    EXPECT_EQ(wornBy(shoe), 0);
    EXPECT_FALSE(call("unequip-item.php?s=2&h=" + n(horse)).has("success"));
    EXPECT_FALSE(call("unequip-item.php?s=1&h=" + n(horse), rivalTok).has("success"));
    EXPECT_FALSE(call("unequip-item.php?s=3&h=" + n(horse)).has("success"));
    EXPECT_EQ(wornBy(saddle2), horse);

    // A new day brings the equips back; the stables show them before the first equip.
    EXPECT_EQ(call("get-stable-horses.php").str("equips"), "0");
    server.advance(86400LL * 1000);
    EXPECT_EQ(call("get-stable-horses.php").str("equips"), "3");
    EXPECT_EQ(call("equip-item.php?i=" + n(shoe) + "&h=" + n(horse)).str("equips"), "2");
}

TEST_F(Items, TreatsAreConsumedAskBeforeReplacingAndExpireWithTraining)
{
    const qint64 carrots = give(151, 1, 2), candy = give(160);
    dbExec("UPDATE horses SET happy=50, treat=0, treat_left=0 WHERE id=?", horse);
    Answer a = call("equip-treat.php?i=" + n(carrots) + "&h=" + n(horse) + "&confirm=0");
    EXPECT_EQ(a.str("success"), "1");
    EXPECT_EQ(a.str("treatleft"), "10");
    EXPECT_EQ(dbValue("SELECT quantity FROM items WHERE id=?", carrots), 1);
    EXPECT_EQ(dbValue("SELECT treat FROM horses WHERE id=?", horse), 1); // item 151 is treat 1
    EXPECT_EQ(dbValue("SELECT happy FROM horses WHERE id=?", horse), 60);

    // The horse has a treat: the player is asked, nothing is used until confirmed.
    a = call("equip-treat.php?i=" + n(candy) + "&h=" + n(horse) + "&confirm=0");
    EXPECT_EQ(a.str("success"), "2");
    EXPECT_EQ(dbValue("SELECT COUNT(*) FROM items WHERE id=?", candy), 1);
    a = call("equip-treat.php?i=" + n(candy) + "&h=" + n(horse) + "&confirm=1");
    EXPECT_EQ(a.str("success"), "1");
    EXPECT_EQ(a.str("treatleft"), "3");
    EXPECT_EQ(dbValue("SELECT COUNT(*) FROM items WHERE id=?", candy), 0); // the last of a stack is gone
    EXPECT_EQ(dbValue("SELECT happy FROM horses WHERE id=?", horse), 60); // no happiness the second time
    EXPECT_FALSE(call("equip-treat.php?i=" + n(candy) + "&h=" + n(horse) + "&confirm=1").has("success"));
    EXPECT_FALSE(call("equip-treat.php?i=" + n(give(401)) + "&h=" + n(horse)).has("success"));

    // Each training uses one; the treat is gone with its last use.
    dbExec("UPDATE horses SET treat_left=1, train_at=0 WHERE id=?", horse);
    EXPECT_EQ(call("train-horse.php?t=1&h=" + n(horse)).str("success"), "1");
    EXPECT_EQ(dbValue("SELECT treat FROM horses WHERE id=?", horse), 0);
    EXPECT_EQ(dbValue("SELECT treat_left FROM horses WHERE id=?", horse), 0);
}

TEST_F(Items, RepairQuotesAreForThisPlayerThisItemOnceAndInTime)
{
    const qint64 saddle = give(405, 2), shoe = give(101, 1);
    dbExec("UPDATE items SET cond=40 WHERE id=?", saddle);
    dbExec("UPDATE items SET cond=90 WHERE id=?", shoe);
    const qint64 start = cash();

    Answer a = call("repair-item.php?i=" + n(saddle) + "&c=");
    EXPECT_FALSE(a.has("success"));
    EXPECT_EQ(a.str("quote"), "4800"); // 60 points at $80 for a Great item
    EXPECT_EQ(cash(), start);

    // A changed quote, or this quote for another item, is refused and changes nothing.
    EXPECT_TRUE(call("repair-item.php?i=" + n(saddle) + "&c=1").has("message"));
    EXPECT_TRUE(call("repair-item.php?i=" + n(saddle) + "&c=4800x").has("message"));
    EXPECT_TRUE(call("repair-item.php?i=" + n(shoe) + "&c=4800").has("message"));
    EXPECT_EQ(cond(saddle), 40);
    EXPECT_EQ(cond(shoe), 90);

    a = call("repair-item.php?i=" + n(saddle) + "&c=4800");
    EXPECT_EQ(a.str("success"), "1");
    EXPECT_EQ(cond(saddle), 100);
    EXPECT_EQ(cash(), start - 4800);

    // Replayed: the quote was used up.
    dbExec("UPDATE items SET cond=40 WHERE id=?", saddle);
    a = call("repair-item.php?i=" + n(saddle) + "&c=4800");
    EXPECT_FALSE(a.has("success"));
    EXPECT_TRUE(a.has("message"));
    EXPECT_EQ(cash(), start - 4800);

    // The item wore further after the quote: a new quote, nothing paid.
    EXPECT_EQ(call("repair-item.php?i=" + n(saddle) + "&c=").str("quote"), "4800");
    dbExec("UPDATE items SET cond=35 WHERE id=?", saddle);
    a = call("repair-item.php?i=" + n(saddle) + "&c=4800");
    EXPECT_EQ(a.str("quote"), "5200");
    EXPECT_FALSE(a.has("success"));
    EXPECT_EQ(cash(), start - 4800);

    // A quote lasts ten minutes.
    server.advance(601 * 1000);
    EXPECT_TRUE(call("repair-item.php?i=" + n(saddle) + "&c=5200").has("message"));
    EXPECT_EQ(cond(saddle), 35);

    // Nobody else can use it, and an intact item or a treat needs no repair.
    const QString rivalTok = rival();
    EXPECT_EQ(call("repair-item.php?i=" + n(saddle) + "&c=").str("quote"), "5200");
    EXPECT_TRUE(call("repair-item.php?i=" + n(saddle) + "&c=5200", rivalTok).has("message"));
    EXPECT_TRUE(call("repair-item.php?i=" + n(give(102)) + "&c=").has("message"));
    EXPECT_TRUE(call("repair-item.php?i=" + n(give(151)) + "&c=").has("message"));

    // Not enough cash: refused, the item stays damaged.
    dbExec("UPDATE players SET cash=100 WHERE id=?", me);
    a = call("repair-item.php?i=" + n(saddle) + "&c=5200");
    EXPECT_FALSE(a.has("success"));
    EXPECT_EQ(cond(saddle), 35);
    EXPECT_EQ(cash(), 100);
}

TEST_F(Items, RepairAllMendsEveryBrokenItemForOneQuotedPrice)
{
    EXPECT_TRUE(call("repair-items.php?c=").has("message")); // nothing broken
    const qint64 a1 = give(401, 1), a2 = give(104, 3), damaged = give(102, 1);
    dbExec("UPDATE items SET cond=0 WHERE id IN (?, ?)", a1, a2);
    dbExec("UPDATE items SET cond=50 WHERE id=?", damaged);
    const qint64 start = cash();
    Answer a = call("repair-items.php?c=");
    EXPECT_EQ(a.str("quote"), "20000"); // 100 x $40 + 100 x $160
    EXPECT_TRUE(call("repair-items.php?c=19999").has("message"));
    a = call("repair-items.php?c=20000");
    EXPECT_EQ(a.str("success"), "1");
    EXPECT_EQ(cash(), start - 20000);
    EXPECT_EQ(cond(a1), 100);
    EXPECT_EQ(cond(a2), 100);
    EXPECT_EQ(cond(damaged), 50);
    EXPECT_TRUE(call("repair-items.php?c=20000").has("message"));
}

TEST_F(Items, DestroyingAHaystackItemGivesItsHay)
{
    const qint64 hay3 = give(406, 3, 1, true), hay1 = give(110, 1, 1, true), plain = give(101, 5);
    Answer a = call("destroy-item.php?confirm=1&i=" + n(hay3));
    EXPECT_EQ(a.str("success"), "1");
    EXPECT_EQ(a.str("hay"), "80");
    a = call("destroy-item.php?i=" + n(hay1)); // without the confirmation the hay is still not lost
    EXPECT_EQ(a.str("hay"), "100");
    a = call("destroy-item.php?i=" + n(plain));
    EXPECT_EQ(a.str("success"), "1");
    EXPECT_FALSE(a.has("hay"));
    EXPECT_EQ(dbValue("SELECT COUNT(*) FROM items WHERE owner_id=?", me), 0);
    EXPECT_EQ(dbValue("SELECT golden_hay FROM social_players WHERE player_id=?", me), 100);
    EXPECT_TRUE(call("destroy-item.php?i=" + n(plain)).has("message")); // gone

    // A worn item or another player's stays.
    const qint64 worn = give(401, 1, 1, true);
    ASSERT_EQ(call("equip-item.php?i=" + n(worn) + "&h=" + n(horse)).str("success"), "1");
    EXPECT_FALSE(call("destroy-item.php?confirm=1&i=" + n(worn)).has("success"));
    EXPECT_FALSE(call("destroy-item.php?confirm=1&i=" + n(worn), rival()).has("success"));
    EXPECT_EQ(wornBy(worn), horse);
    EXPECT_EQ(dbValue("SELECT golden_hay FROM social_players WHERE player_id=?", me), 100);

    // A find of the team panel's haystack search is a haystack item here too, and its hay goes
    // back into the same count.
    a = call("search-haystack.php?slot=2");
    ASSERT_EQ(a.str("success"), "1");
    EXPECT_EQ(a.str("hay"), "0");
    const QString found = a.str("itm0eid");
    const int level = a.str("itm0level").toInt();
    const Answer stored = call("get-user-items.php");
    bool marked = false;
    for (int i = 0; stored.has("itm" + std::to_string(i) + "id"); ++i)
        marked |= stored.str("itm" + std::to_string(i) + "eid") == found && stored.has("itm" + std::to_string(i) + "hs");
    EXPECT_TRUE(marked);
    a = call("destroy-item.php?confirm=1&i=" + found);
    EXPECT_EQ(a.str("success"), "1");
    EXPECT_EQ(a.str("hay").toLongLong(), qms::items::hayValue(level));
    EXPECT_EQ(dbValue("SELECT COUNT(*) FROM haystack_items WHERE item_id=?", found.toLongLong()), 0);
}

} // namespace
