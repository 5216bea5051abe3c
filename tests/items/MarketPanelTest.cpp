/*
 * Drives the horse market against the fake server: a search, the rows built from its answer, and
 * the two ways of buying. New horses are bought straight from their row, while players' horses
 * open in RunnerDetail, whose purchase result returns through a signal. Panels that the market
 * opens are recorded by NavRecorder, so the tests can check where the player ends up. Each search
 * needs its reply before rows or cash display can be checked.
 */
#include "StoreFixture.h"

#include "stable/RunnerDetail.h"
#include "util/Utils.h"

using namespace qm;

using Market = StoreFixture;

namespace {

// A new horse (one-letter name) and two players' horses, one DNA tested.
const QByteArray kResults = R"({"mh0id":"9001","mh0name":"","mh0breeder":"Quellmare","mh0gender":"1","mh0age":"0","mh0cost":"8000",
"mh1id":"9002","mh1name":"Moonbeam","mh1breeder":"Ann","mh1gender":"3","mh1age":"4","mh1wins":"6","mh1dna":"1","mh1cost":"250000",
"mh2id":"9003","mh2name":"X","mh2breeder":"Bo","mh2gender":"2","mh2age":"2","mh2wins":"0","mh2dna":"2","mh2cost":"1500",
"count":"3"})";

// Null when the row has another type; callers use the result directly, so they check the row count
// first or rely on the canned reply.
MarketListItem *row(MarketPanel *p, int i)
{
    return qobject_cast<MarketListItem *>(p->rows()->at(i));
}

} // namespace

TEST_F(Market, SearchSendsTheRangeAndTypeIndices)
{
    market->Init();
    EXPECT_TRUE(market->isVisible());
    EXPECT_TRUE(http().sent().empty()); // nothing until the player asks
    struct Case
    {
        int type, range;
        const char *url;
        int cashMode;
    };
    // The type index is sent as it is, but the price index goes out one higher: range 4 becomes
    // pr=5. The cash display switches to mode 1 in the last case.
    for (const Case &c : {Case {0, 0, "get-market-horses.php?pr=1&a=0", 0}, Case {3, 4, "get-market-horses.php?pr=5&a=3", 0},
                          Case {5, 5, "get-market-horses.php?pr=6&a=5", 1}}) {
        market->setHorseType(c.type);
        market->setPriceRange(c.range);
        market->ClickSearch();
        EXPECT_EQ(sentScript(), c.url);
        // The reply completes the search, and the cash mode is checked only after it has arrived.
        http().replyNext(kResults);
        EXPECT_EQ(market->cashDisplay()->mode(), c.cashMode) << c.url;
    }
    // Out-of-range choices are not taken.
    market->setHorseType(9);
    market->setPriceRange(-1);
    EXPECT_EQ(market->horseType(), 5);
    EXPECT_EQ(market->priceRange(), 5);
}

TEST_F(Market, NewHorsesAreBoughtAtOncePlayersHorsesOpenInTheHorsePanel)
{
    NavRecorder panels;
    // These names stand in for the real panels, so opening them is counted and their arguments are
    // kept.
    panels.add({"RunnerDetail", "Stables", "MapPanel"});
    market->Init();
    market->ClickSearch();
    http().replyNext(kResults);
    ASSERT_EQ(market->rows()->count(), 3);
    // Type 0 horses stay out of the runner cache.
    EXPECT_EQ(RunnerData::cached.count(9001), 0u);

    MarketListItem *fresh = row(market, 0);
    // The name line is dropped for an empty name and, as the third row shows, for the single
    // letter X; Moonbeam keeps hers.
    EXPECT_EQ(fresh->title(), "Breeder: Quellmare");
    EXPECT_EQ(fresh->detail(), market->listItemData[0]->GetGender() + "\n" + market->listItemData[0]->GetAge() + "\n$"
                                   + Utils::ShortNumber(8000));
    EXPECT_EQ(fresh->bg(), "#FFBAF7");
    EXPECT_EQ(fresh->buttonText(), "Purchase");
    EXPECT_FALSE(fresh->dnaShown());
    MarketListItem *tested = row(market, 1);
    EXPECT_EQ(tested->title(), "Moonbeam\nBreeder: Ann");
    EXPECT_TRUE(tested->detail().contains("\n6 Wins\n$"));
    EXPECT_EQ(tested->bg(), "#A3E1FF");
    EXPECT_EQ(tested->buttonText(), "More Info");
    // Only the value 1 shows the mark here: the first horse has no dna field and the third has 2,
    // and both stay unmarked.
    EXPECT_TRUE(tested->dnaShown());
    EXPECT_EQ(row(market, 2)->title(), "Breeder: Bo");
    EXPECT_FALSE(row(market, 2)->dnaShown());
    EXPECT_EQ(row(market, 2)->bg(), "#FFF800");

    tested->Click();
    ASSERT_EQ(panels.count("RunnerDetail"), 1);
    EXPECT_EQ(panels.last("RunnerDetail")->args.id, 9002);
    // Opening the details must not buy anything yet.
    EXPECT_EQ(sentCount("buy-market-horse.php"), 0);

    fresh->Click();
    EXPECT_FALSE(GameMessage::instance()->isVisible()); // no confirmation
    EXPECT_EQ(sentScript(), "buy-market-horse.php?h=9001");
    // A refusal leaves the market open, so the same row can be clicked again once the notice is
    // dismissed.
    http().replyNext(R"({"message":"You need a spare stable"})");
    EXPECT_TRUE(market->isVisible());
    GameMessage::instance()->Button1Click();
    fresh->Click();
    http().replyNext(R"({"success":"1"})");
    EXPECT_FALSE(market->isVisible());
    // A successful purchase closes one recorded panel and opens the stables once; the earlier
    // refusal contributed to neither count.
    EXPECT_EQ(panels.closes, 1); // the horse panel
    EXPECT_EQ(panels.count("Stables"), 1);
}

TEST_F(Market, AnEmptyResultSaysSoAndClosingReturnsToTheStables)
{
    NavRecorder panels;
    panels.add({"Stables", "MapPanel"});
    market->Init();
    market->ClickSearch();
    // Filling the list first makes the later zero meaningful: it proves that old rows are removed,
    // not just that none were added.
    http().replyNext(kResults);
    market->ClickSearch();
    http().replyNext(R"({"count":"0"})");
    EXPECT_EQ(market->rows()->count(), 0);
    EXPECT_EQ(shownMessage().header, "No Horses");
    EXPECT_EQ(shownBody(), "No matching horses found");
    pressYes();

    // Opened from an empty stall: back to the stables, not the map.
    Navigator::instance()->open("Stables");
    market->Close();
    EXPECT_EQ(panels.count("MapPanel"), 0);
    Navigator::instance()->close("Stables");
    market->Init();
    market->Close();
    EXPECT_EQ(panels.count("MapPanel"), 1);
}

TEST_F(Market, APlayersHorseBoughtInTheHorsePanelFinishesHere)
{
    NavRecorder panels;
    panels.add({"Stables", "RunnerDetail"});
    market->Init();
    // The horse panel's purchase answer comes through its signal, wired with the game.
    emit RunnerDetail::instance()->horseBought(Json::parse(R"({"success":"1"})"));
    EXPECT_FALSE(market->isVisible());
    EXPECT_EQ(panels.count("Stables"), 1);
}
