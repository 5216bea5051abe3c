/*
 * Drives the blacksmith panel through listing, speech, repair and destroy, with the server's
 * answers supplied by the test. A test adds items to the player, fills the list with Populate,
 * Init or a filter click, picks a cell by tap or drag, and reads the last URL sent. Nothing on an
 * item changes until replyNext hands over the answer, so URL checks come before it and state
 * checks after. A repair takes two rounds: an empty c asks the price, and the quoted price goes
 * back in c after a yes.
 */
#include "ItemsFixture.h"

using namespace qm;

using Blacksmith = ItemsFixture;

namespace {

// The cell of the listed item.
ItemListItem *cellFor(BlacksmithPanel *p, const ItemPtr &item)
{
    // Matches by pointer, so two items of the same kind are told apart; the cast skips anything
    // that is not an item cell. The result is null when the item is not drawn under the current
    // filter and page, and the tests use it unchecked, so set the filter first.
    for (int i = 0; i < p->cells()->count(); ++i)
        if (auto *c = qobject_cast<ItemListItem *>(p->cells()->at(i)); c && c->item == item)
            return c;
    return nullptr;
}

} // namespace

TEST_F(Blacksmith, PageSizeFollowsTheListArea)
{
    // The page size comes from the area alone: the larger one holds 7 times 4 cells, and one too
    // small for a single cell gives 0.
    EXPECT_EQ(BlacksmithPanel::ItemsPerPage(500, 400), 8);
    EXPECT_EQ(BlacksmithPanel::ItemsPerPage(780, 570), 7 * 4);
    EXPECT_EQ(BlacksmithPanel::ItemsPerPage(40, 100), 0);
    for (int i = 0; i < 9; ++i)
        addItem(101, ItemData::Shoe, 100 + i, 50);
    // Nine items at condition 50 all need mending, so pages of 8 split them into 8 and 1. The area
    // is set before Populate so that the first drawing already has that page size.
    smith->SetListArea(500, 400);
    smith->Populate();
    EXPECT_EQ(smith->itemsPerPage, 8);
    EXPECT_EQ(smith->cells()->count(), 8);
    EXPECT_TRUE(smith->rightArrowShown());
    smith->ClickRightArrow();
    EXPECT_EQ(smith->cells()->count(), 1); // no blanks here
    EXPECT_TRUE(smith->leftArrowShown());
    EXPECT_FALSE(smith->rightArrowShown());
}

TEST_F(Blacksmith, ListsDamagedBrokenAndHaystackItems)
{
    // The default list takes conditions below 100, including 0 and the unknown -1, in the order
    // the items were added. The intact saddle stays out, and so does the haystack one, which has
    // its own filter.
    auto damaged = addItem(401, ItemData::Saddle, 10, 40);
    auto broken = addItem(101, ItemData::Shoe, 11, 0);
    auto intact = addItem(402, ItemData::Saddle, 12, 100);
    auto fromHay = addItem(403, ItemData::Saddle, 13, 100, 3);
    fromHay->haystackItem = true;
    auto unknown = addItem(102, ItemData::Shoe, 14, -1);
    addItem(103, ItemData::Shoe, 0, 20);                // no server id
    addItem(104, ItemData::Shoe, 15, 20)->qty = 0;      // gone
    smith->Init();
    EXPECT_TRUE(lastUrl().contains("get-user-items.php"));
    http().replyNext("{}"); // no "items": the list stays as it was
    EXPECT_EQ(smith->storage, (std::vector<ItemPtr> {damaged, broken, unknown}));
    EXPECT_EQ(cellFor(smith, damaged)->quantityText(), "40%");
    EXPECT_FALSE(cellFor(smith, broken)->quantityShown());
    EXPECT_TRUE(cellFor(smith, broken)->broken());

    smith->ClickItemFilter("Shoes");
    EXPECT_EQ(smith->storage, (std::vector<ItemPtr> {broken, unknown}));
    // Haystack items are listed whatever their condition: this one is at 100 and still shows,
    // because it can be turned into hay.
    smith->ClickItemFilter("HayStack");
    EXPECT_EQ(smith->storage, (std::vector<ItemPtr> {fromHay}));
    EXPECT_TRUE(cellFor(smith, fromHay)->haystack());
    smith->ClickItemFilter("Treats");
    EXPECT_TRUE(smith->listEmpty());
    EXPECT_EQ(smith->emptyText(), "Nothing needs mending.");
    (void)intact;
}

TEST_F(Blacksmith, SpeechFollowsThePickedItem)
{
    // The levels matter here: the haystack saddle is level 3, which the speech values at 80, while
    // the level 4 one in the destroy test is worth 160.
    auto damaged = addItem(401, ItemData::Saddle, 10, 40, 2);
    auto broken = addItem(101, ItemData::Shoe, 11, 0);
    auto fromHay = addItem(403, ItemData::Saddle, 13, 100, 3);
    fromHay->haystackItem = true;
    smith->Populate();
    EXPECT_EQ(smith->speech(), "Hay there if you want to repair or destroy an item just drag it to Repair or Destroy.");
    cellFor(smith, damaged)->drag()->Tap();
    EXPECT_EQ(smith->speech(), "Want me to repair your damaged " + damaged->GetItemNamePlusLevel() + "?");
    // Starting a drag picks the item just as a tap does, so the speech changes before anything is
    // dropped.
    cellFor(smith, broken)->drag()->BeginDrag();
    EXPECT_EQ(smith->speech(), "Looks like you've got a broken " + broken->GetItemNamePlusLevel() + " there");
    cellFor(smith, broken)->drag()->EndDrag();
    smith->ClickItemFilter("HayStack");
    cellFor(smith, fromHay)->drag()->Tap();
    EXPECT_EQ(smith->speech(), "I can convert that " + fromHay->GetItemNamePlusLevel() + " into 80 Dizaza Zov if I destroy it.");
}

TEST_F(Blacksmith, RepairQuoteIsAskedForAndSentBackUnchanged)
{
    auto saddle = addItem(401, ItemData::Saddle, 10, 40);
    smith->Populate();
    ItemListItem *cell = cellFor(smith, saddle);
    // The drop has to fall between BeginDrag and EndDrag, since it acts on the item being dragged
    // at that moment.
    cell->drag()->BeginDrag();
    smith->DropOnRepair();
    cell->drag()->EndDrag();
    EXPECT_TRUE(lastUrl().contains("repair-item.php?i=10&c=&")) << lastUrl().toStdString();
    http().replyNext(R"({"quote":"2400"})");
    EXPECT_EQ(shownMessage().header, "Repair");
    EXPECT_EQ(shownMessage().body, "Repair your " + saddle->GetItemNamePlusLevel() + " for $2,400?");
    // A quote is only a price: the condition stays at 40 until an answer with success arrives.
    EXPECT_EQ(saddle->condition, 40);
    pressYes();
    EXPECT_TRUE(lastUrl().contains("repair-item.php?i=10&c=2400&"));

    // The price changed meanwhile: the new quote is asked for again.
    http().replyNext(R"({"quote":"2800"})");
    EXPECT_EQ(shownMessage().body, "Repair your " + saddle->GetItemNamePlusLevel() + " for $2,800?");
    pressYes();
    EXPECT_TRUE(lastUrl().contains("repair-item.php?i=10&c=2800&"));
    // Counted before the answer, so that the check below shows the repair itself sent no further
    // list request. At condition 100 the saddle drops out of the list.
    const int reloads = sentCount("get-user-items.php");
    http().replyNext(R"({"success":"1"})");
    EXPECT_EQ(saddle->condition, 100);
    EXPECT_TRUE(smith->storage.empty());
    EXPECT_EQ(sentCount("get-user-items.php"), reloads); // redrawn, not reloaded

    // A cancelled quote stays until the next drop clears it; a quote is never more than one parameter.
    auto shoe = addItem(101, ItemData::Shoe, 11, 0);
    smith->Populate();
    cellFor(smith, shoe)->drag()->Tap();
    smith->ClickRepair();
    // The quote is text from the server and goes back escaped: & becomes %26 and = becomes %3D.
    // Unescaped, this one would add a second i parameter naming item 10.
    http().replyNext(R"({"quote":"5&i=10"})");
    pressNo();
    EXPECT_EQ(smith->currentQuote, "5&i=10");
    smith->RepairItem(nullptr, false);
    EXPECT_TRUE(lastUrl().contains("repair-item.php?i=11&c=5%26i%3D10&")) << lastUrl().toStdString();
    http().replyNext("{}"); // refused: nothing changes
    EXPECT_EQ(shoe->condition, 0);
    smith->DropOnRepair(); // nothing dragged
    cellFor(smith, shoe)->drag()->BeginDrag();
    smith->DropOnRepair();
    EXPECT_TRUE(smith->currentQuote.isEmpty());
    EXPECT_TRUE(lastUrl().contains("repair-item.php?i=11&c=&"));
}

TEST_F(Blacksmith, RepairAllQuotesOncePriceAndReloads)
{
    addItem(401, ItemData::Saddle, 10, 0);
    addItem(101, ItemData::Shoe, 11, 0);
    smith->Populate();
    smith->ClickRepairAll();
    EXPECT_TRUE(lastUrl().contains("repair-items.php?c=&"));
    // This price covers all the items, so no item id is sent in either round.
    http().replyNext(R"({"quote":"12000"})");
    EXPECT_EQ(shownMessage().header, "Repair All");
    EXPECT_EQ(shownMessage().body, "Repair all your broken items for $12,000?");
    pressYes();
    EXPECT_TRUE(lastUrl().contains("repair-items.php?c=12000&"));
    http().replyNext(R"({"success":"1"})");
    EXPECT_TRUE(lastUrl().contains("get-user-items.php")); // the whole list comes again
}

TEST_F(Blacksmith, DestroyAsksAndTurnsHaystackItemsIntoHay)
{
    auto plain = addItem(401, ItemData::Saddle, 10, 0, 2);
    auto fromHay = addItem(403, ItemData::Saddle, 13, 100, 4);
    fromHay->haystackItem = true;
    smith->ClickItemFilter("HayStack");
    cellFor(smith, fromHay)->drag()->BeginDrag();
    smith->DropOnBin();
    cellFor(smith, fromHay)->drag()->EndDrag();
    EXPECT_EQ(shownMessage().header, "Destroy");
    EXPECT_EQ(shownMessage().body, "Gain 160 Dizaza Zov by destroying " + fromHay->GetItemNamePlusLevel() + " forever?");
    // For a haystack item the question already names the gain, so the yes goes out with confirm=1
    // at once. A plain item is sent without confirm.
    pressYes();
    EXPECT_TRUE(lastUrl().contains("destroy-item.php?confirm=1&i=13&")) << lastUrl().toStdString();
    http().replyNext(R"({"success":"1","hay":"160"})");
    EXPECT_EQ(std::count(gm->player->items.begin(), gm->player->items.end(), fromHay), 0);
    EXPECT_TRUE(smith->storage.empty());

    smith->ClickItemFilter("All");
    cellFor(smith, plain)->drag()->Tap();
    smith->ClickBin();
    EXPECT_EQ(shownMessage().body, "Really DESTROY your " + plain->GetItemNamePlusLevel() + " forever?");
    pressNo();
    // The haystack request above has confirm before i, so this pattern does not count it: 0 means
    // that the No sent nothing.
    EXPECT_EQ(sentCount("destroy-item.php?i="), 0);
    smith->ClickBin();
    pressYes();
    EXPECT_TRUE(lastUrl().contains("destroy-item.php?i=10&"));
    EXPECT_FALSE(lastUrl().contains("confirm"));
    // An answer without success leaves the item in the list.
    http().replyNext(R"({"message":"A horse is wearing that item."})");
    EXPECT_EQ(smith->storage.size(), 1u);
}

TEST_F(Blacksmith, OpensFromItsMapPlaceAndClosesToTheMap)
{
    // This holds before openPlace is called, so it does not tell whether the panel is showing.
    EXPECT_TRUE(Navigator::instance()->isPlaceOpen("Blacksmith"));
    ASSERT_TRUE(Navigator::instance()->openPlace("Blacksmith"));
    EXPECT_TRUE(smith->isVisible());
    EXPECT_TRUE(lastUrl().contains("get-user-items.php"));
    smith->Close();
    EXPECT_FALSE(smith->isVisible());
    EXPECT_TRUE(Navigator::instance()->isOpen("MapPanel"));
}
