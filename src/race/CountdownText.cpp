/*
 * Shows the time left until a set second, waking up when the shown number must change instead of
 * every second. StartCountdown begins the chain, and UpdateTime writes the text and queues its own
 * next call under a key made from the object name.
 */
#include "race/CountdownText.h"

#include "platform/Tweens.h"
#include "util/Utils.h"

namespace qm {

CountdownText::CountdownText(QObject *parent) : QObject(parent)
{
    // Objects with equal names would share a tween key and cancel each other's steps.
    static int serial = 0;
    setObjectName(QStringLiteral("countdown%1").arg(++serial));
}

CountdownText::~CountdownText()
{
    // The pending step captures this, so it must not outlive the object.
    Tweens::instance().cancel(tweenKey());
}

std::string CountdownText::tweenKey() const
{
    return "Countdown" + objectName().toStdString();
}

void CountdownText::setShown(bool s)
{
    if (m_shown == s)
        return;
    m_shown = s;
    emit shownChanged();
}

void CountdownText::setText(const QString &t)
{
    if (m_text == t)
        return;
    m_text = t;
    emit textChanged();
}

void CountdownText::StartCountdown(int time)
{
    if (disableTextOnEmpty)
        setShown(true);
    Tweens::instance().cancel(tweenKey());
    timeToCountTo = time;
    UpdateTime();
}

void CountdownText::UpdateTime()
{
    const int64_t remaining = int64_t(timeToCountTo) - int64_t(Utils::GetTime());
    if (remaining > 0 && m_shown) {
        int64_t next;
        if (remaining <= 60) {
            setText(prefix + QString::number(remaining) + QStringLiteral("s"));
            next = 1;
        } else if (remaining <= 3600) {
            setText(prefix + QString::number((remaining + 59) / 60) + QStringLiteral("m"));
            // Rounded up, 150 s shows 3m; the next step comes after 30 s, when 120 s remain and 2m
            // is due.
            next = remaining % 60 == 0 ? 60 : remaining % 60;
        } else {
            setText(prefix + QString::number((remaining + 3599) / 3600) + QStringLiteral("h"));
            next = remaining % 3600 == 0 ? 3600 : remaining % 3600;
        }
        Tweens::instance().delay(tweenKey(), float(next), [this] { UpdateTime(); });
        return;
    }
    setText(countDownFinishedText);
    if (disableTextOnEmpty)
        setShown(false);
    // Comes last, so a countdown restarted by the callback is not hidden again. A step that finds
    // the text hidden before time ends the chain without this call.
    if (remaining <= 0 && successCallback)
        successCallback();
}

void CountdownText::Clear()
{
    setText(QString());
}

void CountdownText::ResumeTween(float seconds)
{
    Tweens::instance().skip(tweenKey(), seconds);
}

} // namespace qm
