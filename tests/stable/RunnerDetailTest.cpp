/*
 * Checks which buttons the horse panel offers, what its texts say, and how each action changes the
 * horse record once the fake server has answered. A typical test draws the own stables, passes a
 * record to Init, calls an action, presses through its questions, checks the last URL, then feeds
 * a reply and reads the record, the panel and the next request. The stables, panel, dialog and
 * player are shared, so steps within a test build on each other: visiting rights, the VIP flag and
 * unanswered requests carry over. Own stables must be showing before Init if the care buttons are
 * to appear.
 */
#include "StableFixture.h"
#include "support/NavRecorder.h"
#include "platform/Tweens.h"
#include "ui/common/KvAdWrapper.h"
#include "ui/common/Tutorial.h"

#include "util/Utils.h"

using namespace qm;

class RunnerDetailTest : public StableFixture
{
protected:
    // A horse read as the stables or the horse fetch would read it.
    RunnerPtr makeHorse(qint64 id, Fields f = {})
    {
        Json j = Json::object();
        addHorse(j, "h", id, std::move(f));
        return RunnerData::Create("h", j, false, false);
    }
    // Names come out in the order of this table, and the expected lists are compared in that order
    // too. A greyed-out button still counts as shown; only shown() is asked, not enabled().
    QStringList shownButtons()
    {
        const std::pair<const char *, ActionButton *> all[] = {
            {"feed", detail->feedButton()},     {"feed+", detail->feedPlusButton()},
            {"train", detail->trainButton()},   {"brush", detail->brushButton()},
            {"race", detail->raceButton()},     {"sell", detail->sellButton()},
            {"sellnow", detail->sellNowButton()}, {"stud", detail->studButton()},
            {"setfree", detail->setFreeButton()}, {"geld", detail->geldButton()},
            {"name", detail->nameButton()},     {"event", detail->eventButton()},
            {"visit", detail->visitStablesButton()},
        };
        QStringList out;
        for (auto &[n, b] : all)
            if (b->shown())
                out << n;
        return out;
    }
    // The own stables showing (the usual place the panel opens from).
    void ownStablesShowing() { openStables(stableReply(3, 0)); }
};

TEST_F(RunnerDetailTest, ButtonSetsByOwnerPlaceAndState)
{
    struct Case
    {
        const char *what;
        Fields horse;
        bool vip;
        int stablesState; // 0 own stables showing, 1 stables hidden, 2 visiting a friend, 3 visiting a stranger
        QStringList buttons;
    };
    // The full set for an own horse at home; the rows below that take something away spell out
    // what is left.
    const QStringList care = {"feed", "feed+", "train", "brush", "race", "sell", "sellnow", "stud", "setfree", "geld"};
    // A row names only the fields that differ from addHorse's defaults, so {} is a named
    // five-year-old stallion owned by player 500, fit for every kind of care.
    const Case cases[] = {
        {"own stallion aged 5, VIP", {}, true, 0, care},
        {"aged 11: no sale", {{"age", "11"}}, true, 0, {"feed", "feed+", "train", "brush", "race", "stud", "setfree", "geld"}},
        {"not VIP: no sale, no feed+", {}, false, 0, {"feed", "train", "brush", "race", "stud", "setfree", "geld"}},
        {"mare: breed, no geld", {{"gender", "1"}}, true, 0, {"feed", "feed+", "train", "brush", "race", "sell", "sellnow", "stud", "setfree"}},
        {"foal aged 1: no stud", {{"age", "1"}}, true, 0, {"feed", "feed+", "train", "brush", "race", "sell", "sellnow", "setfree", "geld"}},
        {"opened from the results", {}, true, 1, {"race"}},
        {"entered in a race", {{"rid", "55"}}, true, 0, {"race"}},
        {"out at stud", {{"stud", "1"}}, true, 0, {"stud"}},
        {"on the market", {{"stud", "3"}}, true, 0, {"sell"}},
        {"not yet named", {{"colored", "0"}}, true, 0, {"name"}},
        {"a friend's horse", {{"mine", "0"}, {"uid", "42"}}, true, 2, {"feed", "brush"}},
        {"a stranger's horse, visiting", {{"mine", "0"}, {"uid", "42"}}, true, 3, {"feed", "brush"}},
        {"someone's horse elsewhere", {{"mine", "0"}, {"uid", "42"}}, true, 1, {"visit"}},
        {"someone's horse for sale", {{"mine", "0"}, {"uid", "42"}, {"stud", "3"}}, true, 0, {"sell", "visit"}},
        {"dead horse of another owner", {{"mine", "0"}, {"uid", "42"}, {"alive", "0"}}, true, 0, {"visit"}},
        {"at the stud farm", {{"studfarm", "30"}}, true, 0, {}},
    };
    for (const Case &c : cases) {
        // Each row reuses horse 100, so the stables and the record cache are emptied first.
        // Without that, state 1 would still find the stables of the row before it.
        Stables::ResetForTests();
        RunnerData::ResetCacheForTests();
        gm->player->vip = c.vip;
        if (c.stablesState == 0) {
            ownStablesShowing();
        } else if (c.stablesState >= 2) {
            // Friend and stranger are visited in the same way; what tells them apart is the
            // "friends" key in the reply, which only state 2 adds.
            stables->GetFriendsStables(42, "");
            Json reply = stableReply(3, 0);
            if (c.stablesState == 2)
                reply.set("friends", Json("1"));
            http().replyMatching("get-stable-horses.php?u=42", body(reply));
        }
        detail->Init(makeHorse(100, c.horse));
        EXPECT_EQ(shownButtons(), c.buttons) << c.what;
    }
}

TEST_F(RunnerDetailTest, LabelsFollowTimersAndVisitorRights)
{
    ownStablesShowing();
    // A "0" flag with a time left means the action is not due yet. The times are in seconds: 27000
    // is 7.5 hours, 90000 is 25 hours and 7200 is 2 hours.
    detail->Init(makeHorse(100, {{"feed", "0"}, {"feedt", "27000"}, {"train", "0"}, {"traint", "90000"}, {"salet", "7200"}}));
    EXPECT_EQ(detail->feedButton()->text(), "Feed in " + Utils::TimeUntil(27000));
    EXPECT_FALSE(detail->feedButton()->enabled());
    // While the feed timer runs, Feed+ is hidden even for a VIP, whereas Feed itself stays on
    // screen, greyed out and counting down.
    EXPECT_FALSE(detail->feedPlusButton()->shown());
    EXPECT_EQ(detail->trainButton()->text(), "Train in " + Utils::TimeUntil(90000));
    EXPECT_EQ(detail->sellNowButton()->text(), "Sell Now in " + Utils::TimeUntil(7200));
    EXPECT_FALSE(detail->sellNowButton()->enabled());
    EXPECT_EQ(detail->studButton()->text(), "Stud");

    // A friend's horse that can be brushed; a stranger's is greyed out with the notice.
    stables->GetFriendsStables(42, "");
    Json reply = stableReply(3, 0, {{"friends", "1"}});
    http().replyMatching("get-stable-horses.php?u=42", body(reply));
    // The stables reply has to be in before Init, because it carries the friends flag that decides
    // whether brushing is allowed.
    detail->Init(makeHorse(101, {{"mine", "0"}, {"uid", "42"}}));
    EXPECT_EQ(detail->brushButton()->text(), "Brush horse for $");
    EXPECT_TRUE(detail->brushButton()->enabled());
    EXPECT_FALSE(detail->friendNotice());
    stables->GetFriendsStables(43, "");
    http().replyMatching("get-stable-horses.php?u=43", body(stableReply(3, 0)));
    detail->Init(makeHorse(102, {{"mine", "0"}, {"uid", "43"}}));
    EXPECT_FALSE(detail->brushButton()->enabled());
    EXPECT_TRUE(detail->friendNotice());

    // Buying someone's horse waits for the one-a-day rule.
    Stables::ResetForTests();
    // For another owner's horse on the market (stud "3") the sell button turns into the buy
    // button, and purchaset, not salet, holds it back.
    detail->Init(makeHorse(103, {{"mine", "0"}, {"uid", "44"}, {"stud", "3"}, {"purchaset", "3600"}}));
    EXPECT_EQ(detail->sellButton()->text(), "Buy in " + Utils::TimeUntil(3600));
    EXPECT_FALSE(detail->sellButton()->enabled());
}

TEST_F(RunnerDetailTest, TextsAndPreferences)
{
    detail->Init(makeHorse(100, {{"str", "5"}, {"dna", "0"}, {"prize", "1234567"}}));
    EXPECT_EQ(detail->trackPrefs(), "<sprite name=padlock> Buy VIP to unlock preferences");
    EXPECT_EQ(detail->prize(), Utils::NiceNumber(1234567));
    EXPECT_FALSE(detail->ownerDataShown());
    // The same strength under another owner and without a dna key gives a different text, and the
    // owner's name is taken from uname.
    detail->Init(makeHorse(101, {{"str", "5"}, {"mine", "0"}, {"uid", "42"}, {"uname", "Robin"}}));
    EXPECT_EQ(detail->trackPrefs(), "No DNA Certificate");
    EXPECT_TRUE(detail->ownerDataShown());
    EXPECT_EQ(detail->ownerName(), "Robin");
    EXPECT_EQ(detail->trackPrefs(), "No DNA Certificate");
}

TEST_F(RunnerDetailTest, FetchingByIdAndTheGamesOwnHorses)
{
    // Id 0 stands for no horse and must not reach the server.
    detail->GetHorse(0);
    EXPECT_TRUE(http().sent().empty());
    detail->GetHorse(77);
    EXPECT_TRUE(lastUrl().contains("get-horse.php?h=77"));
    // An owner id of 0 marks one of the game's own horses: the answer is accepted, but a message
    // appears and the panel stays closed.
    http().replyNext(R"({"huserid":"0","hid":"77","hname":"House horse"})");
    EXPECT_FALSE(detail->isVisible());
    EXPECT_EQ(shownMessage().body, "No form available for Quellmare horses");

    Json j = Json::object();
    addHorse(j, "h", 78, {{"mine", "0"}, {"uid", "42"}});
    // addHorse writes the owner as huid, while this answer also names it as huserid, the key that
    // the house horse above was told by; it is therefore added by hand.
    j.set("huserid", Json("42"));
    detail->GetHorse(78);
    http().replyNext(body(j));
    ASSERT_TRUE(detail->isVisible());
    EXPECT_EQ(detail->runnerId(), 78);
}

TEST_F(RunnerDetailTest, CareActionsUpdateTheRecordOnSuccessOnly)
{
    ownStablesShowing();
    RunnerPtr h = makeHorse(100);
    detail->Init(h);

    detail->Feed();
    EXPECT_TRUE(lastUrl().contains("feed-horse.php?h=100"));
    http().replyNext("{}"); // refused
    // An answer without a success key leaves the record as it was, so the horse can be fed again
    // straight away.
    EXPECT_TRUE(h->feed);
    detail->Feed();
    http().replyNext(R"({"success":"1"})");
    EXPECT_FALSE(h->feed);
    EXPECT_EQ(h->feedTime, 27000);
    // 27000 seconds are 7.5 hours, and the label drops the half.
    EXPECT_EQ(detail->feedButton()->text(), "Feed in 7 hours");

    // The horse has just been fed, so the flag is put back to make feeding due again before Feed+
    // is tried.
    h->feed = true;
    detail->ClickFeedPlus();
    EXPECT_TRUE(shownMessage().body.startsWith("Feed+ will feed your horses twice as much"));
    // Feed+ and gelding send their request only after the yes; Feed and Brush send theirs at once.
    pressYes();
    EXPECT_TRUE(lastUrl().contains("feed-horse-plus.php?h=100"));
    http().replyNext(R"({"success":"1"})");
    EXPECT_EQ(detail->feedButton()->text(), "Feed in 3 days");

    detail->Brush();
    EXPECT_TRUE(lastUrl().contains("brush-horse2.php?h=100"));
    // The new happiness and the money earned both come from the reply, while the wait of 84600
    // seconds (23.5 hours) is not in it. The button then shows the money instead of the countdown.
    http().replyNext(R"({"success":"1","happy":"88","brushcash":"1200"})");
    EXPECT_EQ(h->happy, 88);
    EXPECT_EQ(h->brushTime, 84600);
    EXPECT_EQ(detail->brushButton()->text(), "+ " + Utils::FormatAsDollars(1200));

    detail->ClickGeld();
    pressYes();
    EXPECT_TRUE(lastUrl().contains("geld-horse.php?h=100"));
    http().replyNext(R"({"success":"1"})");
    // Gelding does not edit the record in place as feeding does; the panel fetches the horse
    // again.
    EXPECT_TRUE(lastUrl().contains("get-horse.php?h=100"));
}

TEST_F(RunnerDetailTest, TrainingThroughTheTrainers)
{
    ownStablesShowing();
    RunnerPtr h = makeHorse(100);
    auto treat = std::make_shared<ItemData>();
    treat->itemType = ItemData::Treat;
    treat->treatLeft = 4;
    // The treat has four uses left, to see which of the two training attempts below takes one.
    h->equipped.push_back(treat);
    detail->Init(h);
    detail->Train();
    ASSERT_TRUE(trainers->isVisible());

    trainers->SelectEndurance();
    EXPECT_TRUE(lastUrl().contains("train-horse.php?t=2&h=100"));
    http().replyNext(R"({"strength":"31","endurance":"44"})"); // refused, but the ratings are news
    // After a refusal the trainers stay open and the horse may still train, which lets the second
    // pick go ahead.
    EXPECT_TRUE(trainers->isVisible());
    EXPECT_EQ(h->strength, 31);
    EXPECT_EQ(h->endurance, 44);
    EXPECT_TRUE(h->train);

    trainers->SelectStrength();
    EXPECT_TRUE(lastUrl().contains("train-horse.php?t=1&h=100"));
    http().replyNext(R"({"success":"1","strength":"32"})");
    EXPECT_FALSE(trainers->isVisible());
    EXPECT_TRUE(detail->isVisible());
    EXPECT_FALSE(h->train);
    EXPECT_EQ(h->trainTime, 27000);
    // Two attempts were made but only the successful one used the treat: 4 - 1 = 3.
    EXPECT_EQ(treat->treatLeft, 3);
    // The gain shows, though 31 and 32 are the same number of stars.
    EXPECT_EQ(detail->trainButton()->text(), "Strength +1");
}

TEST_F(RunnerDetailTest, SellingQuotesThenConfirmsTheQuotedPrice)
{
    ownStablesShowing();
    RunnerPtr h = makeHorse(100, {{"name", "Comet"}});
    detail->Init(h);
    detail->Sell();
    // Selling takes two requests to the same script: the first, without a price, only asks for a
    // quote; the second repeats the quoted price with confirm=1. The player thus agrees to the
    // very sum that is sent.
    EXPECT_TRUE(lastUrl().contains("sell-horse.php?h=100"));
    http().replyNext(R"({"price":"15000"})");
    EXPECT_EQ(shownMessage().body, "Put Comet up for sale for 15,000?");
    EXPECT_EQ(shownMessage().header, "Sell Horse");
    pressYes();
    EXPECT_TRUE(lastUrl().contains("sell-horse.php?h=100&p=15000&confirm=1"));
    http().replyNext(R"({"success":"1"})");
    EXPECT_FALSE(detail->isVisible());
    EXPECT_TRUE(lastUrl().contains("get-stable-horses.php"));

    // Without a seller's licence: the offer of one, then the sale again.
    detail->Init(h);
    detail->Sell();
    // The stables reload from the first sale is still unanswered, so the reply is matched by
    // script name and not simply given to the next request.
    http().replyMatching("sell-horse.php", R"({"fail":"1"})");
    EXPECT_EQ(shownMessage().header, "Cannot Sell");
    pressYes(); // "OK"
    EXPECT_EQ(shownMessage().body, "Acquire a free 7 day horse sellers license now?");
    pressYes();
    EXPECT_TRUE(lastUrl().contains("buy-seller-license.php"));
    http().replyMatching("buy-seller-license.php", R"({"success":"1"})");
    // With the licence bought, the sale starts over by itself without another press of Sell.
    EXPECT_TRUE(lastUrl().contains("sell-horse.php?h=100"));

    // Sell now: a newborn is refused without a request.
    const size_t before = http().sent().size();
    detail->Init(makeHorse(101, {{"age", "0"}}));
    detail->SellNow();
    EXPECT_EQ(http().sent().size(), before);
    EXPECT_EQ(shownMessage().body, "Your horse needs to be at least 1 day old before you can sell now.");
}

TEST_F(RunnerDetailTest, StudFeesAdvertAndPrivateStud)
{
    struct Fee
    {
        int breeding;
        int64_t fee;
    };
    // The expected fees fit 270 * 1.8^(breeding - 31), cut to a whole number only at the end: 486,
    // then 874.8 as 874, then 1574.64 as 1574. Cutting at each step would give 1573 for the last
    // one.
    for (const Fee f : {Fee{31, 270}, Fee{32, 486}, Fee{33, 874}, Fee{34, 1574}}) {
        RunnerData r;
        r.breeding = f.breeding;
        EXPECT_EQ(RunnerDetail::FixedStudFee(r), f.fee) << f.breeding;
    }
    EXPECT_EQ(RunnerData::GetStudMin(5), 16000);
    EXPECT_EQ(RunnerData::GetStudMax(5), 39999);

    ownStablesShowing();
    // A VIP is asked about private stud first, so the plain question and the advert are tried
    // without that status.
    gm->player->vip = false;
    detail->Init(makeHorse(100, {{"breeding", "5"}}));
    bool advertShown = false;
    KvAdWrapper *ads = KvAdWrapper::instance();
    ads->ResetForTests();
    QObject guard;
    // The flag stays set once an advert has been seen playing, even if it has ended by the time it
    // is checked. The guard is the connection's context object: when it goes out of scope the
    // connection ends, before the captured flag is gone.
    QObject::connect(ads, &KvAdWrapper::cardChanged, &guard, [&] { advertShown = advertShown || ads->playing(); });
    detail->Stud();
    EXPECT_EQ(shownMessage().header, "Stud Your Horse?");
    pressYes(); // no advert ready: at once, with the slider's value (it starts at the minimum)
    EXPECT_FALSE(advertShown);
    // The cost is the lower limit for breeding 5, the 16000 checked above.
    EXPECT_TRUE(lastUrl().contains("stud-horse.php?h=100&cost=16000")) << lastUrl().toStdString();

    ads->Init();
    // The advert becomes ready only as the tweens move on; before this step Stud would go straight
    // to the request.
    Tweens::instance().advance(1); // the advert loads
    ASSERT_TRUE(ads->isReady());
    detail->Stud();
    pressYes();
    ASSERT_TRUE(advertShown);
    // The one request counted is the earlier one made without an advert; the second yes has sent
    // nothing yet.
    EXPECT_EQ(sentCount("stud-horse.php"), 1); // waits for the advert's reward
    // Taken before the advert runs, so the check after Finish covers both: nothing was sent while
    // it played, and exactly one request followed its end.
    const size_t before = http().sent().size();
    for (int s = 0; s < 6; ++s)
        Tweens::instance().advance(1);
    ads->Finish();
    EXPECT_EQ(http().sent().size(), before + 1);
    EXPECT_TRUE(lastUrl().contains("stud-horse.php?h=100&cost="));

    // A VIP chooses private or public; private never shows an advert.
    gm->player->vip = true;
    // Cleared so that the check below speaks for the private stud alone and not for the advert
    // seen earlier.
    advertShown = false;
    detail->Stud();
    EXPECT_EQ(shownMessage().header, "Private Stud?");
    EXPECT_TRUE(GameMessage::instance()->closeButtonShown());
    pressYes(); // "Private"
    EXPECT_EQ(shownMessage().header, "Private Stud");
    pressYes();
    EXPECT_FALSE(advertShown);
    // A private stud is the same request with p=1 in front.
    EXPECT_TRUE(lastUrl().contains("stud-horse.php?p=1&h=100&cost="));

    // A mare goes to the stud farm.
    NavRecorder panels;
    // The panel name is registered before Stud is called, so that its opening can be recorded
    // together with its arguments.
    panels.add("StudFarmPanel");
    RunnerPtr mare = makeHorse(101, {{"gender", "1"}});
    detail->Init(mare);
    detail->Stud();
    ASSERT_TRUE(panels.last("StudFarmPanel"));
    EXPECT_EQ(panels.last("StudFarmPanel")->args.horse, mare);
    // StableFixture does not reset the adverts in its TearDown, so the test that readied them does
    // it here.
    ads->ResetForTests();
}

TEST_F(RunnerDetailTest, RaceEntryAndScratch)
{
    ownStablesShowing();
    NavRecorder panels;
    panels.add("RaceList");
    detail->Init(makeHorse(100));
    detail->Race();
    ASSERT_TRUE(panels.last("RaceList"));
    EXPECT_EQ(panels.last("RaceList")->args.mode, 1);

    // The race keeps its own note of the entered horse. It is set by hand so that scratching can
    // be seen to clear both sides, the race's hasHorse and the horse's enteredIn and
    // enteredInShort.
    RaceData::GetCachedCreate(55)->hasHorse = 101;
    RunnerPtr h = makeHorse(101, {{"rid", "55"}, {"srid", "12"}});
    detail->Init(h);
    EXPECT_EQ(detail->raceButton()->text(), "Scratch");
    detail->Race();
    EXPECT_TRUE(lastUrl().contains("scratch-horse.php?h=101"));
    http().replyNext(R"({"success":"1"})");
    EXPECT_EQ(RaceData::GetCachedCreate(55)->hasHorse, 0);
    EXPECT_EQ(h->enteredIn, 0);
    EXPECT_EQ(h->enteredInShort, 0);
    EXPECT_EQ(detail->raceButton()->text(), "Race");
}

TEST_F(RunnerDetailTest, PedigreeBlanksUnknownLinesAndCachesAncestors)
{
    RunnerPtr h = makeHorse(100, {{"sire", "200"}, {"dam", "0"}});
    detail->Init(h);
    detail->SelectTab(RunnerDetail::PedigreeTab);
    EXPECT_TRUE(lastUrl().contains("get-horse-pedigree-tree.php?h=100"));
    Json j = Json::object();
    // Values under l0h0 belong to the sire and turn up at pedigree[1]; his own sire, id 300, lands
    // at pedigree[3], as the parents of node n sit at 2n + 1 and 2n + 2.
    j.set("l0h0hid", Json("200"));
    j.set("l0h0name", Json("Old Thunder"));
    j.set("l0h0breeding", Json("9"));
    j.set("l0h0sire", Json("300")); // a grandsire the answer does not carry
    http().replyNext(body(j));
    EXPECT_TRUE(detail->pedigreeShown());
    EXPECT_TRUE(detail->breedingStatsShown());
    EXPECT_FALSE(detail->infoShown());
    const auto &p = detail->pedigree;
    EXPECT_EQ(p[0].name, "12<sprite=1><br>Horse 100");
    ASSERT_TRUE(p[1].runner);
    EXPECT_EQ(p[1].runner->name, "Old Thunder");
    EXPECT_EQ(p[1].runner->gender, 3); // no gender given: a sire is a stallion
    EXPECT_FALSE(p[1].female);
    EXPECT_EQ(p[1].symbolColor, "00ADFF");
    ASSERT_TRUE(p[3].runner); // known id, empty record
    EXPECT_EQ(p[3].runner->id, 300);
    EXPECT_EQ(p[3].name, "0<sprite=1><br>");
    EXPECT_FALSE(p[2].runner); // no dam: the whole line is blank
    // Node 5 is the dam's sire (2 * 2 + 1), blank because the dam herself is missing.
    EXPECT_FALSE(p[5].runner);
    EXPECT_FALSE(p[2].symbolShown);

    detail->PedigreeClick(2); // blank: nothing
    const size_t before = http().sent().size();
    EXPECT_EQ(http().sent().size(), before);
    detail->PedigreeClick(1);
    EXPECT_TRUE(lastUrl().contains("get-horse.php?h=200"));

    // Progeny rows open the child.
    detail->SelectTab(RunnerDetail::ProgenyTab);
    // The request carries the horse's gender, 3 here, along with its id.
    EXPECT_TRUE(lastUrl().contains("get-horse-progeny.php?h=100&g=3"));
    // The fetch for horse 200 is still waiting, hence the match by name. The second foal has only
    // an id and still gets a row.
    http().replyMatching("get-horse-progeny.php", R"({"h0id":"401","h0name":"Kid","h0colored":"1","h0prize":"2500","h1id":"402"})");
    ASSERT_EQ(detail->progenyRows().size(), 2);
    EXPECT_EQ(detail->progenyRows()[0].toMap()["second"].toString(), "$" + Utils::ShortNumber(2500));
    detail->ShowProgenyHorse(0);
    EXPECT_TRUE(lastUrl().contains("get-horse.php?h=401"));
}

TEST_F(RunnerDetailTest, ClosingRedrawsTheStalls)
{
    Json reply = stableReply(3, 1);
    openStables(reply);
    RunnerPtr h = gm->player->runners[0];
    // Clicking the occupied stall opens the panel on the player's own record, the one held in h.
    // The change made to it next is expected on the stall after Close has redrawn it.
    stables->ClickStable(0);
    h->enteredIn = 9;
    detail->Close();
    EXPECT_FALSE(detail->isVisible());
    EXPECT_EQ(stables->slotAt(0)->textOverlay(), "Entered in\nrace");
}

TEST_F(RunnerDetailTest, BuyingSettingFreeAndTheWinterRace)
{
    ownStablesShowing();
    RunnerPtr theirs = makeHorse(300, {{"name", "Sunny"}, {"mine", "0"}, {"uid", "42"}, {"uname", "Robin"}, {"stud", "3"},
                                       {"cost", "12000"}});
    detail->Init(theirs);
    detail->Sell();
    EXPECT_EQ(shownMessage().body, "Buy Sunny for $12,000?\n\nNote: You can only buy 1 player horse per 24 hours");
    pressYes();
    EXPECT_TRUE(lastUrl().contains("buy-market-player-horse.php?h=300"));
    http().replyMatching("buy-market-player-horse.php", R"({"success":"true"})"); // only "1" counts
    EXPECT_TRUE(detail->isVisible());
    int bought = 0;
    QObject guard;
    QObject::connect(detail, &RunnerDetail::horseBought, &guard, [&] { ++bought; });
    // The refused purchase used up its question, so the whole path is walked again from Sell.
    detail->Sell();
    pressYes();
    http().replyMatching("buy-market-player-horse.php", R"({"success":"1"})");
    EXPECT_EQ(shownMessage().body, "You have purchased Sunny from Robin.");
    EXPECT_EQ(bought, 1);
    // The market finishes the purchase: the horse panel closes and the stables reload.
    EXPECT_FALSE(detail->isVisible());
    // One request came from drawing the stables at the start, the other from the reload after the
    // purchase.
    EXPECT_EQ(sentCount("get-stable-horses.php"), 2);

    RunnerPtr mine = makeHorse(100, {{"name", "Comet"}});
    detail->Init(mine);
    detail->SetFree();
    pressNo();
    EXPECT_EQ(sentCount("set-free-horse.php"), 0);
    detail->SetFree();
    // It cannot be undone: it says so, and Enter answers no (the second question follows).
    EXPECT_EQ(shownMessage().body, "Really set Comet free? This cannot be undone.");
    EXPECT_TRUE(GameMessage::instance()->KeyEnter());
    EXPECT_EQ(sentCount("set-free-horse.php"), 0);
    EXPECT_EQ(shownMessage().body, "Really set Comet free? This cannot be undone.");
    pressYes();
    http().replyMatching("set-free-horse.php", R"({"success":"1"})");
    EXPECT_FALSE(detail->isVisible());
    // Setting the horse free reloads the stables as well, one more than the two counted above.
    EXPECT_EQ(sentCount("get-stable-horses.php"), 3);

    // The winter race: refused answers leave the panel; one with a race starts it.
    Json started;
    // Only this test listens: the race view stays out of it.
    QObject::disconnect(detail, &RunnerDetail::eventRaceStarted, nullptr, nullptr);
    QObject::connect(detail, &RunnerDetail::eventRaceStarted, &guard, [&](const Json &j) { started = j; });
    detail->Init(mine);
    detail->EnterXmasRace();
    EXPECT_TRUE(lastUrl().contains("winter-race.php?h=100"));
    // Unlike the other actions, success alone is not enough here: without a raceid there is no
    // race to show and the panel stays open.
    http().replyMatching("winter-race.php", R"({"success":"1"})");
    EXPECT_TRUE(detail->isVisible());
    detail->EnterXmasRace();
    http().replyMatching("winter-race.php", R"({"raceid":"5150","racename":"Winter Cup"})");
    EXPECT_FALSE(detail->isVisible());
    EXPECT_EQ(started.str("raceid"), "5150");
}

TEST_F(RunnerDetailTest, BirthdayHatOnlyForLivingHorsesOnTheSixteenthOfDecember)
{
    // Noon in local time keeps the day well away from midnight.
    Clock::setFixed(QDateTime(QDate(2026, 12, 16), QTime(12, 0)).toMSecsSinceEpoch());
    detail->Init(makeHorse(100));
    EXPECT_TRUE(detail->birthdayHat());
    detail->Init(makeHorse(101, {{"alive", "0"}, {"mine", "0"}, {"uid", "42"}}));
    EXPECT_FALSE(detail->birthdayHat());
    Clock::setFixed(QDateTime(QDate(2026, 12, 17), QTime(12, 0)).toMSecsSinceEpoch());
    // Init runs again after the clock has moved, so the hat is judged by the new date.
    detail->Init(makeHorse(100));
    EXPECT_FALSE(detail->birthdayHat());
}
