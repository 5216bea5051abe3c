/*
 * Slides a list of camera choices in and out and records which runner the camera follows, by
 * barrier number, with 0 for the leader. InitPosition sets up a race, ClickCamera moves the
 * window, and an accepted ClickOption stores the choice and then goes through ClickCamera, which
 * closes an open window. Both slides share one tween key, and windowState keeps them from
 * overlapping.
 */
#include "race/CameraModes.h"

#include <QColor>
#include <QJSEngine>

#include "platform/Tweens.h"

namespace qm {

CameraModes::CameraModes()
{
    x = closedX();
}

void CameraModes::setX(double v)
{
    x = v;
    emit xChanged();
}

void CameraModes::InitPosition(int numHorses, int mine)
{
    myBarrier = mine >= 1 && mine <= numHorses ? mine : 0;
    // A slide still running would go on moving x after the reset below.
    Tweens::instance().cancel(tweenKey);
    setX(closedX());
    frameShown = false;
    windowState = 0;
    followMode = 0;
    currentModeDisplay = QStringLiteral("L");
    options.clear();
    if (numHorses > 0) {
        options << QStringLiteral("Lead");
        for (int i = 1; i <= numHorses; ++i)
            options << QString::number(i);
        if (myBarrier > 0)
            options << myHorseOption;
    }
    emit changed();
}

// Clicks in states 1 and 3 do nothing, so a slide runs to its end before the next can start.
void CameraModes::ClickCamera()
{
    if (windowState == 0) {
        windowState = 1;
        frameShown = true;
        emit changed();
        const double from = closedX();
        Tweens::instance().start(
            tweenKey, 0, 1, 0.3f, [this, from](float v) { setX(from + (openX - from) * double(v)); },
            [this] {
                windowState = 2;
                emit changed();
            },
            QEasingCurve::InOutQuad);
    } else if (windowState == 2) {
        windowState = 3;
        emit changed();
        const double to = closedX();
        Tweens::instance().start(
            tweenKey, 0, 1, 0.3f, [this, to](float v) { setX(openX + (to - openX) * double(v)); },
            [this] {
                windowState = 0;
                frameShown = false;
                emit changed();
            },
            QEasingCurve::InOutQuad);
    }
}

void CameraModes::ClickOption(const QString &text)
{
    if (text == QLatin1String("Lead")) {
        followMode = 0;
    } else if (text == myHorseOption && myBarrier > 0) {
        followMode = myBarrier;
    } else {
        bool ok = false;
        const int k = text.toInt(&ok);
        // With 8 horses and one of them the player's, the list has 10 rows, so k may be 1 to 8.
        if (!ok || k < 1 || k >= options.size() - (myBarrier > 0 ? 1 : 0))
            return; // only the race's own numbers are offered
        followMode = k;
    }
    currentModeDisplay = followMode == 0 ? QStringLiteral("L") : QString::number(followMode);
    emit changed();
    ClickCamera();
}

QColor CameraModes::rowColor(int row) const
{
    // Row k is barrier k, so rows compare directly with followMode. With the player's horse at
    // barrier 3, following it lights row 3 and the last row.
    const bool mineRow = myBarrier > 0 && row == int(options.size()) - 1;
    const bool on = mineRow ? followMode == myBarrier : row == followMode;
    return on ? QColor::fromRgbF(0.447f, 0.6509f, 0.2823f, 1) : QColor::fromRgbF(0, 0, 0, 0.5f);
}

} // namespace qm
