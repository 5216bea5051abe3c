#pragma once

#include <functional>

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include "model/ItemData.h"
#include "ui/Panel.h"
#include "ui/widgets/ColorInput.h"

namespace qm {

class Navigator;

// The saddle designer: three colours for a saddle about to be bought, previewed on its item icon,
// then handed to the shop's confirmation. The item icon is made and
// drawn by the items side through `icon` and `drawIcon`, which the wiring provides.
//
// Opened as "SaddleDesigner" with NavArgs::Item(saddle). OK opens "ShopPanel" with
// NavArgs::Item(saddle, kConfirmSaddleMode): the shop asks "Purchase a … for …?" and buys it
// with the saddle's special1..3 as col3..col5.
class SaddleDesigner : public qm::Panel // qualified: the QML type registry needs the full base name
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    QM_SINGLETON(SaddleDesigner)
    Q_PROPERTY(qm::ColorInput *saddleColor READ saddleColor CONSTANT)
    Q_PROPERTY(qm::ColorInput *saddleAltColor READ saddleAltColor CONSTANT)
    Q_PROPERTY(qm::ColorInput *numberColor READ numberColor CONSTANT)
    Q_PROPERTY(QObject *icon READ icon NOTIFY iconChanged)
    Q_PROPERTY(QString itemName READ itemName NOTIFY itemChanged)
    Q_PROPERTY(QColor col3 READ col3 NOTIFY itemChanged)
    Q_PROPERTY(QColor col4 READ col4 NOTIFY itemChanged)
    Q_PROPERTY(QColor col5 READ col5 NOTIFY itemChanged)
public:
    // The shop's mode for "confirm and buy this designed saddle".
    static constexpr int kConfirmSaddleMode = 1;

    ItemPtr item;
    // Draws the item's icon again (set by the wiring, with `icon`).
    std::function<void(const ItemPtr &)> drawIcon;

    static void Register(Navigator *nav);

    void Init(const ItemPtr &saddle);
    Q_INVOKABLE void SetSwatches();
    Q_INVOKABLE void UpdateColors();
    Q_INVOKABLE void ClickRandom();
    Q_INVOKABLE void ClickOK();
    Q_INVOKABLE void Close();

    ColorInput *saddleColor() { return &m_saddle; }
    ColorInput *saddleAltColor() { return &m_alt; }
    ColorInput *numberColor() { return &m_number; }
    QObject *icon() const { return m_icon; }
    void setIcon(QObject *icon);
    QString itemName() const;
    QColor col3() const;
    QColor col4() const;
    QColor col5() const;

    void ResetForTests();

signals:
    void iconChanged();
    void itemChanged();

private:
    SaddleDesigner();
    void redraw();

    ColorInput m_saddle, m_alt, m_number;
    QPointer<QObject> m_icon;
};

} // namespace qm
