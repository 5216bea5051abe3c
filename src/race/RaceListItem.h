#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "model/RaceData.h"

namespace qm {

// One row of the race list: its text, background by the race's state and the horse icon.
class RaceListItem : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by RaceList")
    Q_PROPERTY(int index READ index CONSTANT)
    Q_PROPERTY(QString raceDescription READ raceDescription NOTIFY changed)
    Q_PROPERTY(QColor background READ background NOTIFY changed)
    Q_PROPERTY(bool horseIcon READ horseIcon NOTIFY changed)
    Q_PROPERTY(bool ownHorse READ ownHorse NOTIFY changed)
    Q_PROPERTY(bool selected READ selected NOTIFY changed)
    // Why the horse the list was opened for cannot enter this race; empty when it can.
    Q_PROPERTY(QString entryBlock READ entryBlock NOTIFY changed)
public:
    RaceListItem(int index, RacePtr race, QObject *parent = nullptr);

    void Init();
    Q_INVOKABLE void Click();
    void setSelected(bool s);

    int index() const { return m_index; }
    const RacePtr &race() const { return m_race; }
    QString raceDescription() const { return m_text; }
    QColor background() const { return m_background; }
    bool horseIcon() const { return m_horseIcon; }
    // One of the player's horses runs (or is entered) in the race.
    bool ownHorse() const { return m_ownHorse; }
    bool selected() const { return m_selected; }
    QString entryBlock() const { return m_entryBlock; }
    void setEntryBlock(const QString &why);

signals:
    void changed();

private:
    int m_index;
    RacePtr m_race;
    QString m_text;
    QColor m_background;
    bool m_horseIcon = false;
    bool m_ownHorse = false;
    bool m_selected = false;
    QString m_entryBlock;
};

} // namespace qm
