#pragma once

#include <functional>

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "model/ItemData.h"

namespace qm {

class DragHandler;

// One item drawn as a square icon: a background by kind, a picture by item id, a quantity
// badge and, on saddles, the saddle in the item's own colours with its number. The QML
// component ItemIcon.qml draws whatever these properties say; the drag rules read
// containerType, and a cell that can be dragged owns a DragHandler.
class ItemIcon : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ItemIconModel)
    QML_UNCREATABLE("made by the item panels")
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(int itemIconID READ itemIconID NOTIFY changed)
    Q_PROPERTY(QString pictureSource READ pictureSource NOTIFY changed)
    Q_PROPERTY(bool pictureShown READ pictureShown NOTIFY changed)
    Q_PROPERTY(QColor pictureTint READ pictureTint NOTIFY changed)
    Q_PROPERTY(QString backgroundSource READ backgroundSource NOTIFY changed)
    Q_PROPERTY(bool quantityShown READ quantityShown NOTIFY changed)
    Q_PROPERTY(QString quantityText READ quantityText NOTIFY changed)
    Q_PROPERTY(QString numberText READ numberText NOTIFY changed)
    Q_PROPERTY(QColor numberColor READ numberColor NOTIFY changed)
    Q_PROPERTY(QColor numberOutline READ numberOutline NOTIFY changed)
    Q_PROPERTY(bool numberBottomLeft READ numberBottomLeft NOTIFY changed)
    Q_PROPERTY(double numberScale READ numberScale NOTIFY changed)
    Q_PROPERTY(bool draggable READ draggable NOTIFY changed)
    Q_PROPERTY(int containerType READ containerType NOTIFY changed)
    Q_PROPERTY(bool showFlat READ showFlat WRITE setShowFlat NOTIFY changed)
    Q_PROPERTY(QString name READ name NOTIFY changed)
public:
    // Number outlines: dark around a bright number, light around a dark one.
    static inline const QColor darkNum {0x20, 0x18, 0x10};
    static inline const QColor lightNum {0xff, 0xff, 0xff};
    // Count of the pictures the art library draws, ids 0 .. kIconCount - 1.
    static constexpr int kIconCount = 67;
    static constexpr int kFlatBackgrounds = 6;

    explicit ItemIcon(QObject *parent = nullptr);

    ItemPtr item;
    bool showUses = true;
    bool overrideDrag = false;
    std::function<void(const ItemPtr &)> alternateOnClick;
    // The drag behaviour inside the icon, when its cell has one.
    DragHandler *dragHandler = nullptr;
    // The cell that holds the icon (ItemListItem), when there is one.
    QPointer<QObject> cell;

    void Init(const ItemPtr &item);
    void Init(int itemIconID, int quantity);
    static int GetIconForItemID(int itemID);
    void UpdateQuantity(int quantity, bool forceDisplay);
    void HideQuantity();
    void ShowFlatBG(int backgroundIndex);
    void ShowSlot(int slot);
    void SetSprite(const QString &source);
    void DisableDrag();
    Q_INVOKABLE void Click();

    void setContainerType(int type);
    void setName(const QString &n);
    void setShowFlat(bool flat);

    bool shown() const { return m_shown; }
    int itemIconID() const { return m_iconID; }
    int quantity() const { return m_quantity; }
    QString pictureSource() const { return m_picture; }
    bool pictureShown() const { return m_pictureShown; }
    QColor pictureTint() const { return m_tint; }
    QString backgroundSource() const { return m_background; }
    bool quantityShown() const { return m_quantityShown; }
    QString quantityText() const { return m_quantityText; }
    QString numberText() const { return m_numberText; }
    QColor numberColor() const { return m_numberColor; }
    QColor numberOutline() const { return m_numberOutline; }
    bool numberBottomLeft() const { return m_numberBottomLeft; }
    double numberScale() const { return m_numberScale; }
    bool draggable() const;
    int containerType() const { return m_containerType; }
    bool showFlat() const { return m_showFlat; }
    QString name() const { return m_name; }

    // The art library's picture ids, for views without an icon object.
    static QString PictureSource(int iconID);
    static QString SaddlePictureSource(int iconID, int64_t col1, int64_t col3);
    static QString BackgroundSource(int index, bool flat);

signals:
    void changed();

private:
    void DisplayIcon();
    void setDragEnabled(bool on);

    bool m_shown = false;
    int m_iconID = 0;
    int m_quantity = 0;
    QString m_picture;
    bool m_pictureShown = false;
    QColor m_tint {Qt::white};
    QString m_background;
    bool m_quantityShown = false;
    QString m_quantityText;
    QString m_numberText;
    QColor m_numberColor {Qt::white};
    QColor m_numberOutline = lightNum;
    bool m_numberBottomLeft = false;
    double m_numberScale = 1.0;
    int m_containerType = 0;
    bool m_showFlat = true;
    QString m_name;
};

} // namespace qm
