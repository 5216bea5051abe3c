#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace qm {

// One colour swatch of a designer: a title, the colour it holds, and two actions: open the
// picker on it or roll a random colour. Designers own their swatches and read them back in
// their UpdateColors, which the picker's colorsEdited signal triggers.
class ColorInput : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
public:
    explicit ColorInput(QObject *parent = nullptr, const QString &title = {});

    QString title() const { return m_title; }
    void setTitle(const QString &t);
    // The swatch's colour; always opaque.
    QColor color() const { return m_color; }
    void setColor(const QColor &c);

    // Opens the colour picker on this swatch.
    Q_INVOKABLE void ClickColor();
    // A random colour (hue, saturation and value uniform), then every visible designer takes it.
    Q_INVOKABLE void Random();

signals:
    void titleChanged();
    void colorChanged();

private:
    QString m_title;
    QColor m_color = Qt::white;
};

} // namespace qm
