#pragma once

#include <functional>
#include <string>

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace qm {

// A text that counts down to a wall-clock time in seconds, minutes or hours. Each step is a
// tween keyed "Countdown" + the object's name, lasting until the shown number changes.
class CountdownText : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)
    Q_PROPERTY(QString prefix MEMBER prefix NOTIFY textChanged)
public:
    explicit CountdownText(QObject *parent = nullptr);
    ~CountdownText() override;

    QString prefix;
    QString countDownFinishedText;
    bool disableTextOnEmpty = false;
    int timeToCountTo = 0;
    std::function<void()> successCallback;

    Q_INVOKABLE void StartCountdown(int time);
    Q_INVOKABLE void Clear();
    void ResumeTween(float seconds);
    void UpdateTime();

    QString text() const { return m_text; }
    bool shown() const { return m_shown; }
    void setShown(bool s);
    std::string tweenKey() const;

signals:
    void textChanged();
    void shownChanged();

private:
    void setText(const QString &t);
    QString m_text;
    bool m_shown = true;
};

} // namespace qm
