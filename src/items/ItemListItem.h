#pragma once

#include <functional>

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "model/ItemData.h"

namespace qm {

class DragHandler;
class ItemIcon;

// One item cell of the equipment and blacksmith panels: the item's icon on a background tinted
// by its level, an overlay text, the stack size or repair percentage, the broken and haystack
// marks. A blank cell shows a caption instead. Made by its panel on every redraw.
class ItemListItem : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the item panels")
    Q_PROPERTY(int index READ index CONSTANT)
    Q_PROPERTY(qm::ItemIcon *itemIcon READ itemIcon CONSTANT)
    Q_PROPERTY(qm::DragHandler *drag READ drag CONSTANT)
    Q_PROPERTY(int containerType READ containerType CONSTANT)
    Q_PROPERTY(bool hasItem READ hasItem NOTIFY changed)
    Q_PROPERTY(QColor iconBGColor READ iconBGColor NOTIFY changed)
    Q_PROPERTY(QString descriptionText READ descriptionText NOTIFY changed)
    Q_PROPERTY(bool quantityShown READ quantityShown NOTIFY changed)
    Q_PROPERTY(QString quantityText READ quantityText NOTIFY changed)
    Q_PROPERTY(bool broken READ broken NOTIFY changed)
    Q_PROPERTY(bool haystack READ haystack NOTIFY changed)
    Q_PROPERTY(bool selected READ selected NOTIFY selectedChanged)
    Q_PROPERTY(QString itemName READ itemName NOTIFY changed)
public:
    enum ContainerType { Unknown = 0, EquipmentStorage = 1, RunnerEquipment = 2, ItemStorage = 3 };
    Q_ENUM(ContainerType)
    // What a drop of an icon from one area on a cell of another does.
    enum class DropAction { None, Equip, Unequip };

    // A cell that can be dragged owns a DragHandler on its icon.
    ItemListItem(int index, ContainerType type, bool draggable, QObject *parent = nullptr);

    ItemPtr item;
    std::function<void(int)> callback;

    void Init(const ItemPtr &item, std::function<void(int)> callback = {});
    void InitBlank(const QString &containerText);
    // The blacksmith: a damaged item shows its condition.
    void ShowRepair();
    Q_INVOKABLE void ClickButton();
    // Run on the cell under the pointer when a drag ends over it.
    Q_INVOKABLE void OnDrop();
    // Whether the dragged icon would do anything here (the view lights the cell up).
    Q_INVOKABLE bool AcceptsDrop() const;
    static DropAction DropRule(int fromType, int toType);
    static QString GetOverlayText(int itemID);

    void setSelected(bool on);

    int index() const { return m_index; }
    ItemIcon *itemIcon() const { return m_icon; }
    DragHandler *drag() const { return m_drag; }
    int containerType() const { return m_type; }
    bool hasItem() const { return bool(item); }
    QColor iconBGColor() const { return m_bg; }
    QString descriptionText() const { return m_description; }
    bool quantityShown() const { return m_quantityShown; }
    QString quantityText() const { return m_quantityText; }
    bool broken() const { return m_broken; }
    bool haystack() const { return m_haystack; }
    bool selected() const { return m_selected; }
    QString itemName() const { return item ? item->GetItemNamePlusLevel() : QString(); }

signals:
    void changed();
    void selectedChanged();

private:
    void ColorBG();

    int m_index;
    ContainerType m_type;
    ItemIcon *m_icon;
    DragHandler *m_drag = nullptr;
    QColor m_bg {0xbb, 0xbb, 0xbb};
    QString m_description;
    bool m_quantityShown = false;
    QString m_quantityText;
    bool m_broken = false;
    bool m_haystack = false;
    bool m_selected = false;
};

} // namespace qm
