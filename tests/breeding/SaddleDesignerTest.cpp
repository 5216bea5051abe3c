/*
 * Follows a saddle through its designer: the item's three special values fill the swatches, and
 * each change of a swatch is written back to the item and drawn on the icon. The item is edited in
 * place, not as a copy, so the shop receives the very same object with its new colours. OK does
 * not buy anything itself; it opens the shop panel in its confirming mode and closes the designer.
 * A hook in place of the icon drawing notes the three values at each draw.
 */
#include "support/CoreFixture.h"

#include <QSignalSpy>

#include "breeding/SaddleDesigner.h"
#include "model/ItemData.h"
#include "support/NavRecorder.h"
#include "ui/widgets/RandomColorSelector.h"
#include "util/Utils.h"

using namespace qm;

class SaddleDesignerTest : public CoreFixture
{
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        designer = SaddleDesigner::instance();
        designer->ResetForTests();
        RandomColorSelector::ResetForTests();
        saddle = std::make_shared<ItemData>();
        saddle->itemID = 401;
        saddle->itemType = ItemData::Saddle;
        saddle->itemName = "Racing Saddle";
        saddle->special1 = 0xd63a2f;
        saddle->special2 = 0xffffff;
        saddle->special3 = 0xffd23f;
        // Copies the values at the moment of drawing. Keeping the pointer instead would show the
        // item's latest colours for every entry and hide a draw made too early.
        designer->drawIcon = [this](const ItemPtr &it) {
            drawn.push_back({it->special1, it->special2, it->special3});
        };
    }
    void TearDown() override
    {
        designer->ResetForTests();
        // The designer is shared and outlives this fixture, while the hook holds this; left in
        // place, a later draw would write into a destroyed vector.
        designer->drawIcon = {};
        CoreFixture::TearDown();
    }
    std::array<int64_t, 3> specials() const { return {saddle->special1, saddle->special2, saddle->special3}; }

    SaddleDesigner *designer = nullptr;
    ItemPtr saddle;
    std::vector<std::array<int64_t, 3>> drawn;
};

TEST_F(SaddleDesignerTest, OpensOnTheSaddlesColoursAndEveryChangeReachesItemAndIcon)
{
    Navigator::instance()->open("SaddleDesigner", NavArgs::Item(saddle));
    ASSERT_TRUE(designer->isVisible());
    // special1 belongs to saddleColor, special2 to saddleAltColor and special3 to numberColor,
    // each packed as 0xRRGGBB.
    EXPECT_EQ(Utils::ColorToUInt(designer->saddleColor()->color()), 0xd63a2fu);
    EXPECT_EQ(Utils::ColorToUInt(designer->saddleAltColor()->color()), 0xffffffu);
    EXPECT_EQ(Utils::ColorToUInt(designer->numberColor()->color()), 0xffd23fu);
    // Opening draws the icon exactly once.
    ASSERT_EQ(drawn.size(), 1u);

    // The picker on the number swatch: special2 is the number colour.
    designer->saddleAltColor()->ClickColor();
    RandomColorSelector::instance()->setHexCode("102030");
    RandomColorSelector::instance()->ClickOK();
    EXPECT_EQ(saddle->special2, 0x102030);
    EXPECT_EQ(drawn.back(), specials());

    // Random colours: the item and the icon both have the three new colours before any purchase.
    designer->ClickRandom();
    // The rolled colours are unknown beforehand, so the test checks that item, swatches and icon
    // agree with each other.
    const auto rolled = specials();
    EXPECT_EQ(uint32_t(rolled[0]), Utils::ColorToUInt(designer->saddleColor()->color()));
    EXPECT_EQ(uint32_t(rolled[1]), Utils::ColorToUInt(designer->saddleAltColor()->color()));
    EXPECT_EQ(uint32_t(rolled[2]), Utils::ColorToUInt(designer->numberColor()->color()));
    EXPECT_EQ(drawn.back(), rolled);
    EXPECT_EQ(designer->col3(), designer->saddleColor()->color());

    // Something that is not a saddle opens nothing.
    designer->Close();
    auto shoe = std::make_shared<ItemData>();
    shoe->itemType = ItemData::Shoe;
    Navigator::instance()->open("SaddleDesigner", NavArgs::Item(shoe));
    EXPECT_FALSE(designer->isVisible());
}

TEST_F(SaddleDesignerTest, OkHandsTheSaddleToTheShopsConfirmation)
{
    // Without a shop the player hears it is coming, and the designer still closes.
    Navigator::instance()->unregisterPanel("ShopPanel");
    QSignalSpy soon(Navigator::instance(), &Navigator::comingSoon);
    designer->Init(saddle);
    designer->ClickOK();
    EXPECT_EQ(soon.count(), 1);
    EXPECT_FALSE(designer->isVisible());

    NavRecorder shop;
    shop.add("ShopPanel");
    designer->Init(saddle);
    designer->saddleColor()->setColor(QColor(1, 2, 3));
    designer->UpdateColors();
    designer->ClickOK();
    ASSERT_EQ(shop.count("ShopPanel"), 1);
    // Compares pointers: the shop must get this saddle itself, since its colours were changed in
    // place.
    EXPECT_EQ(shop.last("ShopPanel")->args.item, saddle);
    EXPECT_EQ(shop.last("ShopPanel")->args.mode, SaddleDesigner::kConfirmSaddleMode);
    // QColor(1, 2, 3) packs to 1 * 65536 + 2 * 256 + 3, which is 0x010203.
    EXPECT_EQ(saddle->special1, 0x010203);
    EXPECT_FALSE(designer->isVisible());
}
