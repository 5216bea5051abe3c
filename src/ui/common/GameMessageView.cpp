/*
 * Keeps the content item and slider component assigned to a dialog view, and hands both to the
 * GameMessage singleton once the view is complete.
 */
#include "ui/common/GameMessageView.h"

#include "ui/common/GameMessage.h"

namespace qm {

GameMessageView::GameMessageView(QQuickItem *parent)
    : QQuickItem(parent)
{
}

void GameMessageView::setContent(QQuickItem *c)
{
    if (m_content == c)
        return;
    m_content = c;
    emit contentChanged();
}

void GameMessageView::setSlider(QQmlComponent *s)
{
    if (m_slider == s)
        return;
    m_slider = s;
    emit sliderChanged();
}

void GameMessageView::componentComplete()
{
    QQuickItem::componentComplete();
    // By componentComplete QML has assigned the initial property values; in the constructor both
    // pointers would still be null.
    GameMessage::instance()->Register(this, m_content, m_slider);
}

} // namespace qm
