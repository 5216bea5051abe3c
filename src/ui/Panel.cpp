#include "ui/Panel.h"

#include <algorithm>

#include "platform/Clock.h"
#include "ui/widgets/WebLayoutResizer.h"

namespace qm {

void Panel::setVisible(bool v)
{
    if (m_visible == v)
        return;
    m_visible = v;
    if (v)
        m_shownAtMs = Clock::nowMs();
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
    // Below the top three (tall: four) children, the always-on-top layers.
    int target = WebLayoutResizer::isTall ? n - 5 : n - 4;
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
    return m_visible && m_shownAtMs >= 0 && Clock::nowMs() - m_shownAtMs < clickGuardMs;
}

void Panel::MoveBelowOpenPanels()
{
    QQuickItem *view = m_view;
    if (!view || !view->parentItem())
        return;
    const QList<QQuickItem *> kids = view->parentItem()->childItems();
    const int layers = WebLayoutResizer::isTall ? 4 : 3;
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
