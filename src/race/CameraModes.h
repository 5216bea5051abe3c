#pragma once

#include <QObject>
#include <QStringList>
#include <QJSEngine>
#include <QtQml/qqmlregistration.h>

#include "ui/Panel.h"

namespace qm {

// The slide-out selector deciding whom the race camera follows: the leader ("Lead") or one
// runner by barrier number. Its option rows are "Lead" then "1" .. the number of horses.
class CameraModes : public Panel
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    QM_SINGLETON(CameraModes)
    Q_PROPERTY(int followMode READ mode NOTIFY changed)
    Q_PROPERTY(int windowState READ state NOTIFY changed)
    Q_PROPERTY(bool frameShown READ isFrameShown NOTIFY changed)
    Q_PROPERTY(double x READ xPos NOTIFY xChanged)
    Q_PROPERTY(QStringList options READ optionList NOTIFY changed)
    Q_PROPERTY(QString currentModeDisplay READ modeDisplay NOTIFY changed)
public:
    static constexpr const char *tweenKey = "openCameraModes";

    int followMode = 0;
    int windowState = 0; // 0 closed, 1 opening, 2 open, 3 closing
    bool frameShown = false;
    double x = 0;
    QStringList options;
    QString currentModeDisplay = QStringLiteral("L");
    // The screen layout width in view pixels (the race view sets it).
    static inline double layoutWidth = 1280;

    // myBarrier > 0: one of the player's horses runs from that barrier; the selector then
    // also offers "My horse".
    void InitPosition(int numHorses, int myBarrier = 0);
    static inline const QString myHorseOption = QStringLiteral("My horse");
    int myBarrier = 0;
    Q_INVOKABLE void ClickCamera();
    Q_INVOKABLE void ClickOption(const QString &text);
    // Highlight colour of option row i.
    Q_INVOKABLE QColor rowColor(int row) const;

    int mode() const { return followMode; }
    int state() const { return windowState; }
    bool isFrameShown() const { return frameShown; }
    double xPos() const { return x; }
    QStringList optionList() const { return options; }
    QString modeDisplay() const { return currentModeDisplay; }

    double closedX() const { return 200 - layoutWidth; }
    static constexpr double openX = -80;

signals:
    void changed();
    void xChanged();

private:
    CameraModes();
    void setX(double v);
};

} // namespace qm
