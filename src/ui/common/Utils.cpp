/*
 * Places a panel's view at a computed depth among its siblings, and writes interface debug text to
 * the log.
 */
#include "ui/common/Utils.h"

#include "platform/Log.h"
#include "ui/widgets/WebLayoutResizer.h"

#include <QQuickItem>

#include <algorithm>

namespace qm {

void Utils::MoveToTop(QQuickItem *view)
{
    if (!view || !view->parentItem())
        return;
    QList<QQuickItem *> kids = view->parentItem()->childItems();
    const int n = int(kids.size());
    // Of ten siblings, a tall layout gives index 6, leaving three above, and otherwise 7, leaving
    // two. Small groups clamp to 0.
    int target = WebLayoutResizer::isTall ? n - 4 : n + 1 - 4;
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

void Utils::Log(const QString &text)
{
    qCDebug(lcUi).noquote() << text;
}

} // namespace qm
