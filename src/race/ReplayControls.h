#pragma once

#include <QJSEngine>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include "ui/Panel.h"

namespace qm {

// The controls over a replay: playback speed, a scrub bar over the whole race and "skip to
// the finish". What they act on is the race clock of the race view; live races show none.
class ReplayControls : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    QM_SINGLETON(ReplayControls)
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QStringList speeds READ speeds CONSTANT)
    Q_PROPERTY(int speedIndex READ speedIndex NOTIFY changed)
    Q_PROPERTY(bool slowMotion READ slowMotion NOTIFY changed)
    Q_PROPERTY(QString slowMotionText READ slowMotionText CONSTANT)
    Q_PROPERTY(bool canScrub READ canScrub NOTIFY changed)
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(double finishMark READ finishMark NOTIFY changed)
    Q_PROPERTY(QString timeText READ timeText NOTIFY progressChanged)
    Q_PROPERTY(QString skipText READ skipText NOTIFY progressChanged)
public:
    bool shown() const;
    QString title() const { return QStringLiteral("REPLAY"); }
    QStringList speeds() const;
    int speedIndex() const;
    bool slowMotion() const;
    QString slowMotionText() const { return QStringLiteral("Slow motion"); }
    bool canScrub() const;
    // Where the race is, 0 at the start signal and 1 at its end.
    double progress() const;
    // Where the winner reaches the line, on the same scale (0 before the start).
    double finishMark() const;
    // Race time so far and in all, e.g. "0:42 / 1:05".
    QString timeText() const;
    QString skipText() const;

    Q_INVOKABLE void SetSpeed(int index);
    Q_INVOKABLE void BeginScrub();
    Q_INVOKABLE void ScrubTo(double fraction);
    Q_INVOKABLE void EndScrub();
    Q_INVOKABLE void SkipToFinish();

signals:
    void changed();
    void progressChanged();

private:
    ReplayControls();
    void frame();

    double m_progress = -1;
    QString m_timeText;
    QString m_skipText;
};

} // namespace qm
