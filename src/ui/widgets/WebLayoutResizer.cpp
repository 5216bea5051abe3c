/*
 * Decides, whenever a window size arrives, whether the window is tall and where its split lies.
 * The results live in static fields that the singleton's properties read, and signals go out only
 * for values that changed.
 */
#include "ui/widgets/WebLayoutResizer.h"

#include <QJSEngine>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcLayout, "qm.layout")

namespace qm {

WebLayoutResizer *WebLayoutResizer::instance()
{
    static WebLayoutResizer *s = new WebLayoutResizer();
    current = s;
    return s;
}

WebLayoutResizer *WebLayoutResizer::create(QQmlEngine *, QJSEngine *)
{
    WebLayoutResizer *s = instance();
    // Otherwise the QML engine could delete the static object that instance() keeps handing out.
    QJSEngine::setObjectOwnership(s, QJSEngine::CppOwnership);
    return s;
}

void WebLayoutResizer::SizeWindows()
{
    WebLayoutResizer *r = instance();
    r->SizeWindows(r->m_w, r->m_h);
}

void WebLayoutResizer::SizeWindows(double w, double h)
{
    m_w = w;
    m_h = h;
    const bool wasTall = isTall;
    const double wasMid = midpoint;
    width = w;
    isTall = IsTall(w, h);
    qCDebug(lcLayout) << "is tall=" << (w > 0 ? h / w : 0);
    qCDebug(lcLayout) << "is tall=" << isTall;
    // A 900 by 1600 window gives 1 - 0.5625 * 900 / 1600, about 0.68.
    midpoint = isTall ? Midpoint(w, h) : 0;
    if (isTall)
        qCDebug(lcLayout) << "midpoint=" << midpoint;
    if (wasTall != isTall || wasMid != midpoint)
        emit layoutChanged();
    if (wasTall != isTall)
        emit tallChanged(isTall);
}

void WebLayoutResizer::ResetForTests()
{
    isTall = false;
    width = 0;
    midpoint = 0;
    if (current) {
        current->m_w = current->m_h = 0;
    }
}

} // namespace qm
