/*
 * Checks the stud farm panel by working its controls, answering its requests by hand and reading
 * back what it shows. A typical test runs Init and ClickSearch, feeds a JSON answer through
 * answerSearch, taps a row with ClickItem and then accepts, which leads either to the mare picker
 * or straight to the breed question. The order matters, since the rows come from the search answer
 * and the question names the tapped stallion. The panel and the picker are singletons that outlive
 * a test, so the fixture resets both before and after.
 */
#include "stable/StableFixture.h"

#include "breeding/StudFarmPanel.h"
#include "stable/HorsePicker.h"
#include "support/NavRecorder.h"
#include "ui/common/CashDisplay.h"
#include "util/Utils.h"

using namespace qm;

class StudFarmPanelTest : public StableFixture
{
protected:
    void SetUp() override
    {
        // The base fixture goes up first and comes down last, so both panels are reset while it is
        // in place.
        StableFixture::SetUp();
        farm = StudFarmPanel::instance();
        farm->ResetForTests();
        HorseList::instance()->ResetForTests();
    }
    void TearDown() override
    {
        farm->ResetForTests();
        HorseList::instance()->ResetForTests();
        StableFixture::TearDown();
    }
    // Someone's stallion at stud, with the given fields on top.
    static void addStallion(Json &j, int i, qint64 id, Fields extra = {})
    {
        Fields f = {
            {"mine", "0"}, {"uid", "42"}, {"uname", "Robin"}, {"cost", "2500"}, {"stud", "1"}, {"dna", "0"}};
        // Runs after the defaults so that a key in extra replaces its default: a cost of 12500
        // wins over 2500 while uid stays 42.
        for (auto &[k, v] : extra)
            f[k] = v;
        // The answer is keyed by position (sth0, sth1 and so on), so i must differ between
        // stallions in one answer; id is the horse's own number.
        addHorse(j, "sth" + std::to_string(i), id, f);
    }
    // Demands that exactly one search request gets the reply. A failed ASSERT leaves just this
    // helper, not the calling test, so callers check the rows themselves.
    void answerSearch(const Json &reply)
    {
        ASSERT_EQ(1, http().replyMatching("get-stud-horses.php", body(reply)));
    }
    QStringList rowCosts()
    {
        QStringList out;
        for (int i = 0; i < farm->rowCount(); ++i)
            out << farm->rowAt(i)->cost();
        return out;
    }

    StudFarmPanel *farm = nullptr;
};

TEST_F(StudFarmPanelTest, SearchSendsTheHorseTypeValueAndTheFormsChoices)
{
    struct Case
    {
        int type, group, sort;
        bool evo;
        QString query;
    };
    // The type sent is not the drop-down index: 0 gives -1, 1 gives -2, and from 2 on it is the
    // index minus 2, so 5 gives 3 and 33 gives 31. Group and sort go out unchanged.
    const Case cases[] = {
        {0, 0, 0, false, "pr=-1&g=0&s=0&evo=0"},
        {1, 2, 1, false, "pr=-2&g=2&s=1&evo=0"},
        {2, 0, 0, false, "pr=0&g=0&s=0&evo=0"},
        {5, 4, 4, false, "pr=3&g=4&s=4&evo=0"},
        {33, 0, 2, true, "pr=31&g=0&s=2&evo=1"},
    };
    farm->Init();
    for (const Case &c : cases) {
        farm->ddHorseType = c.type, farm->ddGroup = c.group, farm->ddSort = c.sort;
        // The currency display follows the evo switch at once, before a search is sent.
        farm->setEvo(c.evo);
        EXPECT_EQ(farm->cashDisplay()->mode(), c.evo ? CashDisplay::Zelcoins : CashDisplay::Dollars);
        farm->ClickSearch();
        EXPECT_TRUE(lastUrl().contains("get-stud-horses.php?" + c.query)) << lastUrl().toStdString();
    }
    // The drop-down offers every value the mapping can send.
    EXPECT_EQ(farm->horseTypes().size(), 34);
    // The last of 34 entries has index 33, which maps to 33 - 2 = 31, so list and mapping end
    // together.
    EXPECT_EQ(StudFarmPanel::HorseTypeValue(int(farm->horseTypes().size()) - 1), 31);
}

TEST_F(StudFarmPanelTest, OwnStallionsCostNothingUpToThirtyAndFifteenPercentOfTheEvoBaseAbove)
{
    farm->Init();
    farm->ClickSearch();
    Json reply = Json::object();
    addStallion(reply, 0, 700, {{"cost", "12500"}, {"breeding", "14"}});
    // An own stallion with breeding 20 is free, although the answer quotes 9000.
    addStallion(reply, 1, 701, {{"mine", "1"}, {"uid", "500"}, {"breeding", "20"}, {"cost", "9000"}});
    // No cost is given here, so the helper's 2500 applies; the row must still show 450, which is
    // 15 percent of 3000, because breeding 31 is above thirty.
    addStallion(reply, 2, 702, {{"mine", "1"}, {"uid", "500"}, {"breeding", "31"}});
    addStallion(reply, 3, 703, {{"gender", "1"}});
    answerSearch(reply);

    ASSERT_EQ(farm->rowCount(), 4);
    EXPECT_TRUE(farm->resultsShown());
    EXPECT_FALSE(farm->searchShown());
    EXPECT_FALSE(farm->runnerDisplayShown());
    EXPECT_EQ(rowCosts(),
        QStringList({"$" + Utils::ShortNumber(12500), "$0", "$450", "$" + Utils::ShortNumber(2500)}));
    EXPECT_EQ(StudFarmPanel::StudFee(*horse(702)), 450);
    // The own stallion's record keeps its own cost (the stables show it as a sale price).
    EXPECT_EQ(horse(701)->studCost, 9000);
    // Every stallion listed is shown as one, whatever the answer said.
    EXPECT_EQ(horse(703)->gender, 3);

    // The detail text differs from the row text for a free own stallion: the row says $0, the
    // detail says Own Horse. An own stallion with a fee reads like a stranger's.
    const std::pair<int, QString> expected[]
        = {{0, "Stud Cost\n$" + Utils::ShortNumber(12500)}, {1, "Own Horse"}, {2, "Stud Cost\n$450"}};
    for (const auto &[row, text] : expected) {
        farm->ClickItem(row);
        EXPECT_EQ(farm->studCost(), text) << row;
        EXPECT_TRUE(farm->runnerDisplayShown());
    }
    farm->ClickItem(0);
    EXPECT_EQ(farm->horseName(), "Name: Horse 700");
    EXPECT_EQ(farm->ownerName(), "Owner: Robin");
    EXPECT_EQ(farm->pedRatingText(), "14");
    // The race figures are zero because the answer gave none, and the blurb depends on the id
    // alone, so it can be computed here for 700.
    EXPECT_EQ(farm->horseInfo(),
        "5 days old, Group 0\n" + StudFarmPanel::PersonalBlurb(700)
            + "\n\nRaces: 0\nWins: 0\nPlaces: 0\nShows: 0\n\nPrize Money:\n" + Utils::NiceNumber(0) + "\n");
    // Out of range taps change nothing.
    farm->ClickItem(9);
    EXPECT_EQ(farm->horseName(), "Name: Horse 700");
}

TEST_F(StudFarmPanelTest, BlurbTakesTwoDifferentAdjectivesFromTheId)
{
    EXPECT_EQ(StudFarmPanel::PersonalBlurb(27), "Stable stallion seeks Shy mare.");
    EXPECT_EQ(StudFarmPanel::PersonalBlurb(0), "Lonely stallion seeks Stable mare.");
    // Splitting leaves " mare." on the second part, so the same ending is added to the first
    // before comparing; otherwise two equal adjectives would look different. The repeated call
    // shows that the choice is not random.
    for (qint64 id = 0; id < 400; ++id) {
        const QStringList words = StudFarmPanel::PersonalBlurb(id).split(" stallion seeks ");
        ASSERT_EQ(words.size(), 2);
        EXPECT_NE(words[0] + " mare.", words[1]) << id;
        EXPECT_EQ(StudFarmPanel::PersonalBlurb(id), StudFarmPanel::PersonalBlurb(id));
    }
}

TEST_F(StudFarmPanelTest, DnaToggleListsOnlyCertifiedStallions)
{
    farm->Init();
    farm->toggleDNA = true;
    farm->ClickSearch();
    Json reply = Json::object();
    addStallion(reply, 0, 700);
    // The answer still holds three stallions, and the panel itself drops the two with dna 0. Row 0
    // is therefore horse 701, not 700, so row numbers count the filtered list.
    addStallion(reply, 1, 701, {{"dna", "1"}});
    addStallion(reply, 2, 702);
    answerSearch(reply);
    ASSERT_EQ(farm->rowCount(), 1);
    EXPECT_EQ(farm->rowAt(0)->runner()->id, 701);
    EXPECT_TRUE(farm->rowAt(0)->dna());
    farm->ClickItem(0);
    EXPECT_TRUE(farm->dnaIconShown());

    // Nothing certified: the form stays with the notice.
    farm->SearchAgain();
    farm->ClickSearch();
    Json none = Json::object();
    addStallion(none, 0, 710);
    addStallion(none, 1, 711);
    answerSearch(none);
    // An answer with stallions in it can still end with no rows after filtering; the panel then
    // stays on the form instead of showing an empty list.
    EXPECT_TRUE(farm->searchShown());
    EXPECT_FALSE(farm->resultsShown());
    EXPECT_EQ(shownMessage().body, "No matching horses found");
    EXPECT_EQ(shownMessage().header, "No Horses");
}

TEST_F(StudFarmPanelTest, FromTheMapTheMareIsPickedAfterTheStallionAndBred)
{
    NavRecorder nav;
    nav.add(QStringList {"MapPanel", "RunnerDetail", "Stables"});
    nav.shown = true; // the map is open
    farm->Init();
    // Opening the farm closes the map that was showing. No mare was passed in, hence the prompt to
    // choose the stallion first.
    EXPECT_EQ(nav.closes, 1);
    EXPECT_TRUE(farm->isVisible());
    EXPECT_EQ(farm->damText(), "Choose a stallion, then a mare");
    farm->ClickSearch();
    Json reply = Json::object();
    addStallion(reply, 0, 700, {{"name", "Thunder"}});
    answerSearch(reply);
    farm->ClickItem(0);
    EXPECT_EQ(farm->acceptText(), "Choose Mare");
    // With no mare chosen yet, accepting asks the server for mares instead of asking to breed.
    farm->ClickAccept();
    EXPECT_TRUE(lastUrl().contains("get-breedable-mares.php"));
    Json mares = Json::object();
    addHorse(mares, "myh0", 300, {{"name", "Daisy"}, {"gender", "1"}});
    addHorse(mares, "myh1", 301, {{"name", "Clover"}, {"gender", "1"}});
    ASSERT_EQ(1, http().replyMatching("get-breedable-mares.php", body(mares)));
    HorseList *picker = HorseList::instance();
    ASSERT_TRUE(picker->isVisible());
    EXPECT_EQ(picker->title(), "Breeding Mares");
    // Row 1 is Clover, id 301. Picking her closes the picker and goes straight to the question,
    // without another press on accept.
    picker->ClickItem(1);
    EXPECT_FALSE(picker->isVisible());
    EXPECT_EQ(shownMessage().body, "Breed Clover and Thunder?");
    EXPECT_EQ(shownMessage().header, "Confirm");
    pressYes();
    // The mare travels as h and the stallion as s.
    EXPECT_TRUE(lastUrl().contains("breed-horse.php?h=301&s=700"));

    // A refusal leaves everything as it was.
    Json refused = Json::object();
    refused.set("message", Json("Your mare needs a rest."));
    ASSERT_EQ(1, http().replyMatching("breed-horse.php", body(refused)));
    EXPECT_TRUE(farm->isVisible());
    // An answer without success keeps the panel, the stallion and the mare, so the next accept can
    // ask at once without the picker.
    EXPECT_TRUE(farm->runnerDisplayShown());
    EXPECT_EQ(nav.count("Stables"), 0);

    // Clears the dialog so that pressYes below answers the new question and not an earlier
    // message.
    GameMessage::ResetForTests();
    farm->ClickAccept();
    pressYes();
    Json ok = Json::object();
    ok.set("success", Json("1"));
    ok.set("foal", Json("900"));
    ASSERT_EQ(1, http().replyMatching("breed-horse.php", body(ok)));
    // Success hides the farm, opens the stables and lets go of the mare, so a later visit does not
    // start with her.
    EXPECT_FALSE(farm->isVisible());
    EXPECT_EQ(nav.count("Stables"), 1);
    EXPECT_FALSE(farm->damRunner);
}

TEST_F(StudFarmPanelTest, CloseStepsBackThroughTheStatesAndReturnsToTheMare)
{
    NavRecorder nav, home;
    nav.add(QStringList {"MapPanel", "RunnerDetail"});
    // Recorded apart from the map, so that the stables can count as hidden whatever happens to the
    // other panels.
    home.add("Stables"); // not showing
    RunnerPtr mare = RunnerData::GetCachedCreate(300);
    mare->name = "Daisy";
    // The mare arrives through the navigation arguments, which is what makes the panel return to
    // her details later.
    Navigator::instance()->open("StudFarmPanel", NavArgs::Horse(mare));
    EXPECT_EQ(farm->damText(), "Breeding Daisy");
    farm->ClickSearch();
    Json reply = Json::object();
    addStallion(reply, 0, 700, {{"name", "Thunder"}});
    answerSearch(reply);
    farm->ClickItem(0);
    EXPECT_EQ(farm->acceptText(), "Breed Daisy");
    farm->ClickAccept();
    EXPECT_EQ(shownMessage().body, "Breed Daisy and Thunder?");
    pressNo();

    // Two steps back: the first close goes from the results to the form, the second leaves the
    // farm.
    farm->Close();
    EXPECT_TRUE(farm->isVisible());
    EXPECT_TRUE(farm->searchShown());
    EXPECT_FALSE(farm->resultsShown());
    farm->Close();
    EXPECT_FALSE(farm->isVisible());
    ASSERT_TRUE(nav.last("RunnerDetail"));
    EXPECT_EQ(nav.last("RunnerDetail")->args.horse, mare);
    // The stables were not showing: the map opens.
    EXPECT_EQ(nav.count("MapPanel"), 1);
    EXPECT_FALSE(farm->damRunner);
}

TEST_F(StudFarmPanelTest, AMareFromThePickerHasNoPanelToGoBackTo)
{
    NavRecorder nav, home;
    nav.add(QStringList {"MapPanel", "RunnerDetail"});
    home.add("Stables");
    farm->Init();
    farm->ClickSearch();
    Json reply = Json::object();
    addStallion(reply, 0, 700);
    answerSearch(reply);
    farm->ClickItem(0);
    RunnerPtr mare = RunnerData::GetCachedCreate(300);
    // Calls what a pick in the list leads to, so the mare is set without having come from her
    // detail panel.
    farm->SelectedMare(mare);
    pressNo();
    // She stays chosen while the farm is open: accepting again asks at once.
    farm->ClickAccept();
    EXPECT_EQ(shownMessage().body, "Breed " + mare->name + " and Horse 700?");
    pressNo();
    farm->Close();
    farm->Close();
    // Both closes have run, and no details open because the farm was not entered from them; the
    // map opens since the stables are hidden.
    EXPECT_EQ(nav.count("RunnerDetail"), 0);
    EXPECT_EQ(nav.count("MapPanel"), 1);
}
