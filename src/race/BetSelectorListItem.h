#pragma once

#include <cstdint>

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "model/RunnerData.h"

namespace qm {

// One horse of the betting panel: picture, name, number and payout; a toggle. A long press
// opens the horse instead of flipping the tick.
class BetSelectorListItem : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by BettingPanel")
    Q_PROPERTY(QString runnerName READ runnerName CONSTANT)
    Q_PROPERTY(QString odds READ odds NOTIFY changed)
    Q_PROPERTY(QString barrier READ barrier CONSTANT)
    Q_PROPERTY(double runnerId READ runnerIdNumber CONSTANT)
    Q_PROPERTY(bool isOn READ isOn WRITE setIsOn NOTIFY changed)
    Q_PROPERTY(bool own READ own CONSTANT)
public:
    static constexpr double longPressMs = 500;

    BetSelectorListItem(int number, RunnerPtr runner, QString odds, bool own, QObject *parent = nullptr);

    Q_INVOKABLE void Press(bool shift = false);
    Q_INVOKABLE void Release();

    int number() const { return m_number; }
    int64_t runnerID() const { return m_runner ? m_runner->id : 0; }
    double runnerIdNumber() const { return double(runnerID()); }
    QString runnerName() const { return m_runner ? m_runner->name : QString(); }
    QString odds() const { return m_odds; }
    QString barrier() const { return QString::number(m_number); }
    bool isOn() const { return m_on; }
    // One of the player's horses (or the one the player entered).
    bool own() const { return m_own; }
    // Every change of the tick recomputes the panel's total.
    void setIsOn(bool on);
    void setOdds(const QString &o);
    // Sets the tick without recomputing (tick all / untick all do it once).
    void setQuiet(bool on);

    double lastClick = 0;

signals:
    void changed();

private:
    int m_number;
    RunnerPtr m_runner;
    QString m_odds;
    bool m_on = false;
    bool m_own = false;
};

} // namespace qm
