/*
 * Shows one horse's items beside the player's storage and moves saddles, shoes and treats between
 * them through server requests. Init picks the horse and draws both lists of cells; a tap or drag
 * on a cell lands in DragBegun, which sets the selection that the info area and the action button
 * work from. EquipItem and UnequipItem send a request and leave the records alone; on success the
 * Return methods change the records, redraw and then announce the horse. A redraw replaces the
 * cells instead of updating them, so markSelection has to carry the selection over to the new
 * ones.
 */
#include "items/EquipmentPanel.h"

#include <algorithm>

#include "core/GameManager.h"
#include "items/DragHandler.h"
#include "items/ItemIcon.h"
#include "items/ItemListItem.h"
#include "model/PlayerData.h"
#include "model/RecordChanges.h"
#include "protocol/ItemsScripts.h"
#include "ui/common/GameMessage.h"
#include "ui/common/Navigator.h"
#include "ui/common/SoundEffectPlayer.h"
#include "util/Utils.h"

namespace qm {

namespace items = qm::proto::items;

namespace {

// The kinds that can be worn and taken off again. A treat is used up, so it fails this test and
// has its own request and answer.
bool isEquipment(int kind)
{
    return kind == ItemData::Saddle || kind == ItemData::Shoe;
}

PlayerPtr player()
{
    return GameManager::instance()->player;
}

// Text that is not a number gives 0.
int intOf(const Json &j, std::string_view key)
{
    return j.str(key).toInt();
}

// Compares pointers, not item ids: another record with the same itemID stays. An item that is not
// in the list changes nothing.
void removeFrom(std::vector<ItemPtr> &list, const ItemPtr &item)
{
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

// The item goes to the front of storage, once.
void toFrontOfStorage(const ItemPtr &item)
{
    auto &items = player()->items;
    removeFrom(items, item);
    items.insert(items.begin(), item);
}

} // namespace

EquipmentPanel::EquipmentPanel()
    : m_itemInfo(new ItemListItem(0, ItemListItem::Unknown, false, this))
{
    hide();
    // Another answer changed the horse on show (a reload, a race): its cells follow, unless an
    // icon is in the air or the change is this panel's own.
    connect(RecordChanges::instance(), &RecordChanges::runnerChanged, this, [this](qint64 id) {
        if (isVisible() && runner && runner->id == id && !m_announcing && !DragHandler::itemBeingDragged)
            ShowEquipment();
    });
}

// The flag makes the constructor's runnerChanged handler skip this change, because the callers
// have already redrawn through ShowItems. It needs a horse in runner.
void EquipmentPanel::announce()
{
    m_announcing = true;
    runner->Changed();
    m_announcing = false;
}

void EquipmentPanel::Register(Navigator *nav)
{
    EquipmentPanel *p = instance();
    nav->registerPanel(QStringLiteral("EquipmentPanel"), p, [p](const NavArgs &a) {
        // A horse passed directly wins over an id. If the id is not in the cache either, Init is
        // not called and the panel stays as it was.
        RunnerPtr horse = a.horse;
        if (!horse && a.id > 0)
            if (const auto it = RunnerData::cached.find(a.id); it != RunnerData::cached.end())
                horse = it->second;
        if (horse)
            p->Init(horse);
    });
}

void EquipmentPanel::Init(const RunnerPtr &r)
{
    if (!r)
        return;
    runner = r;
    // The old selection must go before ShowItems, or markSelection would look for the previous
    // item among the new horse's cells.
    currentItem.reset();
    currentListItem = nullptr;
    m_filter = 0;
    m_page = 0;
    ShowItems();
    ShowItemInfo();
    show();
}

void EquipmentPanel::Close()
{
    hide();
}

void EquipmentPanel::ShowItems()
{
    ShowStorage();
    ShowEquipment();
}

void EquipmentPanel::dropCells(const QList<QObject *> &old)
{
    // Delegates may still hold the old cells until the view has caught up.
    for (QObject *o : old) {
        // deleteLater leaves the object alive for a while, so the QPointer would not clear itself
        // yet. Clearing it here lets the next markSelection pick the replacement cell.
        if (o == currentListItem)
            currentListItem = nullptr;
        o->deleteLater();
    }
}

// The panel is the parent of the new cell, and dropCells disposes of it at the next redraw. Taps
// and drag starts both arrive through notifyDrag, so either one selects the cell.
ItemListItem *EquipmentPanel::makeCell(int index, int type, bool draggable)
{
    auto *cell = new ItemListItem(index, ItemListItem::ContainerType(type), draggable, this);
    if (DragHandler *d = cell->drag())
        d->notifyDrag = [this](DragHandler *h) { DragBegun(h); };
    return cell;
}

// Rebuilds the filtered list from the player's items, then draws one page of it. Used-up stacks
// and items worn by a horse are left out. For a horse that is not the player's the list is still
// built, but no cells are made.
void EquipmentPanel::ShowStorage()
{
    storage.clear();
    if (const PlayerPtr p = player())
        for (const ItemPtr &item : p->items) {
            if (!item || item->qty == 0)
                continue;
            if (item->equipItemID > 0 && item->condition == 0)
                continue; // broken: only the blacksmith lists it
            if (item->horseID > 0)
                continue;
            if (m_filter == 0 || item->itemType == m_filter)
                storage.push_back(item);
        }
    UpdateHeader();

    const QList<QObject *> old = m_storage;
    m_storage.clear();
    m_left = m_right = false;
    m_pageText.clear();
    if (runner && runner->mine) {
        for (int i = 0; i < itemsPerPage; ++i) {
            ItemListItem *cell = makeCell(i, ItemListItem::EquipmentStorage, true);
            // With 18 cells to a page, cell 3 of page 2 shows entry 2 * 18 + 3 = 39. Positions
            // past the end become blank cells, so a page always has its full number of cells.
            const size_t pos = size_t(m_page) * size_t(itemsPerPage) + size_t(i);
            if (pos < storage.size()) {
                cell->Init(storage[pos]);
                cell->itemIcon()->setName(QStringLiteral("storage ") + QString::number(storage[pos]->itemID));
            } else {
                cell->InitBlank(QStringLiteral("Empty"));
            }
            m_storage.append(cell);
        }
        m_left = m_page > 0;
        // Pages count from 0. With 40 items and 18 to a page, page 1 has a next page because 36 <
        // 40, and page 2 has none because 54 is not.
        m_right = size_t(m_page + 1) * size_t(itemsPerPage) < storage.size();
        // Rounds up: 40 items give (40 + 17) / 18 = 3 pages, and an empty list gives 0. The page
        // text appears only from two pages on.
        const int pages = int((storage.size() + size_t(itemsPerPage) - 1) / size_t(itemsPerPage));
        if (pages > 1)
            m_pageText = QStringLiteral("%1 / %2").arg(m_page + 1).arg(pages);
    }
    // The model gets the new rows before the old cells are dropped, and markSelection runs after
    // that, once a dropped cell no longer counts as the selected one.
    m_storageModel.SetRows(m_storage);
    dropCells(old);
    markSelection();
    emit storageChanged();
}

void EquipmentPanel::ShowEquipment()
{
    const QList<QObject *> old = m_equipment;
    m_equipment.clear();
    const std::vector<ItemPtr> none;
    const std::vector<ItemPtr> &equipped = runner ? runner->equipped : none;
    for (int i = 0; i < kEquipmentCells; ++i) {
        ItemListItem *cell = makeCell(i, ItemListItem::RunnerEquipment, true);
        // A cell follows the item's position in the equipped list, not its slot. Missing entries
        // and those that are empty both give a blank cell.
        if (size_t(i) < equipped.size() && equipped[size_t(i)]) {
            const ItemPtr &item = equipped[size_t(i)];
            cell->Init(item);
            if (!isEquipment(item->itemType))
                cell->itemIcon()->DisableDrag(); // a fed treat stays where it is
            cell->itemIcon()->setName(QStringLiteral("equip") + QString::number(item->itemID));
        } else {
            cell->itemIcon()->overrideDrag = true;
            cell->InitBlank(QStringLiteral("Empty"));
        }
        m_equipment.append(cell);
    }
    m_equipmentModel.SetRows(m_equipment);
    dropCells(old);
    markSelection();
    ShowEffects();
}

void EquipmentPanel::ClickItemFilter(const QString &activeToggle)
{
    if (activeToggle.isEmpty())
        return;
    if (activeToggle == QLatin1String("Saddles"))
        m_filter = ItemData::Saddle;
    else if (activeToggle == QLatin1String("Shoes"))
        m_filter = ItemData::Shoe;
    else if (activeToggle == QLatin1String("Treats"))
        m_filter = ItemData::Treat;
    else
        m_filter = 0;
    // The newly filtered list may be shorter than the page the player was on.
    m_page = 0;
    ShowStorage();
}

void EquipmentPanel::ClickLeftArrow()
{
    // The arrow flag is the range check: ShowStorage sets it only when there is a page on that
    // side.
    if (!m_left)
        return;
    --m_page;
    ShowStorage();
}

void EquipmentPanel::ClickRightArrow()
{
    if (!m_right)
        return;
    ++m_page;
    ShowStorage();
}

void EquipmentPanel::DragBegun(DragHandler *drag)
{
    if (!drag)
        return;
    currentItem = drag->icon()->item;
    // The cell is kept as well as the item, because its container later decides between equipping
    // and unequipping.
    currentListItem = qobject_cast<ItemListItem *>(drag->icon()->cell);
    ShowItemInfo();
}

// Marks at most one cell, even if two hold the same item. After an unequip, ShowStorage runs while
// the old horse cell is still the selected one, so the item's new storage cell stays unmarked.
// ShowEquipment then drops the old cell, and this second pass selects the storage cell.
void EquipmentPanel::markSelection()
{
    for (const QList<QObject *> *list : {&m_storage, &m_equipment})
        for (QObject *o : *list) {
            auto *cell = static_cast<ItemListItem *>(o);
            const bool same = currentItem && cell->item == currentItem;
            // A redraw made new cells: the selection moves to the new cell of its item.
            if (same && !currentListItem)
                currentListItem = cell;
            cell->setSelected(same && cell == currentListItem);
        }
}

void EquipmentPanel::ShowItemInfo()
{
    if (currentItem) {
        m_itemInfo->Init(currentItem);
        m_itemInfo->itemIcon()->DisableDrag();
        m_infoShown = true;
        m_infoTitle = currentItem->GetItemNamePlusLevel();
        m_infoDescription = currentItem->GetItemInfo();
        ShowEquipButton();
    } else {
        m_infoShown = false;
        m_buttonShown = false;
        m_infoTitle.clear();
        m_infoDescription.clear();
        m_itemInfo->InitBlank(QString());
    }
    markSelection();
    emit selectionChanged();
}

// Picks the action from the kind and from where the selected cell sits: a saddle on the horse
// gives UNEQUIP, one in storage EQUIP, a treat in storage GIVE TREAT. A treat already fed gets no
// button. With no selected cell the item counts as being in storage.
void EquipmentPanel::ShowEquipButton()
{
    m_buttonShown = false;
    if (currentItem) {
        const int kind = currentItem->itemType;
        const bool fromHorse = currentListItem && currentListItem->containerType() == ItemListItem::RunnerEquipment;
        if (fromHorse && isEquipment(kind)) {
            m_buttonText = QStringLiteral("UNEQUIP");
            m_buttonShown = true;
        } else if (!fromHorse && isEquipment(kind)) {
            m_buttonText = QStringLiteral("EQUIP");
            m_buttonShown = true;
        } else if (!fromHorse && kind == ItemData::Treat) {
            m_buttonText = QStringLiteral("GIVE TREAT");
            m_buttonShown = true;
        }
    }
    // Someone else's horse: nothing of the player's can go on it, nothing comes off it.
    if (!runner || !runner->mine)
        m_buttonShown = false;
    emit selectionChanged();
}

// Hides the button until ShowItemInfo next runs, so after a move the player selects an item again
// before acting.
void EquipmentPanel::HideEquipButton()
{
    m_buttonShown = false;
    emit selectionChanged();
}

void EquipmentPanel::ClickEquipButton()
{
    if (!m_buttonShown || !currentItem)
        return;
    if (currentListItem && currentListItem->containerType() == ItemListItem::RunnerEquipment)
        UnequipItem(currentItem);
    else
        EquipItem(currentItem);
}

void EquipmentPanel::EquipItem(const ItemPtr &item)
{
    if (!item || !runner)
        return;
    currentItem = item;
    if (isEquipment(item->itemType)) {
        GameManager::instance()->RequestAPI(
            QStringLiteral("%1?i=%2&h=%3").arg(QLatin1String(items::EquipItem)).arg(item->equipItemID).arg(runner->id),
            [this, item](const Json &j) {
                currentItem = item;
                EquipEquipmentReturn(j);
            },
            {}, true);
    } else if (item->itemType == ItemData::Treat) {
        sendTreat(item, false);
    }
}

// Sent first with confirm=0. The server's answer 2 leads to a question, and a yes sends the same
// stack again with confirm=1. The callers check that runner is set.
void EquipmentPanel::sendTreat(const ItemPtr &item, bool confirm)
{
    GameManager::instance()->RequestAPI(QStringLiteral("%1?i=%2&h=%3&confirm=%4")
                                            .arg(QLatin1String(items::EquipTreat))
                                            .arg(item->stackItemID)
                                            .arg(runner->id)
                                            .arg(confirm ? 1 : 0),
                                        [this, item](const Json &j) {
                                            currentItem = item;
                                            EquipTreatReturn(j);
                                        },
                                        {}, true);
}

void EquipmentPanel::UnequipItem(const ItemPtr &item)
{
    if (!item || !runner)
        return;
    currentItem = item;
    if (!isEquipment(item->itemType))
        return;
    // The server is told the slot to empty, not the item. EquipEquipmentReturn sets that slot to
    // the item's kind.
    GameManager::instance()->RequestAPI(
        QStringLiteral("%1?s=%2&h=%3").arg(QLatin1String(items::UnequipItem)).arg(item->slot).arg(runner->id),
        [this, item](const Json &j) {
            currentItem = item;
            UnequipEquipmentReturn(j);
        },
        {}, true);
}

void EquipmentPanel::applyEquips(const Json &j)
{
    // Called after refusals too, since any answer may carry the count. Without the key the old
    // count stays.
    if (j.has("equips")) {
        if (const PlayerPtr p = player())
            p->equips = intOf(j, "equips");
        UpdateHeader();
    }
}

void EquipmentPanel::EquipEquipmentReturn(const Json &j)
{
    if (j.str("success") == QLatin1String("1") && currentItem && runner) {
        const ItemPtr item = currentItem;
        // Whatever the horse wore in that cell goes back to storage, first in line.
        if (const ItemPtr old = runner->GetItemOfType(item->itemType); old && old != item) {
            removeFrom(runner->equipped, old);
            old->horseID = 0;
            toFrontOfStorage(old);
        }
        // Taken out of both lists before it is added, so the item ends up on the horse exactly
        // once.
        removeFrom(player()->items, item);
        removeFrom(runner->equipped, item);
        runner->equipped.push_back(item);
        item->horseID = runner->id;
        item->slot = item->itemType;
        HideEquipButton();
        ShowItems();
        announce();
    }
    applyEquips(j);
}

void EquipmentPanel::UnequipEquipmentReturn(const Json &j)
{
    if (j.str("success") == QLatin1String("1") && currentItem && runner) {
        const ItemPtr item = currentItem;
        auto &eq = runner->equipped;
        auto it = std::find(eq.begin(), eq.end(), item);
        // The horse may hold a different record of the same item, so a failed pointer search is
        // followed by one on itemID.
        if (it == eq.end())
            it = std::find_if(eq.begin(), eq.end(), [&](const ItemPtr &e) { return e && e->itemID == item->itemID; });
        if (it != eq.end())
            eq.erase(it);
        toFrontOfStorage(item);
        // Must be 0 before ShowItems, because ShowStorage skips items that belong to a horse.
        item->horseID = 0;
        // The answer can bring a new id, which the next EquipItem will send.
        if (j.has("itemid"))
            item->equipItemID = j.str("itemid").toLongLong();
        HideEquipButton();
        ShowItems();
        announce();
    }
    applyEquips(j);
}

void EquipmentPanel::EquipTreatReturn(const Json &j)
{
    if (!j.has("success") || !currentItem || !runner)
        return;
    const QString success = j.str("success");
    if (success == QLatin1String("1")) {
        const ItemPtr stack = currentItem;
        stack->qty -= 1;
        // The horse has its own treat record, separate from the stack. A stack of 3 drops to 2 and
        // stays in storage while the horse's record is refilled.
        ItemPtr treat = runner->GetItemOfTypeOrCreate(ItemData::Treat);
        treat->itemID = stack->itemID;
        treat->itemName = treat->GetItemName();
        treat->treatLeft = intOf(j, "treatleft");
        treat->itemLevel = -1;
        SoundEffectPlayer::instance()->PlayEatTreat();
        // The last treat of a stack leaves storage, and with it the selection.
        if (stack->qty <= 0) {
            currentItem.reset();
            currentListItem = nullptr;
        }
        ShowItems();
        ShowItemInfo();
        // Has to follow ShowItemInfo, which shows the button again when the stack still has
        // treats.
        HideEquipButton();
        announce();
    } else if (success == QLatin1String("2")) {
        const ItemPtr stack = currentItem;
        GameMessage::AddConfirmMessage(
            QStringLiteral("Your horse already has a treat, feed it anyway?\n\nNote: Happiness will not increase."), {}, {},
            [this, stack] {
                if (runner)
                    sendTreat(stack, true);
            },
            {});
    }
}

void EquipmentPanel::ShowEffects()
{
    m_effects = runner ? runner->ShowEffects() : QString();
    emit effectsChanged();
}

void EquipmentPanel::UpdateHeader()
{
    const PlayerPtr p = player();
    // Reads for example "12 equips remaining"; empty without a player or for a horse that is not
    // the player's.
    m_header = runner && runner->mine && p ? QString::number(p->equips) + QStringLiteral(" equips remaining") : QString();
    emit headerChanged();
}

void EquipmentPanel::ResetForTests()
{
    EquipmentPanel *p = instance();
    p->hide();
    p->runner.reset();
    p->storage.clear();
    p->currentItem.reset();
    p->currentListItem = nullptr;
    p->m_filter = 0;
    p->m_page = 0;
    p->itemsPerPage = 18;
    // The models let go of their rows first, because the cells are then deleted at once and not
    // through deleteLater.
    p->m_storageModel.Clear();
    p->m_equipmentModel.Clear();
    qDeleteAll(p->m_storage);
    qDeleteAll(p->m_equipment);
    p->m_storage.clear();
    p->m_equipment.clear();
    p->m_infoShown = p->m_buttonShown = p->m_left = p->m_right = false;
    p->m_header.clear();
    p->m_effects.clear();
    emit p->storageChanged();
    emit p->selectionChanged();
}

} // namespace qm
