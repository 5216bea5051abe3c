/*
 * Fills one cell from an item or a caption and decides what a drop on it does. Init and InitBlank
 * pass the item to the cell's icon and derive the cell's own marks from it. For drops, the icon
 * being dragged is found through DragHandler, and the container types of source and target select
 * the action that EquipmentPanel carries out.
 */
#include "items/ItemListItem.h"

#include "items/DragHandler.h"
#include "items/EquipmentPanel.h"
#include "items/ItemIcon.h"
#include "ui/common/SoundEffectPlayer.h"
#include "util/Utils.h"

namespace qm {

ItemListItem::ItemListItem(int index, ContainerType type, bool draggable, QObject *parent)
    : QObject(parent)
    , m_index(index)
    , m_type(type)
    , m_icon(new ItemIcon(this))
{
    m_icon->cell = this;
    // The handler is a child of the icon and goes away with it. Cells made without one keep m_drag
    // null.
    if (draggable)
        m_drag = new DragHandler(m_icon);
    m_icon->setContainerType(type);
}

void ItemListItem::Init(const ItemPtr &it, std::function<void(int)> cb)
{
    item = it;
    // Replaced on every call, so leaving out the argument removes the earlier callback.
    callback = std::move(cb);
    m_icon->setContainerType(m_type);
    m_icon->Init(it);
    m_description = it ? GetOverlayText(it->itemID) : QString();
    m_haystack = it && it->haystackItem;
    m_quantityShown = it && it->qty > 1;
    m_quantityText = m_quantityShown ? QString::number(it->qty) : QString();
    // Comes last because it emits the changed signal for all the fields set above.
    ColorBG();
}

void ItemListItem::ColorBG()
{
    m_broken = item && item->condition == 0;
    m_bg = Utils::HexToColor(ItemData::GetItemBGColor(item ? item->itemLevel : 0));
    emit changed();
}

void ItemListItem::InitBlank(const QString &containerText)
{
    m_broken = false;
    m_quantityShown = false;
    m_description = containerText;
    // The callback is kept, so a blank cell can still report a click with its index.
    item.reset();
    m_icon->Init(ItemPtr());
    m_icon->setContainerType(m_type);
    m_haystack = false;
    m_bg = Utils::HexToColor(ItemData::GetItemBGColor(0));
    emit changed();
}

void ItemListItem::ShowRepair()
{
    // Condition 0 is already marked as broken and 100 needs no repair. The percentage takes the
    // place of the stack size, so call this after Init, which would overwrite it.
    if (item && item->condition >= 1 && item->condition <= 99) {
        m_quantityShown = true;
        m_quantityText = QString::number(item->condition) + QLatin1Char('%');
        emit changed();
    }
}

void ItemListItem::ClickButton()
{
    if (callback)
        callback(m_index);
}

QString ItemListItem::GetOverlayText(int itemID)
{
    switch (itemID) {
    case 104: return QStringLiteral("Fast");
    case 105: return QStringLiteral("Good");
    case 106: return QStringLiteral("Dead");
    case 107: return QStringLiteral("Slow");
    case 108: return QStringLiteral("Heavy");
    default: return {};
    }
}

ItemListItem::DropAction ItemListItem::DropRule(int fromType, int toType)
{
    // Only moves between storage and runner count; a drop within the same area or involving
    // ItemStorage gives None.
    if (fromType == EquipmentStorage && toType == RunnerEquipment)
        return DropAction::Equip;
    if (fromType == RunnerEquipment && toType == EquipmentStorage)
        return DropAction::Unequip;
    return DropAction::None;
}

bool ItemListItem::AcceptsDrop() const
{
    const ItemIcon *icon = DragHandler::itemBeingDragged;
    // A null icon means that nothing is being dragged.
    return icon && DropRule(icon->containerType(), m_type) != DropAction::None;
}

void ItemListItem::OnDrop()
{
    ItemIcon *icon = DragHandler::itemBeingDragged;
    // Stricter than AcceptsDrop: an icon without an item passes there but does nothing here.
    if (!icon || !icon->item)
        return;
    EquipmentPanel *panel = EquipmentPanel::instance();
    switch (DropRule(icon->containerType(), m_type)) {
    case DropAction::Equip:
        panel->EquipItem(icon->item);
        SoundEffectPlayer::instance()->PlayTap();
        break;
    case DropAction::Unequip:
        panel->UnequipItem(icon->item);
        SoundEffectPlayer::instance()->PlayTap();
        break;
    case DropAction::None:
        break;
    }
}

void ItemListItem::setSelected(bool on)
{
    if (m_selected == on)
        return;
    m_selected = on;
    emit selectedChanged();
}

} // namespace qm
