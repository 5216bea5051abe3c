#pragma once

#include <functional>

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace qm {

// The strip that says the game server cannot be reached. A request the game cannot do without
// (the race cycle's next race) reports its failure here with a way to try again: the banner
// counts down a growing wait (2, 4, 8, 16, then every 30 s), tries again when it runs out or when
// the player presses "Retry now", and goes as soon as any answer arrives.
class ConnectionBanner : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(QString retryLabel READ retryLabel CONSTANT)
public:
    static ConnectionBanner *instance();
    static ConnectionBanner *create(QQmlEngine *, QJSEngine *);

    static constexpr int firstWaitSeconds = 2;
    static constexpr int longestWaitSeconds = 30;

    // The request failed (no connection, timeout, an error status, an unreadable answer).
    void Failed(std::function<void()> retry);
    // Any readable answer: the server is back. A try still waiting is made at once.
    void ServerAnswered();
    Q_INVOKABLE void RetryNow();
    // The caller tries again by itself now: the waiting try is dropped, the banner stays.
    void CancelWaiting();
    // The caller gave up (the view closed): no try waits and the banner goes.
    void Cancel();

    bool shown() const { return m_shown; }
    QString text() const;
    QString retryLabel() const { return QStringLiteral("Retry now"); }
    bool retryWaiting() const { return m_dueMs >= 0; }
    int secondsLeft() const;
    int nextWaitSeconds() const { return m_nextWait; }

    void ResetForTests();

signals:
    void changed();

private:
    ConnectionBanner();
    void fire();
    void onTick(double dt);
    void setShown(bool s);

    std::function<void()> m_retry;
    qint64 m_dueMs = -1;  // Clock time of the next try; -1: none waiting
    bool m_shown = false;
    int m_nextWait = firstWaitSeconds;
    int m_lastSeconds = -1; // the figure last announced, so the text changes once a second
};

} // namespace qm
