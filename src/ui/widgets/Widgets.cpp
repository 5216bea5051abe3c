/*
 * Small helpers that QML attaches to items to press, arrange, scale, show, space or stack them.
 * The two layout items place their own children and run again when a property, a child or a
 * child's height changes; a busy flag stops the changes they make from starting another pass. The
 * other helpers act on a `target` held in a QPointer, which turns null if the item is destroyed.
 * The arithmetic sits in static functions that need no helper object.
 */
#include "ui/widgets/Widgets.h"

#include <algorithm>

#include <QLoggingCategory>

#include "platform/FrameTicker.h"
#include "ui/common/SoundEffectPlayer.h"

Q_LOGGING_CATEGORY(lcWidgets, "qm.widgets")

namespace qm {

// --- ButtonPress ---

void ButtonPress::setTarget(QQuickItem *t)
{
    m_target = t;
    m_yShift = 0; // taken from the height at the first press, once the element is laid out
    emit changed();
}

// Shifts the direct children, not the target itself, relative to where they stand. A press must
// therefore be undone by the same amount, and m_down keeps a repeated press from adding the shift
// twice.
void ButtonPress::moveChildren(double dy)
{
    if (!m_target)
        return;
    for (QQuickItem *c : m_target->childItems())
        if (c != m_handle)
            c->setY(c->y() + dy);
}

void ButtonPress::setInteractable(bool on)
{
    if (interactable == on)
        return;
    // The face has to be raised here: once the button is disabled, OnPointerUp returns early.
    // Clearing m_down makes that late release a no-op in ButtonPressPro too, where presses stay
    // allowed.
    if (!on && m_down) {
        m_down = false;
        moveChildren(-m_yShift);
    }
    interactable = on;
    emit changed();
}

void ButtonPress::playPress()
{
    if (!buttonPress.isEmpty())
        SoundEffectPlayer::instance()->PlaySound(buttonPress);
}

void ButtonPressPro::playPress()
{
    SoundEffectPlayer::instance()->PlayTap();
}

void ButtonPress::OnPointerDown()
{
    if (!pressAllowed() || m_down)
        return;
    // Zero means not measured yet. A 64 high target with the default yOffset sinks by 4, and that
    // value is kept for later presses even if the height changes, until a target is set again.
    if (m_target && m_yShift == 0)
        m_yShift = m_target->height() * yOffset;
    m_down = true;
    moveChildren(m_yShift);
    playPress();
    emit changed();
}

void ButtonPress::OnPointerUp()
{
    if (!pressAllowed() || !m_down)
        return;
    m_down = false;
    moveChildren(-m_yShift);
    emit changed();
}

// --- ColumnLayout ---

ColumnLayout::ColumnLayout(QQuickItem *parent) : QQuickItem(parent)
{
    // The properties share this notify signal, so writing any of them from QML lays the grid out
    // again.
    connect(this, &ColumnLayout::layoutChanged, this, &ColumnLayout::Layout);
}

// Fills row by row in child order. With w 200, two columns, hGap 10 and side paddings of 5, each
// column is (200 - 10 - 10) / 2 = 90 wide and the cells start at x 5 and 105. The row top moves
// only after the last column, so heights 20, 40, 10 put the third child at paddingTop + 40 + vGap.
QList<QRectF> ColumnLayout::Arrange(const QList<double> &heights, double w, int cols, double hGap, double vGap,
                                    double paddingLeft, double paddingRight, double paddingTop)
{
    QList<QRectF> out;
    // Keeps the division and the modulo below away from zero.
    cols = std::max(1, cols);
    const double d = (w - hGap * (cols - 1) - (paddingLeft + paddingRight)) / cols;
    double rowTop = paddingTop, tallest = 0;
    for (int i = 0; i < heights.size(); ++i) {
        const int col = i % cols;
        tallest = std::max(tallest, heights[i]); // the tallest so far, never reset between rows
        out.append(QRectF(paddingLeft + (d + hGap) * col, rowTop, d, heights[i]));
        if (col == cols - 1)
            rowTop += tallest + vGap;
    }
    return out;
}

void ColumnLayout::Layout()
{
    // Giving a child its width can change its height, which signals back into this method; m_busy
    // cuts that loop. Before completion the properties may still be unset, so componentComplete
    // makes the first pass.
    if (m_busy || !isComponentComplete())
        return;
    m_busy = true;
    const QList<QQuickItem *> kids = childItems();
    QList<double> heights;
    for (QQuickItem *c : kids)
        heights.append(c->height());
    const QList<QRectF> rects = Arrange(heights, width() * scale(), cols, hGap, vGap, paddingLeft, paddingRight, paddingTop);
    for (int i = 0; i < kids.size(); ++i) {
        // A scaled child then grows from the corner of its cell instead of around its own centre.
        kids[i]->setTransformOrigin(QQuickItem::TopLeft);
        kids[i]->setPosition(rects[i].topLeft());
        kids[i]->setWidth(rects[i].width());
    }
    m_busy = false;
}

void ColumnLayout::itemChange(ItemChange change, const ItemChangeData &data)
{
    QQuickItem::itemChange(change, data);
    if (change == ItemChildAddedChange || change == ItemChildRemovedChange) {
        // The unique connection keeps a child that is removed and added again from triggering two
        // passes per height change.
        if (change == ItemChildAddedChange && data.item)
            connect(data.item, &QQuickItem::heightChanged, this, &ColumnLayout::Layout, Qt::UniqueConnection);
        Layout();
    }
}

void ColumnLayout::geometryChange(const QRectF &n, const QRectF &o)
{
    QQuickItem::geometryChange(n, o);
    // Only the width enters the column arithmetic, so a change of height or position needs no new
    // pass.
    if (n.width() != o.width())
        Layout();
}

void ColumnLayout::componentComplete()
{
    // The base call comes first because it sets the state that isComponentComplete() reads in
    // Layout().
    QQuickItem::componentComplete();
    Layout();
}

// --- scale to fit ---

double ScaleRules::ScaleToFit(QSizeF p, QSizeF e, double scale)
{
    // `e` is the size as currently scaled, so the result corrects the current scale and stays put
    // once the element fits. A 200 by 200 element at scale 1 in a 100 by 50 parent has ratios 0.5
    // and 0.25 and gets 0.25. An element without area keeps its scale.
    if (e.width() <= 0 || e.height() <= 0)
        return scale;
    const double sw = p.width() / e.width(), sh = p.height() / e.height();
    return scale * (sw > sh ? sh : sw);
}

double ScaleRules::ScaleToFitCover(QSizeF p, QSizeF e, double scale)
{
    if (e.width() <= 0 || e.height() <= 0)
        return scale;
    const double sw = p.width() / e.width(), sh = p.height() / e.height();
    qCDebug(lcWidgets) << "Scaled Parent W " << sw;
    qCDebug(lcWidgets) << "Scaled Parent H " << sh;
    // The larger ratio wins, so the parent is filled and the other axis may overhang: 200 by 200
    // in 100 by 50 gives 0.5.
    if (sw < sh) {
        qCDebug(lcWidgets) << "Scale to H = " << sh;
        return scale * sh;
    }
    qCDebug(lcWidgets) << "Scale to W = " << sw;
    return scale * sw;
}

double ScaleRules::ScaleToFitVertical(QSizeF p, QSizeF e, double scale)
{
    // e is the unscaled size here: the rule divides by the scaled height.
    const double h = e.height() * scale;
    // For a non-zero scale the scale cancels out, leaving parent height over unscaled height.
    return h > 0 ? scale * p.height() / h : scale;
}

// Works on the unscaled size and returns an absolute scale. The excess is trimmed first and may
// overhang: 220 by 120 with 20 off each side in a 100 by 80 parent has ratios 0.5 and 0.8 and gets
// 0.5. If nothing is left after trimming, the scale is 1.
double ScaleRules::ScaleToFitSuperCover(QSizeF p, QSizeF e, double excessH, double excessV)
{
    qCDebug(lcWidgets) << "rect height=" << e.height();
    const double w = e.width() - excessH, h = e.height() - excessV;
    if (w <= 0 || h <= 0)
        return 1;
    return std::min(p.width() / w, p.height() / h);
}

void ScaleToFit::setTarget(QQuickItem *t)
{
    if (m_target)
        disconnect(m_target, nullptr, this, nullptr);
    m_target = t;
    emit changed();
    Apply();
}

void ScaleToFit::Apply()
{
    QQuickItem *t = m_target;
    // Without a parent there is nothing to fit to, so Apply() has to be called again after the
    // target is parented.
    if (!t || !t->parentItem())
        return;
    const QSizeF p = t->parentItem()->size();
    const double s = t->scale();
    // Contain and Cover take this scaled size, while Vertical and SuperCover take the plain one;
    // mixing them up would apply the scale twice.
    const QSizeF e(t->width() * s, t->height() * s);
    double next = s;
    switch (rule) {
    case Contain: next = ScaleRules::ScaleToFit(p, e, s); break;
    case Cover: next = ScaleRules::ScaleToFitCover(p, e, s); break;
    case Vertical: next = ScaleRules::ScaleToFitVertical(p, t->size(), s); break;
    case SuperCover: next = ScaleRules::ScaleToFitSuperCover(p, t->size(), excessH, excessV); break;
    }
    t->setScale(next);
}

// --- waking children ---

void WakeAsleepChildren::setTarget(QQuickItem *t)
{
    m_target = t;
    emit changed();
    Wake(t);
}

// Searches the whole subtree, so a marker deep inside keeps its hidden ancestor asleep.
bool WakeAsleepChildren::HasMarker(const QQuickItem *item)
{
    if (item->property("dontWakeFromScript").toBool())
        return true;
    const auto kids = item->childItems();
    return std::any_of(kids.begin(), kids.end(), [](const QQuickItem *c) { return HasMarker(c); });
}

void WakeAsleepChildren::Wake(QQuickItem *item)
{
    if (!item)
        return;
    // isVisible() is also false when an ancestor is hidden, so under a hidden item each unmarked
    // child gets its own flag set.
    for (QQuickItem *c : item->childItems())
        if (!c->isVisible() && !HasMarker(c))
            c->setVisible(true);
}

// --- even spacing ---

InterpolateChildrenPositions::InterpolateChildrenPositions(QObject *parent) : QObject(parent)
{
    // With `this` as context the connection ends with the object, and a destroyed target arrives
    // as null, which Interpolate ignores.
    connect(&FrameTicker::instance(), &FrameTicker::tick, this, [this] { Interpolate(m_target); });
}

void InterpolateChildrenPositions::Interpolate(QQuickItem *item)
{
    if (!item)
        return;
    const QList<QQuickItem *> kids = item->childItems();
    if (kids.size() < 3)
        return;
    const int n = int(kids.size()) - 1;
    const QPointF step = (kids.last()->position() - kids.first()->position()) / n;
    // Each position builds on the one just written, so the order must stay ascending. Four
    // children with the ends at x 0 and 90 have a step of 30 and land on 30 and 60.
    for (int i = 1; i < n; ++i) {
        kids[i]->setPosition(kids[i - 1]->position() + step);
        kids[i]->setZ(0);
    }
}

// --- reversible list ---

ReversibleVerticalLayoutGroup::ReversibleVerticalLayoutGroup(QQuickItem *parent) : QQuickItem(parent)
{
    connect(this, &ReversibleVerticalLayoutGroup::layoutChanged, this, &ReversibleVerticalLayoutGroup::Layout);
}

void ReversibleVerticalLayoutGroup::Layout()
{
    if (m_busy || !isComponentComplete())
        return;
    m_busy = true;
    QList<QQuickItem *> kids = childItems();
    // Reverses only the local copy; the real child order, and with it the painting order, is
    // untouched.
    if (isReversed)
        std::reverse(kids.begin(), kids.end());
    double y = 0, w = 0;
    for (QQuickItem *c : kids) {
        if (!c->isVisible())
            continue;
        c->setY(y);
        y += c->height() + spacing;
        w = std::max(w, c->width());
    }
    // Every visible child added a gap after itself, so the last one is taken off: heights 20 and
    // 30 with spacing 5 sit at 0 and 25 and give 55. The lower bound covers a list with nothing
    // visible.
    setImplicitSize(w, std::max(0.0, y - spacing));
    m_busy = false;
}

void ReversibleVerticalLayoutGroup::itemChange(ItemChange change, const ItemChangeData &data)
{
    QQuickItem::itemChange(change, data);
    if (change == ItemChildAddedChange && data.item) {
        connect(data.item, &QQuickItem::heightChanged, this, &ReversibleVerticalLayoutGroup::Layout, Qt::UniqueConnection);
        // Hidden children take neither room nor gap, so showing or hiding one moves the rest.
        connect(data.item, &QQuickItem::visibleChanged, this, &ReversibleVerticalLayoutGroup::Layout, Qt::UniqueConnection);
    }
    if (change == ItemChildAddedChange || change == ItemChildRemovedChange)
        Layout();
}

void ReversibleVerticalLayoutGroup::componentComplete()
{
    QQuickItem::componentComplete();
    Layout();
}

// --- stacking order ---

double ExposeSortingLayer::Z(const QString &layer, int order)
{
    static const QStringList layers{QStringLiteral("Background"), QStringLiteral("Default"),
                                    QStringLiteral("Foreground"), QStringLiteral("UI")};
    const qsizetype found = layers.indexOf(layer);
    const int i = found < 0 ? 1 : int(found); // an unknown layer sorts as the default one
    // Default starts at 0: Background with order 5 gives -995 and Foreground with order 5 gives
    // 1005. An order of 1000 or more reaches into the next layer.
    return (i - 1) * 1000.0 + order;
}

void ExposeSortingLayer::setTarget(QQuickItem *t)
{
    m_target = t;
    emit changed();
    // The layer and order are read at this moment, so they need to be set before the target.
    if (t)
        t->setZ(Z(SortingLayerName, SortingOrder));
}

} // namespace qm
