#pragma once

#include <QPointer>
#include <QQmlComponent>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace qm {

// Root of a scene's message dialog view. It registers with GameMessage as soon as the scene's
// objects are built, before any Component.onCompleted handler runs, so a scene that shows the
// next queued message on completion already has its dialog.
class GameMessageView : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *content READ content WRITE setContent NOTIFY contentChanged)
    Q_PROPERTY(QQmlComponent *slider READ slider WRITE setSlider NOTIFY sliderChanged)
public:
    explicit GameMessageView(QQuickItem *parent = nullptr);

    QQuickItem *content() const { return m_content; }
    void setContent(QQuickItem *c);
    QQmlComponent *slider() const { return m_slider; }
    void setSlider(QQmlComponent *s);

signals:
    void contentChanged();
    void sliderChanged();

protected:
    void componentComplete() override;

private:
    QPointer<QQuickItem> m_content;
    QPointer<QQmlComponent> m_slider;
};

} // namespace qm
