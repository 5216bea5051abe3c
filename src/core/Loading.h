/*
 * Declares one loading indicator shared by C++ callers and QML. The static calls work on a shared
 * count, a QML item attaches itself through view, and the notify signals tell QML when to read
 * showing and spinnerAngle again.
 */
#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace qm {

// The counted modal loading indicator: up while at least one modal request is in flight.
class Loading : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool showing READ showing NOTIFY showingChanged)
    Q_PROPERTY(double spinnerAngle READ spinnerAngle NOTIFY spinnerAngleChanged)
    Q_PROPERTY(QQuickItem *view READ view WRITE setView NOTIFY viewChanged)
public:
    static Loading *instance();
    static Loading *create(QQmlEngine *, QJSEngine *);
    static inline Loading *current = nullptr;
    // ShowNoIncrement leaves this alone, so after it a single Hide at 0 takes the indicator down.
    static inline int loadCount = 0;

    static void Show();
    static void ShowNoIncrement();
    static void Hide();

    bool showing() const { return m_showing; }
    double spinnerAngle() const { return m_angle; }
    QQuickItem *view() const { return m_view; }
    void setView(QQuickItem *v);
    bool hasView() const { return !m_view.isNull(); }

signals:
    void showingChanged();
    void spinnerAngleChanged();
    void viewChanged();

private:
    Loading();
    void setShowing(bool s);
    void onTick(double dt);

    // Becomes null when the item is destroyed; from then on Show and Hide do nothing.
    QPointer<QQuickItem> m_view;
    bool m_showing = false;
    double m_angle = 0;
};

} // namespace qm
