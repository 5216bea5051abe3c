/*
 * Tests the shop from the day's stock reply to the purchase request. Stock entries become rows,
 * and a click leads to a question, a quantity slider, the VIP offer or the saddle designer,
 * depending on the item and the player. The designer returns by opening ShopPanel again with the
 * chosen colours, which starts the confirmation. Each test calls Init and answers the stock
 * request before using a row.
 */
#include "StoreFixture.h"

#include <cmath>

#include <QColor>

#include "util/Utils.h"

using namespace qm;

using Shop = StoreFixture;

namespace {

// A day's stock: a treat, a level 3 shoe, a saddle, a licence and a free shoe.
const QByteArray kStock = R"({"si0id":"151","si0sid":"2101","si0type":"3","si0level":"1","si0cost":"2500","si0name":"Carrots","si0desc":"Crunchy",
"si1id":"104","si1sid":"2102","si1type":"2","si1level":"3","si1cost":"12500","si1name":"Mud Shoes","si1desc":"For heavy going",
"si2id":"401","si2sid":"2103","si2type":"1","si2level":"1","si2cost":"40000","si2name":"Racing Saddle","si2desc":"Light",
"si3id":"300","si3sid":"2104","si3type":"5","si3level":"1","si3cost":"90000","si3name":"Horse Selling License","si3desc":"7 days",
"si4id":"103","si4sid":"2105","si4type":"2","si4level":"1","si4cost":"0","si4name":"Training Shoes","si4desc":"Free today",
"si6id":"999"})";

// Null for a row of another type, and the tests use the result unchecked, so the stock reply has
// to be in first.
ShopListItem *row(ShopPanel *p, int i)
{
    return qobject_cast<ShopListItem *>(p->rows()->at(i));
}

} // namespace

TEST_F(Shop, ReadsTheDaysStockIntoRows)
{
    shop->Init();
    EXPECT_TRUE(shop->isVisible());
    EXPECT_TRUE(sentScript().startsWith("get-shop-items.php"));
    http().replyNext(kStock);
    // The reply has si0 to si4 and then si6. Index 5 is absent, so item 999 must not be read.
    ASSERT_EQ(shop->shopItems.size(), 5u); // stops at the first missing index
    EXPECT_EQ(shop->shopItems[1]->shopItemID, 2102);
    // Stock is not the player's property, so it must stay out of the caches for owned items.
    EXPECT_TRUE(ItemData::cachedEquip.empty() && ItemData::cachedStack.empty());
    EXPECT_TRUE(shop->speech().startsWith("Welcome to Zizoz-Odez."));
    ASSERT_EQ(shop->rows()->count(), 5);
    EXPECT_EQ(row(shop, 0)->descriptionText(),
              shop->shopItems[0]->GetItemNamePlusLevel() + "\nCrunchy\n<sprite name=\"gamecash\">2,500");
    EXPECT_EQ(row(shop, 0)->callToActionText(), "Buy");
    // The treat has a fixed background colour, while the shoe below takes its colour from level 3.
    EXPECT_EQ(row(shop, 0)->iconBG(), "#72A648");
    EXPECT_EQ(row(shop, 1)->iconBG(), "#" + ItemData::GetItemBGColor(3));
    // A cost of 0 replaces the price with FREE and changes the button from Buy to Get.
    EXPECT_TRUE(row(shop, 4)->descriptionText().endsWith("\nFree today\nFREE"));
    EXPECT_EQ(row(shop, 4)->callToActionText(), "Get");
    EXPECT_TRUE(row(shop, 2)->vipOnly() && row(shop, 3)->vipOnly() && !row(shop, 0)->vipOnly());
    // A saddle starts in a bright colour with its hue-shifted partner and a black number.
    const ItemData &saddle = *shop->shopItems[2];
    EXPECT_EQ(saddle.special2, 0);
    // Hue runs from 0 to 1, so half a turn is 0.5. The sign depends on the starting colour: 0.7
    // with 0.2 gives -0.5, hence the absolute value.
    const double hues = Utils::IntToColor(uint32_t(saddle.special3)).hueF() - Utils::IntToColor(uint32_t(saddle.special1)).hueF();
    EXPECT_NEAR(std::abs(hues), 0.5, 0.02);
    EXPECT_NE(saddle.special1, 0);
}

TEST_F(Shop, NonVipPlayersAreSentToTheCityHallForSaddlesAndLicences)
{
    NavRecorder panels;
    panels.add({"CityHall", "SaddleDesigner", "MapPanel"});
    shop->Init();
    http().replyNext(kStock);
    // Rows 2 and 3 are the saddle and the licence. Declining the offer must leave the shop usable
    // for the next click.
    for (int i : {2, 3}) {
        row(shop, i)->ClickButton();
        EXPECT_EQ(shownMessage().header, "VIP Only");
        EXPECT_EQ(shownBody(), "This item can only be purchased by VIP players.\n\nDo you wish to purchase VIP?");
        pressNo();
    }
    EXPECT_EQ(panels.count("SaddleDesigner"), 0);
    row(shop, 2)->ClickButton();
    pressYes();
    EXPECT_EQ(panels.count("CityHall"), 1);
    EXPECT_FALSE(shop->isVisible());
    // Covers every click so far: neither declining nor accepting the VIP offer may send a
    // purchase.
    EXPECT_EQ(sentCount("buy-shop-perma-item.php"), 0);

    // VIP: the licence is explained and bought, the saddle goes to the designer.
    gm->player->vip = true;
    // The shop closed on the way to the city hall, so it is opened again and the stock is answered
    // a second time.
    shop->Init();
    http().replyNext(kStock);
    row(shop, 3)->ClickButton();
    EXPECT_EQ(shownMessage().header, "SHOP");
    EXPECT_TRUE(shownBody().startsWith("The Horse Selling License allows you to sell any number of horses per day"));
    pressYes();
    // The request names the item by its kind, 300, and the stock entry by its own id, 2104.
    EXPECT_EQ(sentScript(), "buy-shop-perma-item.php?i=300&sid=2104&q=1");
    row(shop, 2)->ClickButton();
    ASSERT_EQ(panels.count("SaddleDesigner"), 1);
    const NavArgs &a = panels.last("SaddleDesigner")->args;
    // The designer gets the stock entry itself and colours it in place.
    EXPECT_EQ(a.item, shop->shopItems[2]);
}

TEST_F(Shop, TreatsAreBoughtOneToTenOthersOneAtATime)
{
    shop->Init();
    http().replyNext(kStock);
    row(shop, 0)->ClickButton();
    EXPECT_EQ(shownBody(), shop->shopItems[0]->itemName + " cost <sprite name=\"gamecash\">2,500 each.  How many would you like to buy?");
    PriceSlider *slider = GameMessage::instance()->FindSlider();
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->minimum(), 1);
    EXPECT_EQ(slider->maximum(), 10);
    // Any value inside the limits other than 1 would do; 7 shows that the slider and not a default
    // decides q.
    slider->setValue(7);
    pressYes();
    EXPECT_EQ(sentScript(), "buy-shop-perma-item.php?i=151&sid=2101&q=7");

    // The shoe: a plain question, q=1 and no colours, whatever the last slider said.
    row(shop, 1)->ClickButton();
    // The question ends with a space after the question mark, unlike the one for the saddle, and
    // the comparison is exact.
    EXPECT_EQ(shownBody(), "Purchase a " + shop->shopItems[1]->itemName + " for <sprite name=\"gamecash\">12,500? ");
    pressYes();
    EXPECT_EQ(sentScript(), "buy-shop-perma-item.php?i=104&sid=2102&q=1");
    // A free item still asks first and is sent through the same purchase request.
    row(shop, 4)->ClickButton();
    pressYes();
    EXPECT_EQ(sentScript(), "buy-shop-perma-item.php?i=103&sid=2105&q=1");

    // Delivered: storage reloads next time; a refusal changes nothing.
    gm->player->itemsLoaded = true;
    http().replyNext(R"({"message":"Not enough cash"})");
    EXPECT_TRUE(gm->player->itemsLoaded);
    row(shop, 1)->ClickButton();
    pressYes();
    http().replyNext(R"({"success":"1","cash":"37500"})");
    EXPECT_FALSE(gm->player->itemsLoaded);
    EXPECT_EQ(shop->cashDisplay()->value(), "$" + Utils::ShortNumber(37500));
}

TEST_F(Shop, TheDesignersColoursAreConfirmedAndSent)
{
    gm->player->vip = true;
    NavRecorder panels;
    panels.add("SaddleDesigner");
    shop->Init();
    http().replyNext(kStock);
    row(shop, 2)->ClickButton();
    // The designer hands back the entry and its colours (QColor or 0xRRGGBB).
    NavArgs back = NavArgs::Id(2103);
    back.extra = {{"col3", QColor(0x11, 0x22, 0x33)}, {"col4", 0xffffff}, {"col5", 0x00ff00}};
    EXPECT_TRUE(Navigator::instance()->open("ShopPanel", back));
    EXPECT_EQ(shownMessage().header, "SHOP");
    EXPECT_EQ(shownBody(), "Purchase a " + shop->shopItems[2]->itemName + " for <sprite name=\"gamecash\">40,000?");
    pressYes();
    // Colours travel as decimal numbers whichever form they came in: 0x112233 is 17 * 65536 + 34 *
    // 256 + 51 = 1122867.
    EXPECT_EQ(sentScript(), "buy-shop-perma-item.php?i=401&sid=2103&q=1&col3=1122867&col4=16777215&col5=65280");

    // Colours that are not colours buy nothing.
    const size_t sent = http().sent().size();
    // One bad entry is enough to stop the purchase although the other two are still valid. Even a
    // string that names a colour is refused.
    back.extra["col4"] = "pink";
    Navigator::instance()->open("ShopPanel", back);
    EXPECT_FALSE(GameMessage::instance()->isVisible());
    EXPECT_EQ(http().sent().size(), sent);
}
