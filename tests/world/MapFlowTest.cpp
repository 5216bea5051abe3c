#include "support/CoreFixture.h"

#include "app/Wiring.h"
#include "platform/Tweens.h"
#include "race/Races.h"
#include "stable/RunnerDetail.h"
#include "stable/Stables.h"
#include "ui/common/Navigator.h"
#include "world/MapPanel.h"

using namespace qm;

// The map with the real stables and race view plugged in as the game starts them.
class MapFlowTest : public CoreFixture
{
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        MapPanel::ResetForTests();
        Stables::ResetForTests();
        RunnerDetail::ResetForTests();
        races = Races::instance();
        races->ResetForTests();
        Navigator::instance()->resetForTests();
        WireGame();
        map = MapPanel::instance();
        stables = Stables::instance();
    }
    void TearDown() override
    {
        Tweens::instance().clear();
        races->ResetForTests();
        Stables::ResetForTests();
        RunnerDetail::ResetForTests();
        MapPanel::ResetForTests();
        CoreFixture::TearDown();
    }
    void answerStables() { ASSERT_EQ(http().replyMatching("get-stable-horses.php", R"({"stablesize":"2"})"), 1); }

    int nextRaceRequests()
    {
        int n = 0;
        for (const auto &r : http().sent())
            n += r.url.toString().contains("get-next-race.php");
        return n;
    }

    MapPanel *map = nullptr;
    Stables *stables = nullptr;
    Races *races = nullptr;
};

TEST_F(MapFlowTest, StablesAndMapHandOverToEachOther)
{
    stables->Init();
    answerStables();
    ASSERT_TRUE(stables->isVisible());
    EXPECT_FALSE(map->isVisible());

    // The stables' map button shows the map, which closes the stables.
    stables->ClickMap();
    EXPECT_TRUE(map->isVisible());
    EXPECT_FALSE(stables->isVisible());

    // The stables building on the map is open and leads back.
    ASSERT_TRUE(MapPanel::IsPlaceOpen("Stables"));
    map->OpenPlace("Stables");
    answerStables();
    EXPECT_TRUE(stables->isVisible());
    EXPECT_FALSE(map->isVisible());

    // Closing everything (as before visiting another stable) leaves only the map.
    map->CloseAllPanels();
    EXPECT_FALSE(stables->isVisible());
    EXPECT_TRUE(map->isVisible());
}

TEST_F(MapFlowTest, StablesToMapToRacesAndBack)
{
    stables->Init();
    answerStables();
    stables->ClickMap();
    ASSERT_TRUE(map->isVisible());

    // The races sign leaves the map for the race view, which asks for the next race.
    ASSERT_TRUE(MapPanel::IsPlaceOpen("Races"));
    map->OpenPlace("Races");
    EXPECT_FALSE(map->isVisible());
    EXPECT_FALSE(stables->isVisible());
    EXPECT_EQ(nextRaceRequests(), 1);

    // Leaving the race view comes back to the map.
    races->Close();
    EXPECT_TRUE(map->isVisible());
    EXPECT_EQ(races->phase, Races::Phase::Closed);
}
