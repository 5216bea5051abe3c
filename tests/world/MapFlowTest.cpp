#include "support/CoreFixture.h"

#include "platform/Tweens.h"
#include "stable/RunnerDetail.h"
#include "stable/Stables.h"
#include "world/MapPanel.h"

using namespace qm;

// The map with the real stables plugged in through their own registration.
class MapFlowTest : public CoreFixture
{
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        MapPanel::ResetForTests();
        Stables::ResetForTests();
        RunnerDetail::ResetForTests();
        Stables::RegisterWithMap();
        map = MapPanel::instance();
        stables = Stables::instance();
    }
    void TearDown() override
    {
        Tweens::instance().clear();
        Stables::ResetForTests();
        RunnerDetail::ResetForTests();
        MapPanel::ResetForTests();
        CoreFixture::TearDown();
    }
    void answerStables() { ASSERT_EQ(http().replyMatching("get-stable-horses.php", R"({"stablesize":"2"})"), 1); }

    MapPanel *map = nullptr;
    Stables *stables = nullptr;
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
