/*
 * Turns press and release on a row into a flipped tick or an opened runner page, judged by how
 * long the press lasted. A user's flip goes through setIsOn(), which also makes the panel recount;
 * setQuiet() changes the tick alone, so its caller must have the panel recount afterwards.
 */
#include "race/BetSelectorListItem.h"

#include "race/BettingPanel.h"
#include "ui/common/Navigator.h"
#include "ui/common/SoundEffectPlayer.h"
#include "util/Utils.h"

namespace qm {

BetSelectorListItem::BetSelectorListItem(int number, RunnerPtr runner, QString odds, bool own, QObject *parent)
    : QObject(parent), m_number(number), m_runner(std::move(runner)), m_odds(std::move(odds)), m_own(own)
{
}

void BetSelectorListItem::Press(bool shift)
{
    lastClick = Utils::GetTimeMilliseconds();
    if (shift) {
        // Opens the horse at once; flipping here too means the click leaves the tick as it was.
        if (runnerID())
            Navigator::instance()->open(QStringLiteral("RunnerDetail"), NavArgs::Id(runnerID()));
        setIsOn(!m_on);
    }
}

void BetSelectorListItem::Release()
{
    // At 499 ms the tick flips, at 500 ms the runner opens; a row without a runner has id 0 and
    // opens nothing.
    if (Utils::GetTimeMilliseconds() - lastClick >= longPressMs) {
        if (runnerID())
            Navigator::instance()->open(QStringLiteral("RunnerDetail"), NavArgs::Id(runnerID()));
    } else {
        setIsOn(!m_on);
    }
    SoundEffectPlayer::instance()->PlayTap();
}

void BetSelectorListItem::setIsOn(bool on)
{
    if (on == m_on)
        return;
    // Set before the recount, since CalcSelections() reads the ticks back from the rows.
    m_on = on;
    emit changed();
    BettingPanel::instance()->CalcSelections();
}

void BetSelectorListItem::setQuiet(bool on)
{
    if (on != m_on) {
        m_on = on;
        emit changed();
    }
}

void BetSelectorListItem::setOdds(const QString &o)
{
    if (o != m_odds) {
        m_odds = o;
        emit changed();
    }
}

} // namespace qm
