/*
 * Checks how an icon turns an item into image paths, number, badge and drag state. Items are built
 * by hand and passed to Init, and the tests then read back the path strings the icon would load,
 * so no artwork is needed. The drag tests attach a handler to an icon and follow the static
 * itemBeingDragged, which is set when a drag begins and cleared when it ends.
 */
#include <gtest/gtest.h>

#include "items/DragHandler.h"
#include "items/ItemIcon.h"
#include "model/ItemData.h"

using namespace qm;

namespace {

// Fills in only id, kind and quantity and bypasses ItemData::Create, so other fields keep their
// defaults unless a test sets them.
ItemPtr makeItem(int id, int type, int qty = 1)
{
    auto it = std::make_shared<ItemData>();
    it->itemID = id;
    it->itemType = type;
    it->qty = qty;
    return it;
}

} // namespace

TEST(ItemIconTest, IconIdsFollowTheTable)
{
    // The mapping is not one to one: 300 and 301 share picture 32, and 115 and 417 share 62. Ids
    // without a picture, such as 156, 302 and 999, give 0.
    const std::pair<int, int> cases[] = {
        {101, 1},  {103, 3},  {104, 4},  {108, 4},  {109, 47}, {110, 48}, {111, 58}, {114, 61}, {115, 62},
        {116, 63}, {151, 5},  {155, 9},  {156, 0},  {158, 0},  {159, 10}, {178, 29}, {179, 44}, {180, 45},
        {181, 51}, {182, 53}, {183, 54}, {184, 56}, {185, 57}, {186, 65}, {187, 66}, {200, 30}, {201, 31},
        {202, 64}, {300, 32}, {301, 32}, {302, 0},  {303, 43}, {401, 33}, {409, 41}, {410, 0},  {411, 42},
        {412, 46}, {413, 49}, {414, 50}, {415, 52}, {416, 55}, {417, 62}, {418, 63}, {0, 0},   {999, 0},
    };
    for (const auto &[item, icon] : cases)
        EXPECT_EQ(ItemIcon::GetIconForItemID(item), icon) << "item " << item;
}

TEST(ItemIconTest, BackgroundByKindFlatOrRaised)
{
    // In the background path the first number follows the item kind and the last is 1 for flat, 0
    // for raised. An icon starts flat, setShowFlat takes effect without another Init, and the
    // choice survives the next Init, as the treat's 2/0 shows.
    ItemIcon icon;
    icon.Init(makeItem(102, ItemData::Shoe));
    EXPECT_EQ(icon.backgroundSource(), "image://art/itemBg/1/1");
    EXPECT_EQ(icon.pictureSource(), "image://art/item/2");
    icon.setShowFlat(false);
    EXPECT_EQ(icon.backgroundSource(), "image://art/itemBg/1/0");
    icon.Init(makeItem(151, ItemData::Treat));
    EXPECT_EQ(icon.backgroundSource(), "image://art/itemBg/2/0");

    // Kind 0 hides the icon.
    icon.Init(makeItem(151, 0));
    EXPECT_FALSE(icon.shown());
}

TEST(ItemIconTest, SaddleDrawnInItsOwnColoursWithItsNumber)
{
    // Each row gives the saddle's number colour and what must follow from it. The outline
    // contrasts with that colour, while text, corner and scale vary with the saddle id.
    struct Case
    {
        int id;
        int64_t number; // special2
        QString text;
        QColor outline;
        bool bottomLeft;
        double scale;
    };
    const Case cases[] = {
        {401, 0xffffff, "4", ItemIcon::darkNum, false, 1.0},  // a white number: dark outline
        {402, 0x101010, "4", ItemIcon::lightNum, false, 1.0}, // a dark number: light outline
        {411, 0xffffff, "", ItemIcon::darkNum, false, 1.0},   // the Hardcore saddle has none
        {412, 0x101010, "4", ItemIcon::lightNum, false, 0.75},
        {413, 0xffff00, "4", ItemIcon::darkNum, true, 0.75},
        {418, 0x000080, "4", ItemIcon::lightNum, true, 0.75},
    };
    for (const Case &c : cases) {
        ItemIcon icon;
        auto saddle = makeItem(c.id, ItemData::Saddle);
        saddle->special1 = 0xd63a2f;
        saddle->special2 = c.number;
        saddle->special3 = 0x00ff0a;
        icon.Init(saddle);
        const int pic = ItemIcon::GetIconForItemID(c.id);
        // The palette colours are six lower-case hex digits with leading zeros kept, so 0x00ff0a
        // becomes 00ff0a. The number's own colour, special2, is not part of the path.
        EXPECT_EQ(icon.pictureSource(), QStringLiteral("image://art/item/%1/d63a2f/00ff0a").arg(pic)) << c.id;
        EXPECT_EQ(icon.numberText(), c.text) << c.id;
        EXPECT_EQ(icon.numberColor(), QColor(QRgb(c.number))) << c.id;
        EXPECT_EQ(icon.numberOutline(), c.outline) << c.id;
        EXPECT_EQ(icon.numberBottomLeft(), c.bottomLeft) << c.id;
        EXPECT_DOUBLE_EQ(icon.numberScale(), c.scale) << c.id;
    }
    // Other kinds carry no number and no palette.
    ItemIcon shoe;
    auto s = makeItem(101, ItemData::Shoe);
    s->special1 = 0xd63a2f;
    shoe.Init(s);
    EXPECT_EQ(shoe.numberText(), "");
    EXPECT_EQ(shoe.pictureSource(), "image://art/item/1");
}

TEST(ItemIconTest, QuantityBadge)
{
    ItemIcon icon;
    auto stack = makeItem(152, ItemData::Treat, 5);
    icon.Init(stack);
    EXPECT_TRUE(icon.quantityShown());
    EXPECT_EQ(icon.quantityText(), "5");
    // The new amount is also written to the item the icon shares with its owner, as the qty check
    // below proves.
    icon.UpdateQuantity(1, true);
    EXPECT_FALSE(icon.quantityShown()); // one is never shown, even forced
    EXPECT_EQ(stack->qty, 1);
    // Zero is hidden unless forced, whereas one stays hidden either way.
    icon.UpdateQuantity(0, false);
    EXPECT_FALSE(icon.quantityShown());
    icon.UpdateQuantity(0, true);
    EXPECT_TRUE(icon.quantityShown());
    EXPECT_EQ(icon.quantityText(), "0");

    // Without an item nothing changes.
    ItemIcon bare;
    // This overload takes a picture number directly: 7 goes into the path unchanged.
    bare.Init(7, 4);
    EXPECT_FALSE(bare.quantityShown());
    EXPECT_EQ(bare.pictureSource(), "image://art/item/7");
}

TEST(ItemIconTest, BlankIconIsClearAndNeverDrags)
{
    ItemIcon icon;
    auto *drag = new DragHandler(&icon);
    icon.Init(makeItem(401, ItemData::Saddle));
    EXPECT_TRUE(icon.draggable());
    icon.Init(ItemPtr());
    EXPECT_FALSE(icon.draggable());
    EXPECT_FALSE(icon.pictureShown());
    EXPECT_EQ(icon.pictureTint().alpha(), 0);
    // A refused drag must also leave the static pointer null, or a later drop could act on an icon
    // that never started dragging.
    EXPECT_FALSE(drag->BeginDrag());
    EXPECT_EQ(DragHandler::itemBeingDragged, nullptr);

    // A blank equipment cell's icon keeps drag off whatever it shows.
    icon.overrideDrag = true;
    // The same saddle was draggable at the start of this test, so only overrideDrag can account
    // for the refusal.
    icon.Init(makeItem(401, ItemData::Saddle));
    EXPECT_FALSE(icon.draggable());
}

TEST(ItemIconTest, DragMarksTheIconUntilItEnds)
{
    ItemIcon icon;
    auto *drag = new DragHandler(&icon);
    int told = 0;
    drag->notifyDrag = [&](DragHandler *d) {
        EXPECT_EQ(d, drag);
        ++told;
    };
    icon.Init(makeItem(101, ItemData::Shoe));
    // A tap calls notifyDrag as well but marks no icon, so a listener cannot take the call alone
    // as the start of a drag.
    drag->Tap();
    EXPECT_EQ(told, 1);
    EXPECT_EQ(DragHandler::itemBeingDragged, nullptr);
    EXPECT_TRUE(drag->BeginDrag());
    EXPECT_EQ(told, 2);
    EXPECT_EQ(DragHandler::itemBeingDragged, &icon);
    drag->EndDrag();
    EXPECT_EQ(DragHandler::itemBeingDragged, nullptr);
    EXPECT_FALSE(drag->dragging());
}

TEST(ItemIconTest, EmptySlotsAreTintedOnTheSlotBackground)
{
    ItemIcon icon;
    // Slot pictures carry their tint in the path, and slot 0 and slot 1 have different ones. Both
    // use background 4 in its flat form.
    icon.ShowSlot(0);
    EXPECT_EQ(icon.pictureSource(), "image://art/slot/0/72a648");
    EXPECT_EQ(icon.backgroundSource(), "image://art/itemBg/4/1");
    icon.ShowSlot(1);
    EXPECT_EQ(icon.pictureSource(), "image://art/slot/1/ffffff");
    // A negative slot hides the picture but leaves the background path as it was, which the final
    // check relies on.
    icon.ShowSlot(-1);
    EXPECT_FALSE(icon.pictureShown());
    icon.ShowFlatBG(6); // out of range: unchanged
    EXPECT_EQ(icon.backgroundSource(), "image://art/itemBg/4/1");
}
