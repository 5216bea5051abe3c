/*
 * Tests the two country pickers, the country map picture and the city hall against canned server
 * replies. A panel's Init or a click sends a request, the test answers it by hand, and the panel's
 * rows, visibility and texts are then read. NavRecorder stands in for the panels that are opened
 * from here, so navigation can be counted and its arguments inspected. The panels are singletons
 * and are reset before and after each test.
 */
#include "support/CoreFixture.h"
#include "support/NavRecorder.h"

#include <QSignalSpy>

#include "core/GameSettings.h"
#include "model/PlayerData.h"
#include "model/RunnerData.h"
#include "ui/common/GameMessage.h"
#include "world/Airport.h"
#include "world/AirportNew.h"
#include "world/CityHall.h"
#include "world/CityHallRow.h"
#include "world/CountryListItem.h"
#include "world/CountryMapPicture.h"

using namespace qm;

namespace {

// A get-countries answer: name, requirement code and number of players for each country.
QByteArray countries(std::initializer_list<std::tuple<int, const char *, int, int>> list)
{
    // The count goes in first, and the fields of each country follow under a running index, so the
    // first country uses c0cid, c0cname, c0creq and c0players.
    QString body = QStringLiteral("{\"countries\":\"%1\"").arg(list.size());
    int i = 0;
    for (const auto &[id, name, code, players] : list) {
        QString who;
        // Player names are joined by an escaped newline, which the JSON parser turns into a real
        // one. Each name ends with it, and no players give an empty string.
        for (int p = 0; p < players; ++p)
            who += QStringLiteral("rider%1\\n").arg(p);
        // One arg call replaces every %1 in the pattern, so a single i++ numbers all the fields of
        // a country.
        body += QStringLiteral(",\"c%1cid\":\"%2\",\"c%1cname\":\"%3\",\"c%1creq\":\"%4\",\"c%1players\":\"%5\"")
                    .arg(i++)
                    .arg(id)
                    .arg(QString::fromLatin1(name))
                    .arg(code)
                    .arg(who);
    }
    return (body + QLatin1Char('}')).toUtf8();
}

// Rows are handed out as plain QObject pointers; the unchecked cast is right only for lists that
// hold CountryListItem objects.
QStringList names(const QList<QObject *> &rows)
{
    QStringList out;
    for (QObject *o : rows)
        out << static_cast<CountryListItem *>(o)->countryName();
    return out;
}

} // namespace

class WorldPanelsTest : public CoreFixture
{
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        GameMessage::ResetForTests();
        AirportNew::ResetForTests();
        Airport::ResetForTests();
        CityHall::ResetForTests();
        gm->Start();
        PlayerData::SetSignedIn(gm->player);
        airport = AirportNew::instance();
    }
    void TearDown() override
    {
        AirportNew::ResetForTests();
        Airport::ResetForTests();
        CityHall::ResetForTests();
        GameMessage::ResetForTests();
        CoreFixture::TearDown();
    }
    // The sample covers several cases: codes 0, 7 and 14 share the "Open" tab, 4 and 18 fall under
    // other tabs, and 6 and 22 belong to none. The check expects exactly one request to be
    // answered. A failed ASSERT leaves only this helper, so the calling test still carries on.
    void openAirport()
    {
        airport->Init();
        ASSERT_EQ(http().replyMatching(QStringLiteral("get-countries.php"),
                                       countries({{1, "Arden", 4, 2},
                                                  {2, "Brask", 0, 1},
                                                  {3, "Corvo", 14, 5},
                                                  {4, "Dunmere", 6, 9},
                                                  {5, "Elsk", 7, 3},
                                                  {6, "Fallow", 18, 0},
                                                  {7, "Gorse", 22, 4}})),
                  1);
    }
    AirportNew *airport = nullptr;
};

// A code without a tab maps to -1, so a country with such a code appears under no tab.
TEST_F(WorldPanelsTest, TabsMapRequirementCodes)
{
    EXPECT_EQ(AirportNew::TypeOf(14), 2); // "Open"
    EXPECT_EQ(AirportNew::TypeOf(6), -1);
    EXPECT_EQ(AirportNew::TypeOf(22), -1);
    EXPECT_EQ(AirportNew::TypeOf(4), 0);
    EXPECT_EQ(AirportNew::TypeOf(17), 6);
    EXPECT_EQ(AirportNew::TypeOf(21), 7);
    // Every code 0..21 but 6 has exactly one tab.
    for (int code = 0; code <= 21; ++code) {
        // Sums the matches over all tabs, so a code listed twice in one tab is caught as well as
        // one listed in two.
        int tabs = 0;
        for (const auto &t : AirportNew::Types())
            tabs += int(std::count(t.codes.begin(), t.codes.end(), code));
        EXPECT_EQ(tabs, code == 6 ? 0 : 1) << code;
    }
    // The compact dialog lists 14 under no level.
    for (const auto &codes : Airport::LevelCodes())
        EXPECT_EQ(std::count(codes.begin(), codes.end(), 14), 0);
}

TEST_F(WorldPanelsTest, OpensOnTheStoredTabWithRowsSortedByPlayers)
{
    // Must be set before the panel opens, because Init picks its first tab from it.
    gm->gameSettings->lastCountryType = 2;
    openAirport();
    ASSERT_TRUE(airport->isVisible());
    EXPECT_EQ(airport->currentType(), 2);
    EXPECT_EQ(airport->typeInfoText(), QStringLiteral("Open countries for horses of any Pedigree"));
    // The reply lists Brask, Corvo, Elsk; sorted by players, most first, they come as 5, 3, 1.
    EXPECT_EQ(names(airport->rowObjects()), (QStringList {"Corvo", "Elsk", "Brask"}));
    // The first row's details show.
    EXPECT_EQ(airport->countryName(), QStringLiteral("Corvo"));
    EXPECT_EQ(airport->playerCount(), QStringLiteral("Players (5)"));
    EXPECT_TRUE(airport->playerNames().startsWith(QStringLiteral("rider0\nrider1")));

    airport->ClickTypeToggle(QStringLiteral("Evo"));
    EXPECT_EQ(names(airport->rowObjects()), QStringList {"Fallow"});
    airport->ClickTypeToggle(QStringLiteral("Nowhere")); // not a tab: nothing changes
    EXPECT_EQ(airport->currentType(), 7);
    // No country in the sample falls under this tab, so there are no rows or details and the panel
    // shows a text for the empty list instead.
    airport->ClickTypeToggle(QStringLiteral("Intermediate"));
    EXPECT_TRUE(airport->rowObjects().isEmpty());
    EXPECT_FALSE(airport->countryShown());
    EXPECT_FALSE(airport->emptyText().isEmpty());

    // The tab is kept on the device.
    GameSettings reread;
    // A fresh settings object has only what was stored, so finding 3 here proves that the click on
    // "Intermediate" was saved and not just held in memory. The unknown tab name before it left no
    // trace.
    reread.Load();
    EXPECT_EQ(reread.lastCountryType, 3);
}

// The strip position runs from 0 at the left to 1 at the right, and an arrow shows only while
// there is something left to scroll to on its side.
TEST_F(WorldPanelsTest, TabStripArrowsAndScrollingToTheChosenTab)
{
    openAirport();
    // The view is 400 wide and the strip 1200, which leaves 800 to scroll, so two clicks reach the
    // end.
    airport->SetStripSize(400, 1200); // one click moves by 400 / 800
    EXPECT_FALSE(airport->leftArrowShown());
    EXPECT_TRUE(airport->rightArrowShown());
    airport->clickRightArrow();
    EXPECT_DOUBLE_EQ(airport->stripPosition(), 0.5);
    EXPECT_TRUE(airport->leftArrowShown());
    airport->clickRightArrow();
    EXPECT_DOUBLE_EQ(airport->stripPosition(), 1);
    EXPECT_FALSE(airport->rightArrowShown());
    airport->setStripPosition(0.995); // snaps
    EXPECT_DOUBLE_EQ(airport->stripPosition(), 1);
    airport->ClickTypeToggle(QStringLiteral("Beginner")); // types 0-3 scroll fully left past the middle
    EXPECT_DOUBLE_EQ(airport->stripPosition(), 0);
    airport->ClickTypeToggle(QStringLiteral("Pro")); // type 4 leaves it
    EXPECT_DOUBLE_EQ(airport->stripPosition(), 0);
    airport->ClickTypeToggle(QStringLiteral("Elite")); // 5-7 scroll fully right
    EXPECT_DOUBLE_EQ(airport->stripPosition(), 1);
    // A strip that fits shows no arrows at all.
    airport->SetStripSize(1200, 1000);
    EXPECT_FALSE(airport->leftArrowShown());
    EXPECT_FALSE(airport->rightArrowShown());
}

TEST_F(WorldPanelsTest, TravelRestartsTheRaceViewAndClearsTheChatOnlyOnSuccess)
{
    NavRecorder races;
    races.add(QStringLiteral("Races"));
    QSignalSpy chat(gm, &GameManager::chatCleared);
    gm->gameSettings->lastCountryType = 2;
    openAirport();
    const CountryPtr corvo = static_cast<CountryListItem *>(airport->rowObjects().front())->countryData();
    ASSERT_EQ(corvo->countryName, QStringLiteral("Corvo"));
    airport->ClickChangeCountry(corvo);
    EXPECT_TRUE(http().last().url.toString().contains(QStringLiteral("change-country.php?c=3")));
    // A reply with a message but no success must change nothing: the panel stays open, the chat is
    // kept and the race view isn't opened.
    http().replyNext(R"({"message":"Only VIP members can race in Corvo."})");
    EXPECT_TRUE(airport->isVisible());
    EXPECT_EQ(chat.count(), 0);
    EXPECT_EQ(races.count(QStringLiteral("Races")), 0);

    airport->ClickChangeCountry(corvo);
    // Success closes the panel, clears the chat once and opens the race view once. The player's
    // country id and the text about the current country both match the reply.
    http().replyNext(R"({"success":"1","cid":"3","cname":"Corvo"})");
    EXPECT_FALSE(airport->isVisible());
    EXPECT_EQ(chat.count(), 1);
    EXPECT_EQ(races.count(QStringLiteral("Races")), 1);
    EXPECT_EQ(gm->player->countryID, 3);
    EXPECT_EQ(airport->hereText(), QStringLiteral("You are racing in Corvo"));
}

TEST_F(WorldPanelsTest, CompactDialogListsALevelInServerOrder)
{
    Airport *a = Airport::instance();
    QSignalSpy chat(gm, &GameManager::chatCleared);
    a->Init();
    http().replyNext(countries({{1, "Arden", 4, 2}, {2, "Brask", 4, 7}, {3, "Corvo", 14, 5}, {4, "Evo A", 19, 1}}));
    ASSERT_TRUE(a->isVisible());
    // Server order is kept: Arden with 2 players stays ahead of Brask with 7, where the full panel
    // would sort them the other way round. Corvo's code 14 is under no level, so it is missing.
    EXPECT_EQ(a->options(), (QStringList {"Arden (2)", "Brask (7)"}));
    // Only the country with code 19 is left. The ids run parallel to the options, so position 0
    // stands for id 4.
    a->setLevel(11);
    EXPECT_EQ(a->options(), QStringList {"Evo A (1)"});
    EXPECT_EQ(a->ids(), std::vector<int> {4});
    a->setLevel(16);
    EXPECT_TRUE(a->options().isEmpty());
    // With an empty list there is no chosen id, so no travel request may go out.
    a->ClickChangeCountry(); // nothing to fly to
    EXPECT_FALSE(http().last().url.toString().contains(QStringLiteral("change-country")));
    a->setLevel(0);
    // The choice is a position in the list, not an id: position 1 at level 0 is Brask, which is
    // why the address ends in c=2.
    a->setChoice(1);
    a->ClickChangeCountry();
    EXPECT_TRUE(http().last().url.toString().contains(QStringLiteral("change-country.php?c=2")));
    // This reply names no country, and success alone is enough to close the dialog and clear the
    // chat.
    http().replyNext(R"({"success":"1"})");
    EXPECT_FALSE(a->isVisible());
    EXPECT_EQ(chat.count(), 1);
}

// The same name and palette must give an equal image each time. 1 and 5 both leave 1 when divided
// by 4, while 2 picks another palette and has to differ.
TEST_F(WorldPanelsTest, CountryMapsUseFourPalettes)
{
    const QImage a = CountryMapPicture::Draw(QStringLiteral("Arden"), 1);
    EXPECT_EQ(a.size(), QSize(CountryData::MapSize, CountryData::MapSize));
    EXPECT_EQ(a, CountryMapPicture::Draw(QStringLiteral("Arden"), 5)); // id mod 4
    EXPECT_NE(a, CountryMapPicture::Draw(QStringLiteral("Arden"), 2));
    EXPECT_EQ(qAlpha(a.pixel(100, 100)), 255);
}

TEST_F(WorldPanelsTest, PassportAddressIsEscaped)
{
    // A raw plus would be read as a space by the server and a raw ampersand would start a new
    // parameter, so both must be escaped within the value.
    EXPECT_EQ(CityHall::PassportRequest(QStringLiteral("ann+horses&co@example.com")),
              QStringLiteral("activate-passport.php?e=ann%2Bhorses%26co%40example.com"));
    CityHall *hall = CityHall::instance();
    hall->Init();
    hall->ClickCTA(CityHall::Passport);
    ASSERT_TRUE(hall->passportShown());
    hall->setEmailAddress(QStringLiteral("a b+c@x.org"));
    hall->SendPassport();
    // The fully encoded form is needed here, because the default text of a QUrl decodes some
    // escapes and would hide the space.
    EXPECT_TRUE(http().last().url.toString(QUrl::FullyEncoded).contains(QStringLiteral("e=a%20b%2Bc%40x.org")))
        << http().last().url.toString(QUrl::FullyEncoded).toStdString();
    // A refusal keeps the form open with the address still in it, so the same text can be sent
    // again; only success closes it.
    http().replyNext(R"({"message":"Please enter a valid e-mail address."})");
    EXPECT_TRUE(hall->passportShown());
    hall->SendPassport();
    http().replyNext(R"({"success":"1"})");
    EXPECT_FALSE(hall->passportShown());
}

// Follows the rename from the row to the horse picker, through the picker's callback to the
// designer, and then does the same for the row that leads to the stable painter.
TEST_F(WorldPanelsTest, CityHallRowsRenameThroughThePickerAndTheDesigner)
{
    NavRecorder panels;
    panels.add({QStringLiteral("HorseList"), QStringLiteral("HorseDesigner"), QStringLiteral("MapPanel")});
    CityHall *hall = CityHall::instance();
    hall->Init();
    ASSERT_EQ(hall->rowObjects().size(), 2);
    auto *rename = static_cast<CityHallRow *>(hall->rowObjects()[0]);
    EXPECT_EQ(rename->title(), QStringLiteral("Rename a Horse"));
    EXPECT_EQ(rename->description(), QStringLiteral("Need a horse renamed? Enquire within."));
    EXPECT_EQ(rename->iconBackground(), QColor(0xF4, 0x9B, 0x61));
    EXPECT_EQ(hall->cashDisplay()->mode(), int(CashDisplay::Tokens));

    rename->Click();
    EXPECT_EQ(hall->currentSelectionID(), CityHall::Rename);
    const NavRecorder::Call *picker = panels.last(QStringLiteral("HorseList"));
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->args.extra.value(QStringLiteral("title")).toString(), QStringLiteral("Rename which horse?"));
    auto horse = std::make_shared<RunnerData>();
    horse->id = 77;
    // The test plays the picker's part by calling the callback it was given. That call must open
    // the designer with this same horse and close the picker, while the hall stays visible behind
    // them.
    picker->args.onHorse(horse);
    const NavRecorder::Call *designer = panels.last(QStringLiteral("HorseDesigner"));
    ASSERT_NE(designer, nullptr);
    EXPECT_EQ(designer->args.horse, horse);
    EXPECT_EQ(designer->args.mode, 0);
    EXPECT_EQ(panels.closes, 1); // the picker
    EXPECT_TRUE(hall->isVisible());

    // Renovating opens the painter over the stables, and the hall makes way.
    panels.add({"Stables", "StablePainter"});
    static_cast<CityHallRow *>(hall->rowObjects()[1])->Click();
    EXPECT_EQ(panels.count(QStringLiteral("StablePainter")), 1);
    EXPECT_EQ(panels.count(QStringLiteral("Stables")), 1);
    EXPECT_FALSE(hall->isVisible());
    // Renovating hid the hall, so it is opened again before its own closing is tested.
    hall->Init();

    // Closing leads back to the map instead of leaving no panel open.
    hall->Close();
    EXPECT_FALSE(hall->isVisible());
    EXPECT_EQ(panels.count(QStringLiteral("MapPanel")), 1);
    hall->ClickPrivacyPolicy();
    // back() on an empty list is undefined, so the test stops here if no address was opened.
    ASSERT_FALSE(urls().opened.isEmpty());
    EXPECT_TRUE(urls().opened.back().endsWith(QStringLiteral("terms_privacy.php")));
}
