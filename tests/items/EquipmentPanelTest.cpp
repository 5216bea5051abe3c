/*
 * Drives the equipment panel: paging and filtering storage, dragging between storage and horse,
 * and equipping, unequipping and feeding. Init ties the panel to one horse, and a tap or drag then
 * chooses the item that the button or drop acts on. Each action sends a request, and the player's
 * items and the horse's equipped list change only when the test supplies a successful answer.
 * Items move between those two lists as the same record, so the tests compare pointers to see
 * where one went.
 */
#include "ItemsFixture.h"

using namespace qm;

using Equipment = ItemsFixture;

TEST_F(Equipment, StoragePagesAndFilters)
{
    // 19 shoes to list, and items that storage never shows.
    for (int i = 0; i < 19; ++i)
        addItem(101 + i % 3, ItemData::Shoe, 1000 + i);
    addItem(401, ItemData::Saddle, 2000, 0);           // broken
    addItem(402, ItemData::Saddle, 2001, 100, 1, 55);   // on another horse
    addItem(152, ItemData::Treat, 3000)->qty = 0;       // eaten up
    auto saddle = addItem(403, ItemData::Saddle, 2002); // listed
    panel->Init(myHorse());

    // 19 shoes and the one free saddle make 20. Broken items, those on another horse and those
    // with qty 0 are left out, unlike at the blacksmith, which lists broken ones.
    EXPECT_EQ(panel->storage.size(), 20u);
    ASSERT_EQ(panel->storageCells()->count(), 18);
    EXPECT_TRUE(panel->rightArrowShown());
    EXPECT_FALSE(panel->leftArrowShown());

    panel->ClickItemFilter("Shoes");
    EXPECT_EQ(panel->storage.size(), 19u);
    EXPECT_EQ(panel->page(), 0);
    // 19 shoes at 18 a page leave one for the second page. The other 17 cells are still drawn, as
    // blanks, so the cell count stays at 18 and only hasItem tells them apart.
    panel->ClickRightArrow();
    ASSERT_EQ(panel->storageCells()->count(), 18);
    EXPECT_TRUE(storageCell(0)->hasItem());
    for (int i = 1; i < 18; ++i) {
        EXPECT_FALSE(storageCell(i)->hasItem());
        EXPECT_EQ(storageCell(i)->descriptionText(), "Empty");
    }
    EXPECT_TRUE(panel->leftArrowShown());
    EXPECT_FALSE(panel->rightArrowShown());
    panel->ClickRightArrow(); // no page past the last
    EXPECT_EQ(panel->page(), 1);

    // A filter change starts from the first page; an empty group changes nothing.
    panel->ClickItemFilter("Saddles");
    EXPECT_EQ(panel->page(), 0);
    ASSERT_EQ(panel->storage.size(), 1u);
    EXPECT_EQ(panel->storage[0], saddle);
    // An empty group keeps the saddle filter, 1, while an unknown name falls back to 0, which
    // lists everything. That is why the first shoe, 101, is back in the first cell below.
    panel->ClickItemFilter("");
    EXPECT_EQ(panel->filter(), 1);
    panel->ClickItemFilter("Anything");
    EXPECT_EQ(panel->filter(), 0);
    EXPECT_EQ(panel->header(), "3 equips remaining");
    EXPECT_EQ(storageCell(0)->itemIcon()->name(), "storage 101");
}

TEST_F(Equipment, SomeoneElsesHorseShowsOnlyItsCells)
{
    // The player owns a shoe that would be listed beside a horse of their own, so the zero storage
    // cells below come from whose horse it is and not from an empty storage.
    addItem(101, ItemData::Shoe, 1000);
    RunnerPtr theirs = myHorse(88, false);
    auto shoe = std::make_shared<ItemData>();
    shoe->itemID = 102;
    shoe->itemType = ItemData::Shoe;
    theirs->equipped.push_back(shoe);
    panel->Init(theirs);
    EXPECT_EQ(panel->storageCells()->count(), 0);
    EXPECT_FALSE(panel->leftArrowShown());
    EXPECT_FALSE(panel->rightArrowShown());
    EXPECT_EQ(panel->header(), "");
    ASSERT_EQ(panel->equipmentCells()->count(), 6);
    EXPECT_TRUE(equipmentCell(0)->hasItem());
    EXPECT_EQ(panel->effectsText(), "Horseshoe (+Strength)\n");
    // Picking its shoe shows what it is, with nothing to press.
    equipmentCell(0)->drag()->Tap();
    EXPECT_TRUE(panel->itemInfoShown());
    EXPECT_FALSE(panel->equipButtonShown());
}

TEST_F(Equipment, DropRules)
{
    using C = ItemListItem::ContainerType;
    using A = ItemListItem::DropAction;
    // The direction of the move decides the action: storage to horse equips, horse to storage
    // unequips. Moves within one area, or from any other kind of container, give None.
    const struct
    {
        C from, to;
        A action;
    } rules[] = {
        {C::EquipmentStorage, C::RunnerEquipment, A::Equip},   {C::RunnerEquipment, C::EquipmentStorage, A::Unequip},
        {C::EquipmentStorage, C::EquipmentStorage, A::None},   {C::RunnerEquipment, C::RunnerEquipment, A::None},
        {C::ItemStorage, C::RunnerEquipment, A::None},         {C::Unknown, C::EquipmentStorage, A::None},
    };
    for (const auto &r : rules)
        EXPECT_EQ(ItemListItem::DropRule(r.from, r.to), r.action) << int(r.from) << "->" << int(r.to);

    auto saddle = addItem(401, ItemData::Saddle, 11);
    auto treat = addItem(152, ItemData::Treat, 21);
    treat->qty = 4;
    addItem(303, ItemData::DnaCertificate, 31);
    RunnerPtr horse = myHorse();
    // addItem also puts the shoe in the player's items, so it is taken out again below to leave it
    // only on the horse. This relies on it being the last one added.
    auto worn = addItem(102, ItemData::Shoe, 12, 100, 1, 77);
    horse->equipped.push_back(worn);
    gm->player->items.pop_back();
    panel->Init(horse);

    // Storage onto the horse: a saddle or shoe is equipped, a treat is fed, others do nothing.
    dragOnto(storageCell(0), equipmentCell(3));
    EXPECT_TRUE(lastUrl().contains("equip-item.php?i=11&h=77")) << lastUrl().toStdString();
    dragOnto(storageCell(1), equipmentCell(0));
    EXPECT_TRUE(lastUrl().contains("equip-treat.php?i=21&h=77&confirm=0")) << lastUrl().toStdString();
    // Taken after the equip and feed requests, so the checks below count from here: the
    // certificate and the moves within one area add none, and the unequip adds exactly one.
    const size_t sent = http().sent().size();
    dragOnto(storageCell(2), equipmentCell(0));
    EXPECT_EQ(http().sent().size(), sent);
    // Within one area nothing happens; off the horse back into storage unequips by slot.
    dragOnto(storageCell(0), storageCell(5));
    dragOnto(equipmentCell(0), equipmentCell(4));
    EXPECT_EQ(http().sent().size(), sent);
    dragOnto(equipmentCell(0), storageCell(7));
    EXPECT_TRUE(lastUrl().contains("unequip-item.php?s=2&h=77")) << lastUrl().toStdString();
    // Nothing dragged: a drop is ignored.
    storageCell(0)->OnDrop();
    equipmentCell(0)->OnDrop();
    EXPECT_EQ(http().sent().size(), sent + 1);

    // No record moved before an answer; a blank equipment cell never drags.
    EXPECT_EQ(saddle->horseID, 0);
    EXPECT_EQ(horse->equipped.size(), 1u);
    EXPECT_FALSE(equipmentCell(5)->itemIcon()->draggable());
    // BeginDrag itself refuses a blank cell, so the rule does not rest on the icon alone.
    EXPECT_FALSE(equipmentCell(5)->drag()->BeginDrag());
}

TEST_F(Equipment, EquipSwapsTheOldShoeToTheFrontOfStorage)
{
    addItem(401, ItemData::Saddle, 10);
    auto fresh = addItem(103, ItemData::Shoe, 11);
    RunnerPtr horse = myHorse();
    auto old = std::make_shared<ItemData>();
    old->itemID = 101;
    old->itemType = ItemData::Shoe;
    // The slot is what the new shoe must take over: it is 2 here and is expected on the new one
    // after the swap.
    old->slot = 2;
    old->equipItemID = 9;
    old->horseID = 77;
    horse->equipped.push_back(old);
    panel->Init(horse);
    storageCell(1)->drag()->Tap();
    EXPECT_EQ(panel->equipButtonText(), "EQUIP");

    // A refusal moves nothing but still tells the equips left.
    panel->ClickEquipButton();
    // The equips count is read whether or not success is 1, so the header drops to 0. The
    // selection stays too, which lets the next click resend without a new tap.
    http().replyNext(R"({"success":"0","equips":"0","message":"No equips left"})");
    EXPECT_EQ(panel->header(), "0 equips remaining");
    EXPECT_EQ(horse->equipped.front(), old);

    panel->ClickEquipButton();
    // On success the new shoe takes horse 77 and slot 2, and the old one loses its horse and goes
    // to the front of the player's items. It therefore shows in storage cell 0, ahead of the
    // saddle.
    http().replyNext(R"({"success":"1","equips":"2"})");
    ASSERT_EQ(horse->equipped.size(), 1u);
    EXPECT_EQ(horse->equipped[0], fresh);
    EXPECT_EQ(fresh->horseID, 77);
    EXPECT_EQ(fresh->slot, 2);
    EXPECT_EQ(gm->player->items.front(), old);
    EXPECT_EQ(old->horseID, 0);
    EXPECT_EQ(storageCell(0)->item, old);
    EXPECT_EQ(equipmentCell(0)->item, fresh);
    EXPECT_FALSE(panel->equipButtonShown());
    EXPECT_EQ(panel->header(), "2 equips remaining");
}

TEST_F(Equipment, UnequipPutsTheItemBackWithItsNewId)
{
    RunnerPtr horse = myHorse();
    auto saddle = std::make_shared<ItemData>();
    saddle->itemID = 405;
    saddle->itemType = ItemData::Saddle;
    saddle->slot = 1;
    saddle->equipItemID = 9;
    saddle->horseID = 77;
    horse->equipped.push_back(saddle);
    panel->Init(horse);
    equipmentCell(0)->drag()->Tap();
    EXPECT_EQ(panel->equipButtonText(), "UNEQUIP");
    panel->ClickEquipButton();
    EXPECT_TRUE(lastUrl().contains("unequip-item.php?s=1&h=77"));
    // The request names the slot, not the item, and the answer brings the id the saddle has in
    // storage from now on: 9 becomes 19. Keeping the old id would make later requests name the
    // wrong item.
    http().replyNext(R"({"success":"1","itemid":"19","equips":"3"})");
    EXPECT_TRUE(horse->equipped.empty());
    ASSERT_FALSE(gm->player->items.empty());
    EXPECT_EQ(gm->player->items.front(), saddle);
    EXPECT_EQ(saddle->horseID, 0);
    EXPECT_EQ(saddle->equipItemID, 19);
    EXPECT_EQ(storageCell(0)->item, saddle);
}

TEST_F(Equipment, TreatsAreFedFromStorage)
{
    auto apples = addItem(152, ItemData::Treat, 21);
    apples->qty = 2;
    RunnerPtr horse = myHorse();
    panel->Init(horse);
    storageCell(0)->drag()->Tap();
    EXPECT_EQ(panel->equipButtonText(), "GIVE TREAT");
    panel->ClickEquipButton();
    // Feeding takes one from the stack, 2 to 1, and puts a treat on the horse with the same item
    // id, the treatLeft from the answer and level -1.
    http().replyNext(R"({"success":"1","treatleft":"10"})");
    EXPECT_EQ(apples->qty, 1);
    ItemPtr fed = horse->GetItemOfType(ItemData::Treat);
    ASSERT_TRUE(fed);
    EXPECT_EQ(fed->itemID, 152);
    EXPECT_EQ(fed->treatLeft, 10);
    EXPECT_EQ(fed->itemLevel, -1);
    EXPECT_FALSE(panel->equipButtonShown());

    // The fed treat can be looked at but not moved or taken off.
    equipmentCell(0)->drag()->Tap();
    EXPECT_TRUE(panel->itemInfoShown());
    EXPECT_FALSE(panel->equipButtonShown());
    EXPECT_FALSE(equipmentCell(0)->itemIcon()->draggable());

    // The horse has a treat: the server asks first, and the answer resends with confirm=1.
    storageCell(0)->drag()->Tap();
    panel->ClickEquipButton();
    // Success 2 is a question and not a result, so the stack stays at 1 until the confirmed
    // request succeeds.
    http().replyNext(R"({"success":"2"})");
    EXPECT_EQ(shownMessage().body, "Your horse already has a treat, feed it anyway?\n\nNote: Happiness will not increase.");
    EXPECT_EQ(apples->qty, 1);
    pressYes();
    EXPECT_TRUE(lastUrl().contains("equip-treat.php?i=21&h=77&confirm=1"));
    http().replyNext(R"({"success":"1","treatleft":"10"})");
    // The last apple leaves storage, and the selection with it.
    EXPECT_EQ(apples->qty, 0);
    EXPECT_TRUE(panel->storage.empty());
    EXPECT_FALSE(storageCell(0)->hasItem());
    EXPECT_FALSE(panel->itemInfoShown());

    // Any other answer does nothing.
    const size_t sent = http().sent().size();
    // The handler is called directly, as no request is waiting for an answer. An unknown success
    // value must not send a request again.
    panel->EquipTreatReturn(Json::parse(R"({"success":"5"})"));
    EXPECT_EQ(http().sent().size(), sent);
}

TEST_F(Equipment, CellsFollowTheHorseWhenAnotherAnswerChangesIt)
{
    RunnerPtr horse = myHorse();
    panel->Init(horse);
    EXPECT_FALSE(equipmentCell(0)->hasItem());
    // A reload of the horse found a shoe on it.
    auto shoe = std::make_shared<ItemData>();
    shoe->itemID = 105;
    shoe->itemType = ItemData::Shoe;
    horse->equipped.push_back(shoe);
    // Adding to equipped does not by itself tell the panel; Changed() does, and the cells and
    // effects text are then redrawn without another Init. Code that alters a shown horse has to
    // call it.
    horse->Changed();
    ASSERT_TRUE(equipmentCell(0)->hasItem());
    EXPECT_EQ(equipmentCell(0)->descriptionText(), "Good");
    // The effect goes by item id, not only by type: shoe 105 gives Good Conditions, where shoe 102
    // above gives Strength.
    EXPECT_EQ(panel->effectsText(), "Horseshoe (+Good Conditions)\n");
}
