/*
 * Derives what one race row shows from the race's state, and passes a tap on to the list by row
 * index. Init reads the race once, so a race whose state changes later needs another Init before
 * the row shows it.
 */
#include "race/RaceListItem.h"

#include "race/RaceList.h"
#include "race/Races.h"
#include "ui/common/SoundEffectPlayer.h"

namespace qm {

RaceListItem::RaceListItem(int index, RacePtr race, QObject *parent)
    : QObject(parent), m_index(index), m_race(std::move(race))
{
    Init();
}

void RaceListItem::Init()
{
    if (!m_race)
        return;
    switch (m_race->status) {
    case 2:
        m_text = QStringLiteral("Race #%1 - Betting Open").arg(m_race->shortID);
        m_background = QColor(0x72, 0x95, 0x72);
        break;
    case 4:
        m_text = QStringLiteral("Race #%1 - Race Finished").arg(m_race->shortID);
        m_background = QColor(0xA0, 0x84, 0x84);
        break;
    default:
        m_text = m_race->GetRaceShortDescription();
        m_background = QColor(0x84, 0xA7, 0xA7);
        break;
    }
    m_horseIcon = m_race->hasHorse > 0;
    m_ownHorse = Races::HasPlayersHorse(m_race);
    // Reaches nobody on the call from the constructor, since nothing can be connected yet; it
    // matters when Init runs again on a row already on screen.
    emit changed();
}

void RaceListItem::setEntryBlock(const QString &why)
{
    if (why != m_entryBlock) {
        m_entryBlock = why;
        emit changed();
    }
}

void RaceListItem::Click()
{
    SoundEffectPlayer::instance()->PlayTap();
    RaceList::instance()->ClickItem(m_index);
}

void RaceListItem::setSelected(bool s)
{
    if (s != m_selected) {
        m_selected = s;
        emit changed();
    }
}

} // namespace qm
