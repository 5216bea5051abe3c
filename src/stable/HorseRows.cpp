/*
 * Turns a horse into the texts of a list row and forwards taps. Init must run again whenever the
 * horse changes, as the texts are stored copies. A picker row passes its index to HorseList, while
 * a compact row calls its own onSelect.
 */
#include "stable/HorseRows.h"

#include "stable/HorsePicker.h"
#include "ui/common/SoundEffectPlayer.h"
#include "util/Utils.h"

namespace qm {

void HorseSelectorItem::Init()
{
    if (!runner) {
        for (QString &l : m_lines)
            l.clear();
        emit changed();
        return;
    }
    const RunnerData &r = *runner;
    m_lines[0] = r.name;
    m_lines[1] = r.GetInfo();
    m_lines[2] = QStringLiteral("Races:%1 Wins:%2 Places:%3 Shows:%4").arg(r.races).arg(r.wins).arg(r.places).arg(r.shows);
    QString l4 = QStringLiteral("Ped:%1").arg(r.breeding);
    // Ratings appear only for strength above 0 and preferences only from 10 up: strength 0 with
    // breeding 40 gives just "Ped:40".
    if (r.strength > 0) {
        l4 += QStringLiteral(" Str:") + r.GetRating(r.strength, true) + QStringLiteral(" End:")
              + r.GetRating(r.endurance, true);
        if (r.strength >= 10)
            l4 += QStringLiteral(" ") + r.GetPrefsShort();
    }
    m_lines[3] = l4;
    m_lines[4] = r.ShowShortEffects(QStringLiteral("\n"));
    emit changed();
}

void HorseSelectorItem::Click()
{
    SoundEffectPlayer::instance()->PlayTap();
    HorseList::instance()->ClickItem(rowIndex);
}

void RunnerSelectListItem::Init(const RunnerPtr &r, int mode)
{
    runner = r;
    m_name = r ? r->name : QString();
    if (!r)
        m_extra.clear();
    else if (mode == 1)
        m_extra = QStringLiteral("$") + Utils::ShortNumber(r->prize);
    else
        m_extra = r->GetStatusShort();
    emit changed();
}

void RunnerSelectListItem::Click()
{
    SoundEffectPlayer::instance()->PlayTap();
    // The tap is heard even when there is no handler or horse.
    if (onSelect && runner)
        onSelect(runner);
}

} // namespace qm
