/*
 * Counts modal requests and turns the spinner while the indicator is up. Show, Hide and
 * ShowNoIncrement act only while a view is attached, and each change of visibility goes through
 * setShowing, which also holds or releases the frame ticker behind onTick.
 */
#include "core/Loading.h"

#include "platform/FrameTicker.h"
#include "platform/Log.h"

#include <QJSEngine>

namespace qm {

Loading::Loading()
{
    connect(&FrameTicker::instance(), &FrameTicker::tick, this, &Loading::onTick);
}

Loading *Loading::instance()
{
    static Loading *s = new Loading();
    current = s;
    return s;
}

Loading *Loading::create(QQmlEngine *, QJSEngine *)
{
    Loading *l = instance();
    // The static pointer in instance() would dangle if the QML engine deleted the object.
    QJSEngine::setObjectOwnership(l, QJSEngine::CppOwnership);
    return l;
}

void Loading::setView(QQuickItem *v)
{
    if (m_view == v)
        return;
    m_view = v;
    if (v) {
        qCDebug(lcCore) << "loading awake";
        // A new scene's indicator starts hidden; a count carried over keeps it up.
        setShowing(loadCount > 0);
    }
    emit viewChanged();
}

void Loading::Show()
{
    Loading *l = instance();
    if (!l->hasView())
        return;
    ++loadCount;
    l->setShowing(true);
}

void Loading::ShowNoIncrement()
{
    Loading *l = instance();
    if (!l->hasView())
        return;
    l->setShowing(true);
}

void Loading::Hide()
{
    Loading *l = instance();
    if (!l->hasView())
        return;
    --loadCount;
    // A Hide too many takes 0 to -1 and back to 0, so the next Show still counts to 1.
    if (loadCount <= 0) {
        loadCount = 0;
        l->setShowing(false);
    }
}

void Loading::setShowing(bool s)
{
    // Returning on an unchanged value keeps hold and release strictly alternating.
    if (m_showing == s)
        return;
    m_showing = s;
    if (s)
        FrameTicker::instance().hold(this);
    else
        FrameTicker::instance().release(this);
    emit showingChanged();
}

void Loading::onTick(double)
{
    if (!m_showing)
        return;
    // One degree per frame, as the spinner always turned.
    m_angle = m_angle >= 359 ? 0 : m_angle + 1;
    emit spinnerAngleChanged();
}

} // namespace qm
