/*
 * Plays item handling through the real QML views while the HTTP side is scripted. Each test fills
 * the player's storage, opens a panel and sends mouse, touch or key events to the window at
 * positions looked up from the grids' cells. A gesture is checked by the URL of the request it
 * sent, then a canned reply is fed in and the resulting state is read from the panel, the horse or
 * the message on screen. The view is built in SetUp and dropped first in TearDown, and the QML
 * warnings gathered on the way must stay empty.
 */
#include "stable/StableFixture.h"

#include <memory>

#include <QDir>
#include <QPointingDevice>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include "support/QmlHost.h"
#include "items/BlacksmithPanel.h"
#include "items/DragHandler.h"
#include "items/EquipmentPanel.h"
#include "items/ItemListItem.h"
#include "model/ItemData.h"

using namespace qm;

// The horse panel's items tab and the blacksmith on screen: pictures of each state (in
// QM_SHOT_DIR or the temporary folder), and drags done with a real mouse and a real finger.
class ItemViewsTest : public StableFixture
{
protected:
    // The base fixture comes first because it provides gm. The panels are reset before the view is
    // created, so that the QML is loaded over fresh singletons and not over the state of an
    // earlier test.
    void SetUp() override
    {
        StableFixture::SetUp();
        ItemData::ResetCacheForTests();
        EquipmentPanel::ResetForTests();
        BlacksmithPanel::ResetForTests();
        // This pointer is static and outlives a test, so a drag cut short by a failed assertion
        // would otherwise still count as running here.
        DragHandler::itemBeingDragged = nullptr;
        gm->player->equips = 3;
        gm->player->cash = 48250;
        const QString failed = test::ShowQmlHost(view, warnings,
            "import QtQuick\nimport Quellmare\nRectangle { color: Theme.sky\n"
                           "StablesView {} RunnerDetailView { id: d } EquipmentPanelView { host: d.itemsPage }\n"
                           "BlacksmithPanelView {} MessageDialog {} Item {} Item {} }",
            QUrl("qrc:/ItemViewsHost.qml"));
        ASSERT_TRUE(failed.isEmpty()) << failed.toStdString();
    }
    // The view is destroyed before the panels are reset, so no QML item is left that still refers
    // to them.
    void TearDown() override
    {
        view.reset();
        EquipmentPanel::ResetForTests();
        BlacksmithPanel::ResetForTests();
        StableFixture::TearDown();
    }

    // Builds an item without storing it. Saddles and shoes are single pieces: their id goes to
    // equipItemID, they keep the given condition and their slot equals their type. Other kinds put
    // the id in stackItemID, and for them cond is ignored: condition becomes -1 and slot 0. For
    // example, item(405, Saddle, 10, 35, 2) has equipItemID 10, condition 35 and level 2.
    ItemPtr item(int itemID, int type, int64_t id, int cond = 100, int level = 1)
    {
        auto it = std::make_shared<ItemData>();
        it->itemID = itemID;
        it->itemType = type;
        // The name is worked out by the item itself, so itemID and itemType have to be set before
        // this call.
        it->itemName = it->GetItemName();
        it->itemLevel = level;
        it->condition = type == ItemData::Saddle || type == ItemData::Shoe ? cond : -1;
        (type == ItemData::Saddle || type == ItemData::Shoe ? it->equipItemID : it->stackItemID) = id;
        it->slot = type == ItemData::Saddle || type == ItemData::Shoe ? type : 0;
        if (type == ItemData::Treat)
            it->GetTreatLeftDefault();
        return it;
    }
    // The returned pointer shares the object now in the player's list, so a caller can still
    // change it, as with qty or haystackItem.
    ItemPtr stored(int itemID, int type, int64_t id, int cond = 100, int level = 1)
    {
        ItemPtr it = item(itemID, type, id, cond, level);
        gm->player->items.push_back(it);
        return it;
    }
    // Works on the shared object and hands the same pointer back, which lets calls be nested
    // around stored() or item() and a further field be set on the result.
    static ItemPtr coloured(ItemPtr saddle, int64_t c1, int64_t c2, int64_t c3)
    {
        saddle->special1 = c1;
        saddle->special2 = c2;
        saddle->special3 = c3;
        return saddle;
    }
    // A storage of every kind, and a horse in the stables wearing a saddle, a shoe and a treat.
    RunnerPtr stockedHorse()
    {
        coloured(stored(405, ItemData::Saddle, 10, 100, 2), 0x2a6fd6, 0xffffff, 0xf4d03f);
        coloured(stored(408, ItemData::Saddle, 11, 64, 3), 0xd63a2f, 0x101010, 0xffb000);
        stored(101, ItemData::Shoe, 12, 100, 1);
        stored(104, ItemData::Shoe, 13, 100, 2);
        stored(107, ItemData::Shoe, 14, 100, 4);
        stored(152, ItemData::Treat, 20)->qty = 6;
        stored(154, ItemData::Treat, 21)->qty = 2;
        stored(161, ItemData::Treat, 22);
        stored(201, ItemData::Brush, 23);
        stored(300, ItemData::License, 24);
        coloured(stored(413, ItemData::Saddle, 15, 100, 5), 0x222222, 0xffe066, 0x3fae5a)->haystackItem = true;
        stored(401, ItemData::Saddle, 16, 0); // broken: not in storage
        // The stables are opened before the horse with id 100 is looked up, since sixHorses() is
        // what puts it in the reply. The this-> is needed because the local variable hides the
        // method of the same name.
        openStables(sixHorses());
        RunnerPtr horse = this->horse(100);
        ItemPtr saddle = coloured(item(403, ItemData::Saddle, 30, 88, 2), 0x7724c5, 0xffffff, 0xffffff);
        saddle->horseID = horse->id;
        ItemPtr shoe = item(102, ItemData::Shoe, 31, 75, 3);
        shoe->horseID = horse->id;
        ItemPtr treat = item(153, ItemData::Treat, 0);
        // Replaces the default that item() filled in for a treat, so the worn treat has a known
        // amount left.
        treat->treatLeft = 7;
        horse->equipped = {saddle, shoe, treat};
        return horse;
    }
    // Takes the six-horse reply and writes known data under the prefix myh0, so the tests can
    // count on id 100 and the name Bramble Star.
    Json sixHorses()
    {
        Json j = stableReply(6, 0);
        addHorse(j, "myh0", 100, {{"name", "Bramble Star"}, {"gender", "1"}});
        return j;
    }
    static QQuickItem *findIn(QQuickItem *item, const QString &name)
    {
        return test::FindItem(item, name, true);
    }
    // The n-th cell of a grid.
    QQuickItem *cellItem(const QString &grid, int n)
    {
        // Delegates of a list redrawn a moment ago are gone only after their deferred delete.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QQuickItem *g = findIn(view->rootObject(), grid);
        if (!g)
            return nullptr;
        // A grid's children also include helpers, so only items with a width, no object name and a
        // class other than the Repeater count as cells. The index n therefore counts drawn cells
        // in child order, and an n past the end gives nullptr.
        QList<QQuickItem *> cells;
        for (QQuickItem *c : g->childItems())
            if (c->width() > 0 && c->objectName().isEmpty() && c->metaObject()->className() != QByteArray("QQuickRepeater"))
                cells << c;
        return n < cells.size() ? cells[n] : nullptr;
    }
    // Its centre in window coordinates.
    QPoint cellCentre(const QString &grid, int n)
    {
        QQuickItem *c = cellItem(grid, n);
        // A missing cell yields a null point, which is (0, 0); tests that must not press there
        // check isNull() first.
        return c ? c->mapToScene(QPointF(c->width() / 2, c->height() / 2)).toPoint() : QPoint();
    }
    QImage grab(const QString &file)
    {
        // Pending events are handled first, so the picture shows the state after the latest reply
        // or gesture.
        QCoreApplication::processEvents();
        QImage img = view->grabWindow();
        QString dir = qEnvironmentVariable("QM_SHOT_DIR");
        if (dir.isEmpty())
            dir = QDir::tempPath();
        QDir().mkpath(dir);
        img.save(QDir(dir).filePath(file));
        return img;
    }
    // A mouse drag in small steps, with a picture taken over the target before letting go.
    void mouseDrag(QPoint from, QPoint to, const QString &shotMidway = {})
    {
        QTest::mousePress(view.get(), Qt::LeftButton, {}, from);
        // The movement comes in twelve steps because a drag starts only once the pointer has moved
        // some way with the button down. Multiplying before dividing keeps rounding from adding
        // up: for a distance of 100 step 1 is at 8 and step 12 exactly at 100, while dividing
        // first would end at 96.
        for (int i = 1; i <= 12; ++i)
            QTest::mouseMove(view.get(), from + (to - from) * i / 12);
        if (!shotMidway.isEmpty())
            grab(shotMidway);
        QTest::mouseRelease(view.get(), Qt::LeftButton, {}, to);
        QCoreApplication::processEvents();
    }
    void touchDrag(QPoint from, QPoint to)
    {
        // One touch device is registered at the first drag and kept for later ones, since devices
        // stay registered for the whole process.
        static QPointingDevice *finger = QTest::createTouchDevice();
        // Each statement builds a temporary touch sequence that sends its event when it is
        // destroyed at the semicolon. Press, moves and release thus arrive as separate events, all
        // for touch point 0.
        QTest::touchEvent(view.get(), finger).press(0, from);
        for (int i = 1; i <= 12; ++i)
            QTest::touchEvent(view.get(), finger).move(0, from + (to - from) * i / 12);
        QTest::touchEvent(view.get(), finger).release(0, to);
        QCoreApplication::processEvents();
    }

    std::unique_ptr<QQuickView> view;
    QStringList warnings;
};

TEST_F(ItemViewsTest, ItemsTabDragsWithMouseAndTouch)
{
    RunnerPtr horse = stockedHorse();
    detail->Init(horse);
    detail->SelectTab(RunnerDetail::ItemTab);
    EquipmentPanel *panel = EquipmentPanel::instance();
    ASSERT_TRUE(panel->isVisible());
    grab("items-tab.png");
    ASSERT_NE(findIn(view->rootObject(), "storageGrid"), nullptr);

    // A mouse drags the blue saddle (storage cell 0) onto the horse.
    const QPoint saddleCell = cellCentre("storageGrid", 0);
    const QPoint horseCell = cellCentre("equipmentGrid", 4);
    ASSERT_FALSE(saddleCell.isNull());
    ASSERT_FALSE(horseCell.isNull());
    mouseDrag(saddleCell, horseCell, "items-tab-dragging.png");
    // The 10 is the equipItemID given to the first stored saddle and 100 is the horse's id, so the
    // URL proves which cell was picked up.
    EXPECT_TRUE(lastUrl().contains("equip-item.php?i=10&h=100")) << lastUrl().toStdString();
    EXPECT_EQ(DragHandler::itemBeingDragged, nullptr);
    // The worn saddle is checked only after this reply, which confirms the change.
    http().replyNext(R"({"success":"1","equips":"2"})");
    grab("items-tab-equipped.png");
    EXPECT_EQ(horse->GetItemOfType(ItemData::Saddle)->equipItemID, 10);

    // A finger drags the worn shoe back into storage.
    const size_t sent = http().sent().size();
    touchDrag(cellCentre("equipmentGrid", 0), cellCentre("storageGrid", 10));
    ASSERT_EQ(http().sent().size(), sent + 1);
    EXPECT_TRUE(lastUrl().contains("unequip-item.php?s=2&h=100")) << lastUrl().toStdString();
    http().replyNext(R"({"success":"1","equips":"2"})");

    // Tapping picks; the button does the rest. A dropped icon off any cell changes nothing.
    // Storage now starts with the shoe and the saddle that came off: the apples are seventh.
    QTest::mouseMove(view.get(), cellCentre("storageGrid", 6));
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, cellCentre("storageGrid", 6));
    ASSERT_TRUE(panel->currentItem);
    EXPECT_EQ(panel->currentItem->itemID, 152);
    EXPECT_EQ(panel->equipButtonText(), "GIVE TREAT");
    grab("items-tab-selected.png");
    const size_t before = http().sent().size();
    mouseDrag(cellCentre("storageGrid", 1), QPoint(20, 20));
    EXPECT_EQ(http().sent().size(), before);

    // The keyboard: a cell takes focus, Space picks its item, Enter on the button equips it.
    QQuickItem *shoeCell = cellItem("storageGrid", 3);
    ASSERT_NE(shoeCell, nullptr);
    // Focus is given directly, so the keys go to this cell without a click that would itself pick
    // the item.
    shoeCell->forceActiveFocus();
    QTest::keyClick(view.get(), Qt::Key_Space);
    ASSERT_TRUE(panel->currentItem);
    EXPECT_EQ(panel->currentItem->itemID, 101);
    grab("items-tab-keyboard.png");
    QQuickItem *button = findIn(view->rootObject(), "equipButton");
    ASSERT_NE(button, nullptr);
    button->forceActiveFocus();
    QTest::keyClick(view.get(), Qt::Key_Return);
    // The picked item has itemID 101 and was stored under id 12, and it is that id, not the item
    // number, that the request carries.
    EXPECT_TRUE(lastUrl().contains("equip-item.php?i=12&h=100")) << lastUrl().toStdString();
    http().replyNext(R"({"success":"0","equips":"2"})");

    // Someone else's horse: only its cells.
    detail->Close();
    // Horse 900 is made straight in the cache and is not in the player's stables reply, so the
    // panel treats it as a visited horse.
    RunnerPtr theirs = RunnerData::GetCachedCreate(900);
    theirs->name = "Sunny Dancer";
    theirs->equipped = {coloured(item(406, ItemData::Saddle, 40, 90, 3), 0xc52561, 0xffffff, 0x27c5c0)};
    detail->Init(theirs);
    detail->SelectTab(RunnerDetail::ItemTab);
    // A click on a worn item of a visited horse must not bring up the storage grid, which is
    // looked for just below.
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, cellCentre("equipmentGrid", 0));
    grab("items-tab-visited.png");
    EXPECT_EQ(findIn(view->rootObject(), "storageGrid"), nullptr);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

TEST_F(ItemViewsTest, BlacksmithRepairsByDragAndDestroysByBin)
{
    coloured(stored(405, ItemData::Saddle, 10, 35, 2), 0x2a6fd6, 0xffffff, 0xf4d03f);
    stored(101, ItemData::Shoe, 12, 0, 1);
    stored(106, ItemData::Shoe, 13, 72, 3);
    coloured(stored(413, ItemData::Saddle, 15, 100, 5), 0x222222, 0xffe066, 0x3fae5a)->haystackItem = true;
    stored(152, ItemData::Treat, 20)->qty = 3;
    BlacksmithPanel *smith = BlacksmithPanel::instance();
    smith->Init();
    // Init's request is answered with an empty object, so what the list shows comes from the items
    // stored above. Five were stored but three cells are expected; the haystack saddle is reached
    // through its own filter further down.
    http().replyNext("{}");
    QCoreApplication::processEvents();
    ASSERT_EQ(smith->cells()->count(), 3);
    grab("blacksmith.png");

    QQuickItem *repair = findIn(view->rootObject(), "repairArea");
    ASSERT_NE(repair, nullptr);
    const QPoint anvil = repair->mapToScene(QPointF(repair->width() / 2, repair->height() / 2)).toPoint();
    // Cell 0 holds the saddle stored first, with id 10 and condition 35, so i=10 is expected in
    // the URL.
    mouseDrag(cellCentre("blacksmithGrid", 0), anvil, "blacksmith-dragging.png");
    EXPECT_TRUE(lastUrl().contains("repair-item.php?i=10&c=&")) << lastUrl().toStdString();
    // The first request goes out with an empty c and brings back only a price. The 5200 of the
    // reply has to appear as $5,200 in the question.
    http().replyNext(R"({"quote":"5200"})");
    grab("blacksmith-quote.png");
    EXPECT_EQ(shownMessage().body, "Repair your " + smith->storage[0]->GetItemNamePlusLevel() + " for $5,200?");
    // Answering no puts the question away before the next step uses the panel again.
    pressNo();

    // The haystack list, an item picked by a tap and binned with a tap.
    smith->ClickItemFilter("HayStack");
    // The filter has just redrawn the list. cellCentre flushes deferred deletes first, so cell 0
    // is one of the new cells and not a leftover.
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, cellCentre("blacksmithGrid", 0));
    grab("blacksmith-haystack.png");
    QQuickItem *bin = findIn(view->rootObject(), "binArea");
    ASSERT_NE(bin, nullptr);
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, bin->mapToScene(QPointF(bin->width() / 2, bin->height() / 2)).toPoint());
    // Only the start of the text is compared, which leaves the item's name out of the check.
    EXPECT_TRUE(shownMessage().body.startsWith("Gain 320 Dizaza Zov by destroying"));
    pressNo();

    smith->ClickItemFilter("Treats");
    grab("blacksmith-empty.png");
    // The empty notice is expected here although three treats are in storage.
    EXPECT_TRUE(findIn(view->rootObject(), "blacksmithEmpty") != nullptr);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}
