/*
 * Lists the player's damaged or haystack items in pages of cells and sends them to be repaired or
 * destroyed. Init fetches the items, and Populate rebuilds the list from the player's copy after a
 * fetch, filter, page turn or finished request. A repair first goes out with an empty quote; if
 * the reply names a price, the player confirms it and the same quote is sent back. Destroying asks
 * first and then sends. These paths share currentItem, so the callbacks carry their own item and
 * put it back before using it.
 */
#include "items/BlacksmithPanel.h"

#include <algorithm>
#include <cmath>

#include <QUrl>

#include "core/GameManager.h"
#include "items/DragHandler.h"
#include "items/ItemIcon.h"
#include "items/ItemListItem.h"
#include "model/PlayerData.h"
#include "protocol/ItemsScripts.h"
#include "ui/common/GameMessage.h"
#include "ui/common/Navigator.h"
#include "ui/common/SoundEffectPlayer.h"
#include "util/Utils.h"

namespace qm {

namespace items = qm::proto::items;

namespace {

// Can be null, so callers test the result before using it.
PlayerPtr player()
{
    return GameManager::instance()->player;
}

// A quote goes back exactly as it came, encoded so it can only ever be the one parameter.
QString encoded(const QString &quote)
{
    // For example "5&x=1" becomes "5%26x%3D1". The result is plain ASCII, so fromLatin1 loses
    // nothing.
    return QString::fromLatin1(QUrl::toPercentEncoding(quote));
}

} // namespace

BlacksmithPanel::BlacksmithPanel()
{
    hide();
}

void BlacksmithPanel::Register(Navigator *nav)
{
    BlacksmithPanel *p = instance();
    // The navigation arguments are ignored: however the panel is opened, it starts through Init.
    nav->registerPanel(QStringLiteral("BlacksmithPanel"), p, [p](const NavArgs &) { p->Init(); });
}

void BlacksmithPanel::Init()
{
    show();
    m_filter = 0;
    m_page = 0;
    MoveToTop();
    // Selection, cells and storage are emptied before the request, so no old rows stay on show
    // while the reply is awaited.
    currentItem.reset();
    clearCells();
    storage.clear();
    emit listChanged();
    GameManager::instance()->RequestAPI(QLatin1String(items::GetUserItems),
                                        [](const Json &j) { BlacksmithPanel::instance()->GotUserItems(j); }, {}, true);
}

void BlacksmithPanel::Close()
{
    Navigator::instance()->open(QStringLiteral("MapPanel"));
    hide();
}

void BlacksmithPanel::GotUserItems(const Json &j)
{
    // A reply without items leaves the player's list as it was, and Populate then shows that.
    if (j.has("items"))
        if (const PlayerPtr p = player())
            p->GetItems(j);
    Populate();
}

void BlacksmithPanel::clearCells()
{
    // The list and the model let go of the cells before these are deleted, so neither points at a
    // dying cell. deleteLater waits for the event loop, so a cell whose own drag is still being
    // handled isn't freed under it.
    const QList<QObject *> old = m_cells;
    m_cells.clear();
    m_model.Clear();
    for (QObject *o : old)
        o->deleteLater();
}

int BlacksmithPanel::ItemsPerPage(double w, double h)
{
    const int cols = int(std::floor((w - kMarginW) / kCellPitch));
    const int rows = int(std::floor((h - kMarginH) / kCellPitch));
    // Each factor is clamped by itself, because two negative ones, such as -1 and -2, would
    // multiply to a false 2. Room for 6.9 columns and 3.2 rows gives 6 * 3 = 18.
    return std::max(0, cols) * std::max(0, rows);
}

void BlacksmithPanel::SetListArea(double width, double height)
{
    if (width == m_areaW && height == m_areaH)
        return;
    m_areaW = width;
    m_areaH = height;
    // With nothing on show the new size is only stored, and the next Populate uses it.
    if (isVisible() && !m_cells.isEmpty())
        Populate();
}

// The order matters: storage gives the page count, the page decides which cells are made, and the
// selection can be marked only once they exist.
void BlacksmithPanel::Populate()
{
    setSpeech(QStringLiteral("Hay there if you want to repair or destroy an item just drag it to Repair or Destroy."));
    storage.clear();
    if (const PlayerPtr p = player())
        for (const ItemPtr &item : p->items) {
            if (!item || item->equipItemID == 0 || item->qty == 0)
                continue;
            // Filter 4 looks only at haystackItem and ignores the condition. The others want a
            // condition other than 100, and 0 takes any type, so a haystack item at condition 80
            // shows under both 0 and 4.
            const bool keep = m_filter == 4 ? item->haystackItem
                                            : item->condition != 100 && (m_filter == 0 || item->itemType == m_filter);
            if (keep)
                storage.push_back(item);
        }
    clearCells();
    // Too small an area still shows one cell, so the list never pages forever.
    if (m_areaW > 0 && m_areaH > 0)
        itemsPerPage = std::max(1, ItemsPerPage(m_areaW, m_areaH));
    // A page emptied by a repair or a destroy falls back to the last page with items.
    const int pages = int((storage.size() + size_t(itemsPerPage) - 1) / size_t(itemsPerPage));
    // With 18 a page, 19 items make (19 + 17) / 18 = 2 pages, so page 2 becomes page 1. No items
    // make 0 pages; the inner max then keeps the upper bound at 0, as clamp needs it no lower than
    // the lower one.
    m_page = std::clamp(m_page, 0, std::max(0, pages - 1));
    for (int i = 0; i < itemsPerPage; ++i) {
        // On page 1 with 18 a page, cell 2 takes storage[20].
        const size_t pos = size_t(m_page) * size_t(itemsPerPage) + size_t(i);
        if (pos >= storage.size())
            break;
        auto *cell = new ItemListItem(i, ItemListItem::EquipmentStorage, true, this);
        // Starting a drag is also what selects an item for the Repair and Bin buttons.
        cell->drag()->notifyDrag = [this](DragHandler *d) { DragBegun(d); };
        cell->Init(storage[pos]);
        cell->ShowRepair();
        cell->itemIcon()->setName(QStringLiteral("storage ") + QString::number(storage[pos]->itemID));
        m_cells.append(cell);
    }
    m_model.SetRows(m_cells);
    m_left = m_page > 0;
    // With 40 items and 18 a page, page 1 gives 36 < 40, so there is more to the right; page 2
    // gives 54 and the arrow goes off.
    m_right = size_t(m_page + 1) * size_t(itemsPerPage) < storage.size();
    // An item that has left the list, through a repair or a change of filter or page size, must
    // not stay selected, or the buttons would act on something that isn't listed.
    if (currentItem && std::find(storage.begin(), storage.end(), currentItem) == storage.end())
        currentItem.reset();
    markSelection();
    m_cash.setMode(CashDisplay::Dollars);
    m_cash.UpdateValue();
    emit listChanged();
    emit speechChanged();
}

QString BlacksmithPanel::emptyText() const
{
    if (!storage.empty())
        return {};
    return m_filter == 4 ? QStringLiteral("No haystack items here.") : QStringLiteral("Nothing needs mending.");
}

void BlacksmithPanel::ClickItemFilter(const QString &activeToggle)
{
    if (activeToggle.isEmpty())
        return;
    static const std::pair<const char *, int> names[] = {{"Saddles", 1}, {"Shoes", 2}, {"Treats", 3}, {"HayStack", 4}};
    // A name not in the table leaves 0, which lists damaged items of every type.
    m_filter = 0;
    for (const auto &[name, f] : names)
        if (activeToggle == QLatin1String(name))
            m_filter = f;
    // The old page number belonged to another filter's list.
    m_page = 0;
    Populate();
}

void BlacksmithPanel::ClickLeftArrow()
{
    // The flag dates from the last Populate and keeps m_page from dropping below 0.
    if (!m_left)
        return;
    --m_page;
    Populate();
}

void BlacksmithPanel::ClickRightArrow()
{
    if (!m_right)
        return;
    ++m_page;
    Populate();
}

void BlacksmithPanel::setSpeech(const QString &s)
{
    m_speech = s;
    emit speechChanged();
}

void BlacksmithPanel::markSelection()
{
    for (QObject *o : m_cells) {
        // The cast holds because Populate is the one place that adds to m_cells, and it adds
        // ItemListItem objects.
        auto *cell = static_cast<ItemListItem *>(o);
        cell->setSelected(currentItem && cell->item == currentItem);
    }
}

void BlacksmithPanel::DragBegun(DragHandler *drag)
{
    if (!drag || !drag->icon()->item)
        return;
    currentItem = drag->icon()->item;
    const QString n = currentItem->GetItemNamePlusLevel();
    // Tested first, so a haystack item gets the hay offer even when its condition is 0.
    if (currentItem->haystackItem)
        setSpeech(QStringLiteral("I can convert that ") + n + QStringLiteral(" into ") +
                  QString::number(currentItem->GetHayValue()) + QStringLiteral(" Dizaza Zov if I destroy it."));
    else if (currentItem->condition <= 0)
        setSpeech(QStringLiteral("Looks like you've got a broken ") + n + QStringLiteral(" there"));
    else
        setSpeech(QStringLiteral("Want me to repair your damaged ") + n + QStringLiteral("?"));
    markSelection();
}

// ---- repair --------------------------------------------------------------------------------

void BlacksmithPanel::RepairItem(ItemIcon *icon, bool clearQuote)
{
    // A new repair must not carry a price quoted for another item. The confirm callback passes
    // false, because there the quote is the price just agreed.
    if (clearQuote)
        currentQuote.clear();
    // A null icon keeps currentItem, which the confirm callback has set just before.
    if (icon)
        currentItem = icon->item;
    sendRepair();
}

void BlacksmithPanel::sendRepair()
{
    if (!currentItem)
        return;
    // Another item may be picked up before the reply comes, so the callback restores this one for
    // RepairReturn.
    const ItemPtr item = currentItem;
    // The quote is filled in last: an escape in it such as "%20" would look like a place marker to
    // any arg call that followed.
    GameManager::instance()->RequestAPI(
        QStringLiteral("%1?i=%2&c=%3").arg(QLatin1String(items::RepairItem)).arg(item->equipItemID).arg(encoded(currentQuote)),
        [this, item](const Json &j) {
            currentItem = item;
            RepairReturn(j);
        },
        {}, true);
}

void BlacksmithPanel::RepairReturn(const Json &j)
{
    if (!currentItem)
        return;
    if (j.str("success") == QLatin1String("1")) {
        // The local copy is updated without another fetch, and Populate then drops the item from
        // the damaged lists because its condition is 100.
        currentItem->condition = 100;
        SoundEffectPlayer::instance()->PlayAnvil();
        Populate();
    } else if (j.has("quote")) {
        // The text itself is kept for sending back. The number is used only in the question, and
        // toLongLong gives 0 for text it can't read.
        currentQuote = j.str("quote");
        const ItemPtr item = currentItem;
        GameMessage::AddConfirmMessage(QStringLiteral("Repair your ") + item->GetItemNamePlusLevel() + QStringLiteral(" for ") +
                                           Utils::FormatAsDollars(currentQuote.toLongLong()) + QStringLiteral("?"),
                                       QStringLiteral("Repair"), {},
                                       [this, item] {
                                           currentItem = item;
                                           RepairItem(nullptr, false);
                                       },
                                       {});
    }
}

void BlacksmithPanel::RepairAllItems(bool clearQuote)
{
    if (clearQuote)
        currentQuote.clear();
    // Both values go into a single arg call, which replaces the markers in one pass, so percent
    // escapes in the quote are left alone.
    GameManager::instance()->RequestAPI(
        QStringLiteral("%1?c=%2").arg(QLatin1String(items::RepairItems), encoded(currentQuote)),
        [this](const Json &j) { RepairAllReturn(j); }, {}, true);
}

void BlacksmithPanel::RepairAllReturn(const Json &j)
{
    if (j.str("success") == QLatin1String("1")) {
        SoundEffectPlayer::instance()->PlayAnvil();
        // The reply doesn't say here which items changed, so the list is fetched again. Unlike a
        // single repair, this also returns to the first page with no filter.
        Init();
    } else if (j.has("quote")) {
        currentQuote = j.str("quote");
        GameMessage::AddConfirmMessage(QStringLiteral("Repair all your broken items for ") +
                                           Utils::FormatAsDollars(currentQuote.toLongLong()) + QStringLiteral("?"),
                                       QStringLiteral("Repair All"), {}, [this] { RepairAllItems(false); }, {});
    }
}

// ---- destroy -------------------------------------------------------------------------------

void BlacksmithPanel::DestroyItem(ItemIcon *icon, bool clearQuote)
{
    if (clearQuote)
        currentQuote.clear();
    if (icon)
        currentItem = icon->item;
    askDestroy();
}

void BlacksmithPanel::askDestroy()
{
    if (!currentItem)
        return;
    // The callbacks hold this item, so the answer applies to the one named in the question even if
    // the selection changes while it is open.
    const ItemPtr item = currentItem;
    const QString n = item->GetItemNamePlusLevel();
    if (item->haystackItem)
        GameMessage::AddConfirmMessage(QStringLiteral("Gain ") + QString::number(item->GetHayValue()) +
                                           QStringLiteral(" Dizaza Zov by destroying ") + n + QStringLiteral(" forever?"),
                                       QStringLiteral("Destroy"), {}, [this, item] { sendDestroy(item, true); }, {});
    else
        GameMessage::AddConfirmMessage(QStringLiteral("Really DESTROY your ") + n + QStringLiteral(" forever?"),
                                       QStringLiteral("Destroy"), {}, [this, item] { sendDestroy(item, false); }, {});
}

void BlacksmithPanel::sendDestroy(const ItemPtr &item, bool forHay)
{
    // For equipItemID 42 the haystack form ends in "?confirm=1&i=42" and the plain one in "?i=42".
    // Both are sent after the player has agreed.
    const QString script = forHay ? QStringLiteral("%1?confirm=1&i=%2") : QStringLiteral("%1?i=%2");
    GameManager::instance()->RequestAPI(script.arg(QLatin1String(items::DestroyItem)).arg(item->equipItemID),
                                        [this, item](const Json &j) {
                                            currentItem = item;
                                            DestroyReturn(j);
                                        },
                                        {}, true);
}

void BlacksmithPanel::DestroyReturn(const Json &j)
{
    // Any other answer leaves the item in the player's list and the panel as it is.
    if (j.str("success") != QLatin1String("1") || !currentItem)
        return;
    if (const PlayerPtr p = player())
        p->items.erase(std::remove(p->items.begin(), p->items.end(), currentItem), p->items.end());
    // Must follow the erase, which finds the item by comparing with currentItem.
    currentItem.reset();
    SoundEffectPlayer::instance()->PlayTrash();
    Populate();
}

// ---- drop targets and buttons --------------------------------------------------------------

void BlacksmithPanel::DropOnRepair()
{
    // Null when nothing is being dragged, in which case the drop is ignored.
    ItemIcon *icon = DragHandler::itemBeingDragged;
    if (icon && icon->item)
        RepairItem(icon, true);
}

void BlacksmithPanel::DropOnBin()
{
    ItemIcon *icon = DragHandler::itemBeingDragged;
    if (icon && icon->item)
        DestroyItem(icon, true);
}

void BlacksmithPanel::ClickRepair()
{
    if (!currentItem)
        return;
    // Same fresh start as a drop on the repair target, but for the item selected by the last drag.
    currentQuote.clear();
    sendRepair();
}

void BlacksmithPanel::ClickBin()
{
    if (!currentItem)
        return;
    currentQuote.clear();
    askDestroy();
}

void BlacksmithPanel::ClickRepairAll()
{
    // Starts with an empty quote, so a price in the reply is put to the player before
    // RepairAllItems(false) sends it back.
    RepairAllItems(true);
}

void BlacksmithPanel::ResetForTests()
{
    BlacksmithPanel *p = instance();
    p->hide();
    p->currentItem.reset();
    p->currentQuote.clear();
    p->storage.clear();
    // Populate works out a new value only when both sides of the list area are above zero, so
    // after this reset 18 holds until SetListArea is called.
    p->itemsPerPage = 18;
    p->m_filter = 0;
    p->m_page = 0;
    p->m_areaW = p->m_areaH = 0;
    p->m_left = p->m_right = false;
    p->m_speech.clear();
    p->m_model.Clear();
    // Deletes at once instead of through deleteLater, so no cell waits for an event loop between
    // tests. The model is cleared first because it lists the same cells.
    qDeleteAll(p->m_cells);
    p->m_cells.clear();
    emit p->listChanged();
    emit p->speechChanged();
}

} // namespace qm
