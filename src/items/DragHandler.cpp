/*
 * Reports taps and drag starts to the icon's panel, and keeps the program-wide dragged icon in
 * step with each handler's own dragging flag.
 */
#include "items/DragHandler.h"

#include "items/ItemIcon.h"
#include "ui/common/SoundEffectPlayer.h"

namespace qm {

DragHandler::DragHandler(ItemIcon *icon)
    : QObject(icon)
    , m_icon(icon)
{
    icon->dragHandler = this;
}

void DragHandler::setDragEnabled(bool on)
{
    if (m_enabled == on)
        return;
    m_enabled = on;
    emit dragEnabledChanged();
}

void DragHandler::Tap()
{
    if (notifyDrag)
        notifyDrag(this);
}

bool DragHandler::BeginDrag()
{
    // Runs before the enabled check, so an icon that may not move is still selected.
    if (notifyDrag)
        notifyDrag(this);
    if (!m_enabled)
        return false;
    itemBeingDragged = m_icon;
    m_dragging = true;
    SoundEffectPlayer::instance()->PlayTap();
    emit draggingChanged();
    return true;
}

void DragHandler::EndDrag()
{
    if (!m_dragging)
        return;
    // Cleared only if it is still this icon.
    if (itemBeingDragged == m_icon)
        itemBeingDragged = nullptr;
    m_dragging = false;
    emit draggingChanged();
}

} // namespace qm
