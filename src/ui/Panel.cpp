#include "ui/Panel.h"

#include "ui/common/Utils.h"

namespace qm {

void Panel::setVisible(bool v)
{
    if (m_visible == v)
        return;
    m_visible = v;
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
    Utils::MoveToTop(m_view);
}

} // namespace qm
