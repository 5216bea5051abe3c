/*
 * Gives the item panel tests a signed-in player with money, fresh panels and a message dialog that
 * works without a real window. SetUp resets the shared singletons and caches before it creates the
 * player and fetches the panels. Tests then put items and horses into the player's data, drive
 * cells and dialog buttons as a user would, and read the outcome from the recorded requests and
 * the current message.
 */
#pragma once

#include "support/CoreFixture.h"

#include <map>
#include <string>

#include <QQuickItem>

#include "items/BlacksmithPanel.h"
#include "items/DragHandler.h"
#include "items/EquipmentPanel.h"
#include "items/ItemIcon.h"
#include "items/ItemListItem.h"
#include "model/ItemData.h"
#include "model/PlayerData.h"
#include "model/RunnerData.h"
#include "ui/common/GameMessage.h"

// A signed-in player on the fake server with the item panels and the dialog reset.
class ItemsFixture : public CoreFixture
{
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        qm::GameMessage::ResetForTests();
        qm::RunnerData::ResetCacheForTests();
        qm::ItemData::ResetCacheForTests();
        qm::EquipmentPanel::ResetForTests();
        qm::BlacksmithPanel::ResetForTests();
        qm::DragHandler::itemBeingDragged = nullptr;
        gm->player = std::make_shared<qm::PlayerData>();
        // The game and the signed-in state share one player object, so the values set below are
        // seen through both.
        qm::PlayerData::SetSignedIn(gm->player);
        gm->player->id = 500;
        gm->player->cash = 50000;
        gm->player->equips = 3;
        dialogView = std::make_unique<QQuickItem>();
        // The inner item has dialogView as its parent and is deleted with it, so it needs no owner
        // of its own.
        qm::GameMessage::instance()->Register(dialogView.get(), new QQuickItem(dialogView.get()), nullptr);
        panel = qm::EquipmentPanel::instance();
        smith = qm::BlacksmithPanel::instance();
    }
    void TearDown() override
    {
        qm::EquipmentPanel::ResetForTests();
        qm::BlacksmithPanel::ResetForTests();
        qm::GameMessage::ResetForTests();
        // Freed only after the dialog reset, so the registered items still exist while the dialog
        // is being reset.
        dialogView.reset();
        CoreFixture::TearDown();
    }

    // An item in the player's storage (or on a horse when hid is given).
    qm::ItemPtr addItem(int itemID, int type, int64_t eid, int cond = 100, int level = 1, int64_t hid = 0)
    {
        auto it = std::make_shared<qm::ItemData>();
        it->itemID = itemID;
        it->itemType = type;
        // Asks the item for its name, so id and kind have to be set first.
        it->itemName = it->GetItemName();
        it->itemLevel = level;
        // Treats do not wear, so cond is ignored for them and -1 is stored instead.
        it->condition = type == qm::ItemData::Treat ? -1 : cond;
        // Treats are identified by a stack id and everything else by an equipment id, so eid lands
        // in just one of the two fields.
        if (type == qm::ItemData::Treat)
            it->stackItemID = eid;
        else
            it->equipItemID = eid;
        // Saddles and shoes use their kind number as slot; other kinds get 0.
        it->slot = type == qm::ItemData::Saddle || type == qm::ItemData::Shoe ? type : 0;
        it->horseID = hid;
        gm->player->items.push_back(it);
        return it;
    }
    // Pass mine as false for a horse that belongs to another player.
    qm::RunnerPtr myHorse(qint64 id = 77, bool mine = true)
    {
        qm::RunnerPtr r = qm::RunnerData::GetCachedCreate(id);
        r->mine = mine;
        r->name = "Bramble";
        return r;
    }
    qm::ItemListItem *storageCell(int i) { return cellOf(panel->storageCells(), i); }
    qm::ItemListItem *equipmentCell(int i) { return cellOf(panel->equipmentCells(), i); }
    // Gives null when the row is not an ItemListItem, and the callers do not check for that.
    static qm::ItemListItem *cellOf(qm::RowListModel *m, int i) { return qobject_cast<qm::ItemListItem *>(m->at(i)); }
    // Drags the icon of one cell and lets go over another.
    static void dragOnto(qm::ItemListItem *from, qm::ItemListItem *to)
    {
        // A failed assertion leaves only this helper, so the calling test carries on.
        ASSERT_TRUE(from->drag());
        from->drag()->BeginDrag();
        // The drop has to come between the two drag calls, because EndDrag clears
        // DragHandler::itemBeingDragged.
        to->OnDrop();
        from->drag()->EndDrag();
    }
    QString lastUrl() { return http().sent().empty() ? QString() : http().last().url.toString(); }
    int sentCount(const QString &fragment)
    {
        // Counts requests since the start of the test whose address contains the fragment, so a
        // short fragment may match several scripts.
        int n = 0;
        for (const auto &r : http().sent())
            n += r.url.toString().contains(fragment) ? 1 : 0;
        return n;
    }
    static qm::MessageData shownMessage()
    {
        // A hidden dialog yields an empty message, so text left in currentMsg by an earlier dialog
        // cannot satisfy a check.
        return qm::GameMessage::instance()->isVisible() ? qm::GameMessage::currentMsg : qm::MessageData();
    }
    // Button 1 is also what dismisses a plain notice, so tests call this where there is no
    // question to answer.
    static void pressYes() { qm::GameMessage::instance()->Button1Click(); }
    static void pressNo() { qm::GameMessage::instance()->Button2Click(); }

    std::unique_ptr<QQuickItem> dialogView;
    // Not owned here; both pointers are fetched again in SetUp after the panels have been reset.
    qm::EquipmentPanel *panel = nullptr;
    qm::BlacksmithPanel *smith = nullptr;
};
