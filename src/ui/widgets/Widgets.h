#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace qm {

// The pressed look of a button: on pointer down the face sinks by yShift (the button's height
// times yOffset) and a sound plays, on pointer up it comes back. Only while the button is
// interactable; ButtonPressPro skips that test and plays the shared tap instead of its own sound.
// `handle`, when set, is the input area that drives the press: it stays put so that a release
// near the button's edge still lands inside it.
class ButtonPress : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *target READ target WRITE setTarget NOTIFY changed)
    Q_PROPERTY(QQuickItem *handle MEMBER m_handle NOTIFY changed)
    Q_PROPERTY(bool interactable READ isInteractable WRITE setInteractable NOTIFY changed)
    Q_PROPERTY(double yOffset MEMBER yOffset NOTIFY changed)
    Q_PROPERTY(QString buttonPress MEMBER buttonPress NOTIFY changed)
    Q_PROPERTY(bool down READ down NOTIFY changed)
    Q_PROPERTY(double yShift READ yShift NOTIFY changed)
public:
    using QObject::QObject;
    double yOffset = 0.0625;
    bool interactable = true;
    QString buttonPress; // the clip played on pointer down; empty: none

    QQuickItem *target() const { return m_target; }
    void setTarget(QQuickItem *t);
    bool isInteractable() const { return interactable; }
    // A button disabled while held comes back up: a disabled control never stays sunk.
    void setInteractable(bool on);
    bool down() const { return m_down; }
    double yShift() const { return m_yShift; }

    Q_INVOKABLE void OnPointerDown();
    Q_INVOKABLE void OnPointerUp();

signals:
    void changed();

protected:
    virtual bool pressAllowed() const { return interactable; }
    virtual void playPress();
    void moveChildren(double dy);

    QPointer<QQuickItem> m_target;
    QPointer<QQuickItem> m_handle;
    bool m_down = false;
    double m_yShift = 0;
};

class ButtonPressPro : public ButtonPress
{
    Q_OBJECT
    QML_ELEMENT
public:
    using ButtonPress::ButtonPress;

protected:
    bool pressAllowed() const override { return true; }
    void playPress() override;
};

// A grid of `cols` columns laid over the element's width: each child gets the column width and
// keeps its height; rows step down by the tallest child met so far plus vGap. Exposed to QML as
// ColumnGrid (QtQuick.Layouts already has a ColumnLayout).
class ColumnLayout : public QQuickItem
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ColumnGrid)
    Q_PROPERTY(int cols MEMBER cols NOTIFY layoutChanged)
    Q_PROPERTY(double hGap MEMBER hGap NOTIFY layoutChanged)
    Q_PROPERTY(double vGap MEMBER vGap NOTIFY layoutChanged)
    Q_PROPERTY(double paddingLeft MEMBER paddingLeft NOTIFY layoutChanged)
    Q_PROPERTY(double paddingRight MEMBER paddingRight NOTIFY layoutChanged)
    Q_PROPERTY(double paddingTop MEMBER paddingTop NOTIFY layoutChanged)
    Q_PROPERTY(double paddingBottom MEMBER paddingBottom NOTIFY layoutChanged)
public:
    explicit ColumnLayout(QQuickItem *parent = nullptr);
    int cols = 2;
    double hGap = 0, vGap = 0, paddingLeft = 0, paddingRight = 0, paddingTop = 0;
    double paddingBottom = 0; // kept for authoring; the layout does not use it

    // The rectangles for children of the given heights in an element of width w.
    static QList<QRectF> Arrange(const QList<double> &heights, double w, int cols, double hGap, double vGap,
                                 double paddingLeft, double paddingRight, double paddingTop);
    Q_INVOKABLE void Layout();
    void componentComplete() override;

signals:
    void layoutChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &data) override;
    void geometryChange(const QRectF &n, const QRectF &o) override;

private:
    bool m_busy = false;
};

// The four scale-to-fit rules: each returns the element's new (uniform) scale from the parent's
// size, the element's size and its current scale.
struct ScaleRules
{
    static double ScaleToFit(QSizeF parent, QSizeF element, double scale);           // contain
    static double ScaleToFitCover(QSizeF parent, QSizeF element, double scale);      // cover
    static double ScaleToFitVertical(QSizeF parent, QSizeF element, double scale);   // match the height
    static double ScaleToFitSuperCover(QSizeF parent, QSizeF element, double excessH, double excessV);
};

// Applies one of the rules to `target` against its parent when set (and on parent resizes).
class ScaleToFit : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *target READ target WRITE setTarget NOTIFY changed)
    Q_PROPERTY(Rule rule MEMBER rule NOTIFY changed)
    Q_PROPERTY(double excessH MEMBER excessH NOTIFY changed)
    Q_PROPERTY(double excessV MEMBER excessV NOTIFY changed)
public:
    enum Rule { Contain, Cover, Vertical, SuperCover };
    Q_ENUM(Rule)
    using QObject::QObject;
    Rule rule = Contain;
    double excessH = 0, excessV = 0;
    QQuickItem *target() const { return m_target; }
    void setTarget(QQuickItem *t);
    Q_INVOKABLE void Apply();

signals:
    void changed();

private:
    QPointer<QQuickItem> m_target;
};

// Shows every hidden direct child of `target` except those marked (the dynamic property
// "dontWakeFromScript", on the child or anything inside it).
class WakeAsleepChildren : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *target READ target WRITE setTarget NOTIFY changed)
public:
    using QObject::QObject;
    QQuickItem *target() const { return m_target; }
    void setTarget(QQuickItem *t);
    static void Wake(QQuickItem *item);
    static bool HasMarker(const QQuickItem *item);

signals:
    void changed();

private:
    QPointer<QQuickItem> m_target;
};

// Keeps the inner children evenly spaced between the first and the last (3 or more children);
// run every frame.
class InterpolateChildrenPositions : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *target READ target WRITE setTarget NOTIFY changed)
public:
    explicit InterpolateChildrenPositions(QObject *parent = nullptr);
    QQuickItem *target() const { return m_target; }
    void setTarget(QQuickItem *t) { m_target = t; emit changed(); Interpolate(t); }
    static void Interpolate(QQuickItem *item);

signals:
    void changed();

private:
    QPointer<QQuickItem> m_target;
};

// A vertical list of its visible children with `spacing`; reversed, it lays them out from the
// last to the first so the list grows from the other end.
class ReversibleVerticalLayoutGroup : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isReversed MEMBER isReversed NOTIFY layoutChanged)
    Q_PROPERTY(double spacing MEMBER spacing NOTIFY layoutChanged)
public:
    explicit ReversibleVerticalLayoutGroup(QQuickItem *parent = nullptr);
    bool isReversed = false;
    double spacing = 0;
    Q_INVOKABLE void Layout();
    void componentComplete() override;

signals:
    void layoutChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &data) override;

private:
    bool m_busy = false;
};

// The stacking order of the element: a named layer and an order inside it become its z.
class ExposeSortingLayer : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *target READ target WRITE setTarget NOTIFY changed)
    Q_PROPERTY(QString SortingLayerName MEMBER SortingLayerName NOTIFY changed)
    Q_PROPERTY(int SortingOrder MEMBER SortingOrder NOTIFY changed)
public:
    using QObject::QObject;
    QString SortingLayerName = QStringLiteral("Default");
    int SortingOrder = 0;
    QQuickItem *target() const { return m_target; }
    void setTarget(QQuickItem *t);
    // The z of a layer and an order: layers are 1000 apart, in this order.
    static double Z(const QString &layer, int order);

signals:
    void changed();

private:
    QPointer<QQuickItem> m_target;
};

} // namespace qm
