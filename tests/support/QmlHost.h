#pragma once

// A window showing one piece of QML, as the view tests need it: the game's engine set-up, every QML
// warning collected, the root sized to the window.
#include <memory>

#include <QByteArray>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSize>
#include <QStringList>
#include <QTest>
#include <QUrl>

#include "app/AppMain.h"

namespace qm::test {

// The first item at or under root with this object name (with visibleOnly, the first visible one).
inline QQuickItem *FindItem(QQuickItem *root, const QString &name, bool visibleOnly = false)
{
    if (!root)
        return nullptr;
    if (root->objectName() == name && (!visibleOnly || root->isVisible()))
        return root;
    const auto kids = root->childItems();
    for (QQuickItem *child : kids)
        if (QQuickItem *found = FindItem(child, name, visibleOnly))
            return found;
    return nullptr;
}

// Empty when the host shows; otherwise why it did not.
inline QString ShowQmlHost(std::unique_ptr<QQuickView> &view, QStringList &warnings, const QByteArray &qml,
                           const QUrl &url, QSize size = QSize(1280, 720))
{
    view = std::make_unique<QQuickView>();
    PrepareEngine(*view->engine());
    view->engine()->setOutputWarningsToStandardError(false);
    QObject::connect(view->engine(), &QQmlEngine::warnings, [&warnings](const QList<QQmlError> &ws) {
        for (const QQmlError &w : ws)
            warnings << w.toString();
    });
    auto *component = new QQmlComponent(view->engine(), view.get());
    component->setData(qml, url);
    if (!component->isReady())
        return component->errorString();
    view->setContent(component->url(), component, component->create());
    view->resize(size);
    view->rootObject()->setSize(QSizeF(size));
    view->show();
    return QTest::qWaitForWindowExposed(view.get()) ? QString() : QStringLiteral("window not exposed");
}

} // namespace qm::test
