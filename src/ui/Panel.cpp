#include "ui/Panel.h"

#include <algorithm>

#include "platform/Clock.h"

namespace qm {

void Panel::setVisible(bool v)
{
    if (m_visible == v)
        return;
    m_visible = v;
    if (v) {
        m_shownAtMs = Clock::nowMs();
    } else if (m_view) {
        s_lastHidden = m_view;
        s_lastHiddenMs = Clock::nowMs();
    }
    emit visibleChanged();
}

void Panel::setView(QQuickItem *v)
{
    if (m_view == v)
        return;
    m_view = v;
    emit viewChanged();
}

void Panel::MoveToTop()
{
    MoveToTop(m_view);
}

void Panel::MoveToTop(QQuickItem *view)
{
    if (!view || !view->parentItem())
        return;
    QList<QQuickItem *> kids = view->parentItem()->childItems();
    const int n = int(kids.size());
    // Below the top three children, the always-on-top layers (the tall screen's chat has a
    // layer of its own outside the panels).
    int target = n - 4;
    target = std::clamp(target, 0, n - 1);
    kids.removeOne(view);
    if (kids.isEmpty())
        return;
    // kids now has n-1 items; the view goes to final index `target`.
    if (target >= int(kids.size()))
        view->stackAfter(kids.last());
    else
        view->stackBefore(kids.at(target));
}

bool Panel::justShown() const
{
    if (!m_visible)
        return false;
    const qint64 now = Clock::nowMs();
    if (m_shownAtMs >= 0 && now - m_shownAtMs < clickGuardMs)
        return true;
    // Uncovered: a panel stacked above this one in the same layer has just closed.
    if (!s_lastHidden || !m_view || s_lastHidden == m_view || s_lastHiddenMs < 0 || now - s_lastHiddenMs >= clickGuardMs)
        return false;
    QQuickItem *layer = m_view->parentItem();
    if (!layer || s_lastHidden->parentItem() != layer)
        return false;
    const QList<QQuickItem *> kids = layer->childItems();
    return kids.indexOf(s_lastHidden.data()) > kids.indexOf(m_view.data());
}

void Panel::MoveBelowOpenPanels()
{
    QQuickItem *view = m_view;
    if (!view || !view->parentItem())
        return;
    const QList<QQuickItem *> kids = view->parentItem()->childItems();
    const int layers = 3; // the always-on-top layers; the tall screen's chat is not among the panels
    for (int i = 0; i < int(kids.size()) - layers; ++i) {
        QQuickItem *k = kids.at(i);
        if (k != view && k->isVisible() && k->width() > 0) {
            view->stackBefore(k);
            return;
        }
    }
    MoveToTop(view);
}

} // namespace qm
