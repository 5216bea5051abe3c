#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace qm {

// One service of the city hall: icon, description, button text, icon background; the button
// calls the city hall back with the row's index.
class CityHallRow : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by CityHall")
    Q_PROPERTY(int index READ index CONSTANT)
    Q_PROPERTY(QString icon READ icon CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString description READ description CONSTANT)
    Q_PROPERTY(QString buttonText READ buttonText CONSTANT)
    Q_PROPERTY(QColor iconBackground READ iconBackground CONSTANT)
public:
    CityHallRow(int index, QString icon, const QString &text, QString buttonText, QColor iconBackground,
                QObject *parent = nullptr);

    Q_INVOKABLE void Click();

    int index() const { return m_index; }
    QString icon() const { return m_icon; }
    // The text's first line is the title, the rest the description.
    QString text() const { return m_text; }
    QString title() const { return m_text.section(QLatin1Char('\n'), 0, 0); }
    QString description() const { return m_text.section(QLatin1Char('\n'), 1); }
    QString buttonText() const { return m_button; }
    QColor iconBackground() const { return m_background; }

private:
    int m_index;
    QString m_icon;
    QString m_text;
    QString m_button;
    QColor m_background;
};

} // namespace qm
