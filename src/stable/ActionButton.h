/*
 * Holds the state of one button for QML to bind to. Every public change goes through set(), which
 * compares all three values first and emits changed() once when at least one differs, so bindings
 * are not re-evaluated for nothing.
 */
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace qm {

// One action button of the horse panel: shown or not, enabled or not, and its label.
class ActionButton : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by RunnerDetail")
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(bool enabled READ enabled NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)
public:
    using QObject::QObject;

    bool shown() const { return m_shown; }
    bool enabled() const { return m_enabled; }
    QString text() const { return m_text; }

    // Without an argument this also enables the button: setEnabled(false) followed by show()
    // leaves it enabled, while hide() keeps the enabled state.
    void show(bool enabled = true) { set(true, enabled, m_text); }
    void hide() { set(false, m_enabled, m_text); }
    void setEnabled(bool e) { set(m_shown, e, m_text); }
    void setText(const QString &t) { set(m_shown, m_enabled, t); }
    void set(bool shown, bool enabled, const QString &text)
    {
        if (shown == m_shown && enabled == m_enabled && text == m_text)
            return;
        m_shown = shown;
        m_enabled = enabled;
        m_text = text;
        emit changed();
    }

signals:
    void changed();

private:
    bool m_shown = false;
    bool m_enabled = true;
    QString m_text;
};

} // namespace qm
