#pragma once

#include <functional>

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include "items/ItemIcon.h"

namespace qm {

// The drag behaviour of one item icon. The view moves the picture (mouse or touch) and tells
// this object when a drag begins and ends and when the icon is tapped; the drop target reads
// the icon being dragged from itemBeingDragged. Records never change here: the drop target
// asks its panel, and the panel redraws after the server's answer.
class DragHandler : public QObject
{
    Q_OBJECT
    // Named apart from Qt Quick's own DragHandler, which the views use to move the picture.
    QML_NAMED_ELEMENT(ItemDragHandler)
    QML_UNCREATABLE("owned by an item icon")
    Q_PROPERTY(bool dragEnabled READ dragEnabled NOTIFY dragEnabledChanged)
    Q_PROPERTY(bool dragging READ dragging NOTIFY draggingChanged)
public:
    explicit DragHandler(ItemIcon *icon);

    // The icon being dragged now, or none (one drag at a time in the whole program).
    static inline QPointer<ItemIcon> itemBeingDragged;

    std::function<void(DragHandler *)> notifyDrag;

    ItemIcon *icon() const { return m_icon; }
    bool dragEnabled() const { return m_enabled; }
    void setDragEnabled(bool on);
    bool dragging() const { return m_dragging; }

    // A tap selects the icon's item.
    Q_INVOKABLE void Tap();
    // Selects the item; true when the icon may move (the view then lifts it).
    Q_INVOKABLE bool BeginDrag();
    // After the drop target has run: the icon goes back to its cell.
    Q_INVOKABLE void EndDrag();

signals:
    void dragEnabledChanged();
    void draggingChanged();

private:
    ItemIcon *m_icon;
    bool m_enabled = true;
    bool m_dragging = false;
};

} // namespace qm
