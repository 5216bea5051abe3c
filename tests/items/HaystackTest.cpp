/*
 * Runs one haystack search from opening to closing on hand-advanced tween time. The fixture resets
 * the shared tweens, item cache and panel before the test, so no animation or item is carried
 * over. The panel moves from Waiting through Animating to Finished; a tap starts the search, does
 * nothing during the animation and closes the panel at the end.
 */
#include "support/CoreFixture.h"

#include "items/Haystack.h"
#include "model/ItemData.h"
#include "platform/Tweens.h"

using namespace qm;

namespace {
class HaystackTest : public CoreFixture
{
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        Tweens::instance().clear();
        ItemData::ResetCacheForTests();
        Haystack::instance()->ResetForTests();
    }
    void TearDown() override
    {
        Haystack::instance()->ResetForTests();
        Tweens::instance().clear();
        CoreFixture::TearDown();
    }
};
} // namespace

TEST_F(HaystackTest, WaitsShakesFadesRevealsAndClosesOnTheNextTap)
{
    ItemPtr shoe = ItemData::Create("itm0", Json::parse(R"({"itm0eid":"77","itm0id":"105","itm0type":"2","itm0level":"3"})"), true);
    ASSERT_TRUE(shoe);
    Haystack *h = Haystack::instance();
    // Opened by name with the item's ids, as the team panel does.
    NavArgs a;
    // This id equals the shoe's itm0eid, and the check after opening compares pointers, so the
    // panel has to find this very object.
    a.extra.insert("equip", 77);
    ASSERT_TRUE(Navigator::instance()->open("Haystack", a));
    ASSERT_EQ(h->itemData, shoe);
    EXPECT_TRUE(h->isVisible());
    EXPECT_EQ(h->state(), Haystack::Waiting);
    EXPECT_EQ(h->titleText(), "TAP THE HAYSTACK TO SEARCH");
    EXPECT_FALSE(h->itemShown());
    EXPECT_TRUE(Tweens::instance().isRunning(Haystack::kPulseKey));
    // The step is about 0.796 seconds, which gives an expected glow of about 0.841 + 0.2 = 1.041.
    Tweens::instance().advance(50 * 0.05 / 3.14); // v = 0.05: sin(1) + 0.2
    EXPECT_NEAR(h->glowAlpha(), std::sin(1.0) + 0.2, 0.02);

    h->Tap();
    EXPECT_EQ(h->state(), Haystack::Animating);
    // Still inside the shake; the later step of 0.61 brings the total to 1.21, just past its end.
    Tweens::instance().advance(0.6);
    EXPECT_GT(h->haystackScale(), 1.0);
    EXPECT_NEAR(h->frontTint(), 0.5, 0.02);
    EXPECT_NEAR(h->glowAlpha(), 0.25, 0.02);
    h->Tap(); // ignored while animating
    EXPECT_TRUE(h->isVisible());

    Tweens::instance().advance(0.61); // the shake ends: the fade starts
    EXPECT_TRUE(h->itemShown());
    EXPECT_EQ(h->titleText(), "YOU HAVE FOUND");
    EXPECT_EQ(h->itemTitle(), shoe->GetItemNamePlusLevel());
    EXPECT_EQ(h->itemGlowColor().name(), "#7724c5");
    EXPECT_DOUBLE_EQ(h->haystackOffset(), 0);
    EXPECT_EQ(h->textAlpha(), 0);
    Tweens::instance().advance(0.5);
    EXPECT_NEAR(h->haystackAlpha(), 0, 0.01);
    EXPECT_EQ(h->state(), Haystack::Animating);
    // The haystack is already gone after the first half second, but the state stays Animating
    // until the text has faded in too.
    Tweens::instance().advance(0.5);
    Tweens::instance().advance(0.51);
    EXPECT_EQ(h->state(), Haystack::Finished);
    EXPECT_NEAR(h->textAlpha(), 1, 0.01);

    h->Tap();
    EXPECT_FALSE(h->isVisible());
    // A new search starts over.
    h->Init(shoe);
    EXPECT_EQ(h->state(), Haystack::Waiting);
    EXPECT_DOUBLE_EQ(h->haystackAlpha(), 1);
}
