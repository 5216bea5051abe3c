#pragma once

#include <QJSEngine>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;

namespace qm {

// Base of every panel's view model: shown/hidden, never created per use. The QML view
// registers itself (`Component.onCompleted: SomePanel.view = root`) so the panel can order it.
class Panel : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool visible READ isVisible NOTIFY visibleChanged)
    Q_PROPERTY(QQuickItem *view READ view WRITE setView NOTIFY viewChanged)
public:
    using QObject::QObject;

    bool isVisible() const { return m_visible; }
    void setVisible(bool v);
    void show() { setVisible(true); }
    void hide() { setVisible(false); }

    QQuickItem *view() const { return m_view; }
    void setView(QQuickItem *v);
    bool hasView() const { return !m_view.isNull(); }

    // Brings the view above the other panels (below the always-on-top layers).
    void MoveToTop();
    static void MoveToTop(QQuickItem *view);
    // Puts the view just below the lowest other open panel of its layer (on top when none is
    // open): a panel that opens by itself must not cover what the player opened.
    void MoveBelowOpenPanels();

    // A panel that appeared under the pointer takes no click for this long.
    static constexpr qint64 clickGuardMs = 300;
    // True while the panel is too freshly shown to take a click: just opened, or just uncovered
    // by a panel above it closing (the second click of a double click on that one's close).
    Q_INVOKABLE bool justShown() const;

signals:
    void visibleChanged();
    void viewChanged();

private:
    QPointer<QQuickItem> m_view;
    bool m_visible = false;
    qint64 m_shownAtMs = -1;
    // The view of the panel that closed last, and when.
    static inline QPointer<QQuickItem> s_lastHidden;
    static inline qint64 s_lastHiddenMs = -1;
};

} // namespace qm

// Singleton plumbing shared by every panel: one instance for the run, reachable from C++ as
// T::instance() / T::current and from QML by the class name.
#define QM_SINGLETON(T)                                                                             \
public:                                                                                             \
    static T *instance()                                                                            \
    {                                                                                               \
        static T *s = new T();                                                                      \
        current = s;                                                                                \
        return s;                                                                                   \
    }                                                                                               \
    static T *create(QQmlEngine *, QJSEngine *)                                                     \
    {                                                                                               \
        T *s = instance();                                                                          \
        QJSEngine::setObjectOwnership(s, QJSEngine::CppOwnership);                                  \
        return s;                                                                                   \
    }                                                                                               \
    static inline T *current = nullptr;                                                             \
                                                                                                    \
private:
