/*
 * Walks through lab purchases from the treatment row, through the horse picker, to the final
 * request. Boosters and steroids are priced by the panel itself, while the other treatments tested
 * first ask the server for a quote and send it back with the purchase. The picker is only
 * recorded, so the tests call its onHorse callback themselves. Dialog buttons then confirm,
 * decline or choose a token, and the address of the last request shows what was bought.
 */
#include "StoreFixture.h"

#include "util/Utils.h"

using namespace qm;

class Lab : public StoreFixture
{
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        // Set after the base SetUp, which creates a new player. Without VIP the lab does not open.
        gm->player->vip = true;
        panels.add({"HorseList", "CityHall", "MapPanel"});
    }
    // Picks the treatment's row, then the horse in the picker.
    void choose(int treatment, const RunnerPtr &horse)
    {
        // Treatments are numbered from 1 and rows from 0, so treatment 11 is row 10.
        qobject_cast<ScienceListItem *>(lab->rows()->at(treatment - 1))->ClickButton();
        ASSERT_TRUE(panels.last("HorseList"));
        // Plays the part of the picker by handing the chosen horse to the callback the lab passed
        // along.
        panels.last("HorseList")->args.onHorse(horse);
    }
    RunnerPtr horse(int breeding, int roid = 0)
    {
        // Every horse made here has id 77, which is why the expected requests contain h=77.
        // Leaving out roid sets it back to 0.
        RunnerPtr r = myHorse(77);
        r->breeding = breeding;
        r->roid = roid;
        return r;
    }
    NavRecorder panels;
};

TEST_F(Lab, PlayersWithoutVipGetTheNag)
{
    gm->player->vip = false;
    lab->Init();
    EXPECT_FALSE(lab->isVisible());
    EXPECT_TRUE(ScienceNag::instance()->isVisible());
    EXPECT_TRUE(Navigator::instance()->isOpen("ScienceNag"));
    // Accepting the offer closes the nag and leads to the city hall, where VIP is sold.
    ScienceNag::instance()->ClickVip();
    EXPECT_FALSE(ScienceNag::instance()->isVisible());
    EXPECT_EQ(panels.count("CityHall"), 1);

    gm->player->vip = true;
    // Going through the navigator must reach the same VIP check as a direct Init, and now it lets
    // the player in.
    Navigator::instance()->openPlace("ScienceLab");
    EXPECT_TRUE(lab->isVisible());
    EXPECT_FALSE(ScienceNag::instance()->isVisible());
    ASSERT_EQ(lab->rows()->count(), 11);
    auto *first = qobject_cast<ScienceListItem *>(lab->rows()->at(0));
    auto *last = qobject_cast<ScienceListItem *>(lab->rows()->at(10));
    EXPECT_EQ(first->descriptionText(), "Boosters\nBoost Strength and Endurance 1 star for 3 races.\n<sprite name=\"gamecash\">10,000");
    // Buy marks a treatment whose price is already known; Quote marks one whose price the server
    // must supply first.
    EXPECT_EQ(first->callToActionText(), "Buy");
    EXPECT_EQ(last->descriptionText(), "DNA Test\nAllow players to see your horse's birth stats");
    EXPECT_EQ(last->callToActionText(), "Quote");
    EXPECT_EQ(last->iconBG(), "#F49B61");
    EXPECT_TRUE(lab->speech().startsWith("Welcome to my science lab"));
}

TEST_F(Lab, EachTreatmentOffersItsOwnHorses)
{
    lab->Init();
    for (int t = 1; t <= 11; ++t) {
        qobject_cast<ScienceListItem *>(lab->rows()->at(t - 1))->ClickButton();
        const NavArgs &a = panels.last("HorseList")->args;
        const QString script = a.extra.value("script").toString();
        // Treatments 5 and 6 list breedable mares, and 10 uses mode 2 with no script. All others
        // share the raceable horses.
        if (t == 5 || t == 6)
            EXPECT_TRUE(a.mode == 1 && script == "get-breedable-mares2.php") << t;
        else if (t == 10)
            EXPECT_TRUE(a.mode == 2 && script.isEmpty()) << t;
        else
            EXPECT_TRUE(a.mode == 0 && script == "get-raceable-horses.php") << t;
        EXPECT_EQ(a.extra.value("title").toString(), "Purchase for which horse?");
        EXPECT_EQ(lab->currentSelectionID, t);
    }
}

TEST_F(Lab, BoostersAndSteroidsArePricedHere)
{
    // Rated 30 pays money; rated 31 (E = 3000) pays Zelcoins.
    EXPECT_EQ(ScienceLabPanel::SteroidPrice(*horse(30)), 50000);
    EXPECT_EQ(ScienceLabPanel::BoosterPrice(*horse(30)), 10000);
    EXPECT_EQ(ScienceLabPanel::SteroidPrice(*horse(31)), 90);
    EXPECT_EQ(ScienceLabPanel::BoosterPrice(*horse(31)), 18);
    // The tested risks start at 20 percent and grow by 10 for each roid: 0 gives 20, 1 gives 30
    // further down, and 3 gives 50.
    EXPECT_EQ(ScienceLabPanel::DeathNote(*horse(5, 0)), "\nNote: There is a 20% chance your horse will die!");
    EXPECT_EQ(ScienceLabPanel::DeathNote(*horse(5, 3)), "\nNote: There is a 50% chance your horse will die!");

    lab->Init();
    choose(1, horse(12));
    EXPECT_EQ(shownMessage().header, "SCIENCE LAB");
    EXPECT_EQ(shownBody(), "Boosters cost <sprite name=\"gamecash\">10,000 each and increase your horses performance 1 "
                           "star in strength and endurance for 3 races each.  How many would you like to buy?");
    EXPECT_EQ(GameMessage::instance()->cashDisplay()->mode(), 0);
    PriceSlider *slider = GameMessage::instance()->FindSlider();
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->maximum(), 50);
    // The slider value becomes the amount, so 12 is sent as a=12. The c field stays empty because
    // no quote was involved.
    slider->setValue(12);
    pressYes();
    EXPECT_EQ(sentScript(), "buy-science-item.php?h=77&i=1&c=&a=12&tk=0");
    http().replyNext(R"({"cash":"1000"})");

    choose(2, horse(31, 1));
    // Breeding 31 and one earlier steroid set both variable parts of this text: 90 Zelcoins and a
    // 30 percent risk.
    EXPECT_EQ(shownBody(), "Balance Steroids will permanently add 1 star strength and 1 star endurance to your horse. But "
                           "beware this comes with a risk!\nNote: There is a 30% chance your horse will die!\nBuy for "
                           "<sprite name=\"zelcoin\">90?");
    EXPECT_EQ(GameMessage::instance()->cashDisplay()->mode(), 1);
    pressNo();
    choose(3, horse(31));
    EXPECT_TRUE(shownBody().endsWith("\nBuy for $90 Zelcoins?"));
    pressNo();
    choose(4, horse(30));
    EXPECT_TRUE(shownBody().startsWith("Endurance Steroids will permanently add 2 stars endurance"));
    EXPECT_TRUE(shownBody().endsWith("\nBuy for $50,000?"));
    // Taken with the question still open, so any request caused by declining would change the
    // count.
    const size_t sent = http().sent().size();
    pressNo(); // cancelled: nothing sent
    EXPECT_EQ(http().sent().size(), sent);
    choose(4, horse(30));
    pressYes();
    // The amount is back to 1; the 12 chosen for the boosters earlier must not carry over to a
    // steroid.
    EXPECT_EQ(sentScript(), "buy-science-item.php?h=77&i=4&c=&a=1&tk=0");
}

TEST_F(Lab, QuotedTreatmentsSendTheQuoteBackInMoneyZelcoinsOrAToken)
{
    lab->Init();
    // Leg rotation, money.
    choose(7, horse(10));
    // The first request has neither price nor amount and only asks for the quote, so no dialog may
    // appear before the reply.
    EXPECT_EQ(sentScript(), "buy-science-item.php?h=77&i=7&tk=0");
    EXPECT_FALSE(GameMessage::instance()->isVisible());
    http().replyNext(R"({"quote":"80000"})");
    EXPECT_EQ(shownBody(), "This surgery swaps your horses strength for endurance and vice versa.\nPay <sprite "
                           "name=\"gamecash\">" + Utils::ShortNumber(80000) + "?");
    pressYes();
    // The second request repeats the quoted 80000 in c, together with the amount and the token
    // flag.
    EXPECT_EQ(sentScript(), "buy-science-item.php?h=77&i=7&c=80000&a=1&tk=0");
    // Answers the purchase so that the next replyNext does not meet this request still waiting.
    http().replyNext("{}");

    // Mare pills for an Evo mare: Zelcoins.
    choose(5, horse(31));
    http().replyNext(R"({"quote":"180"})");
    EXPECT_TRUE(shownBody().endsWith("\nPay <sprite name=\"zelcoin\">180?"));
    EXPECT_EQ(GameMessage::instance()->cashDisplay()->mode(), 1);
    pressNo();

    // DNA test: a token first, or the quoted money.
    choose(11, horse(10));
    http().replyNext(R"({"quote":"30000"})");
    // With a token on offer, button 1 spends it and sends tk=1. Button 2 does not cancel; it leads
    // to a second question about paying the quoted price.
    EXPECT_EQ(GameMessage::instance()->button1Text(), "USE TOKEN");
    EXPECT_EQ(GameMessage::instance()->button2Text(), "No Thanks");
    EXPECT_TRUE(shownBody().startsWith("Do you wish to pay with 1 TOKEN instead?\nThe DNA Test will allow"));
    EXPECT_TRUE(shownBody().endsWith("\nCost: $" + Utils::ShortNumber(30000) + "."));
    pressYes();
    EXPECT_EQ(sentScript(), "buy-science-item.php?h=77&i=11&c=30000&a=1&tk=1");
    http().replyNext("{}");
    choose(11, horse(10));
    http().replyNext(R"({"quote":"30000"})");
    pressNo();
    EXPECT_EQ(shownBody(), "Pay $30,000?");
    pressYes();
    EXPECT_EQ(sentScript(), "buy-science-item.php?h=77&i=11&c=30000&a=1&tk=0");
    http().replyNext("{}");

    // Cryo freeze of an Evo horse; a refusal (no quote) ends the flow.
    choose(9, horse(31));
    http().replyNext(R"({"quote":"270"})");
    EXPECT_TRUE(shownBody().endsWith("\nCost: 270 Zelcoins."));
    // The first no declines the token and the second declines the price, so this flow ends without
    // a purchase.
    pressNo();
    EXPECT_EQ(shownBody(), "Pay 270 Zelcoins?");
    pressNo();
    const size_t sent = http().sent().size();
    choose(8, horse(10));
    http().replyNext(R"({"message":"Your horse is racing"})");
    pressYes(); // the server's notice
    EXPECT_FALSE(GameMessage::instance()->isVisible());
    // The single extra request is the one for the quote. Dismissing the refusal must not go on to
    // buy.
    EXPECT_EQ(http().sent().size(), sent + 1);
}
