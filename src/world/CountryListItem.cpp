/*
 * Plays the tap sound for a row's two buttons and passes the row's country to AirportNew, which
 * does the work.
 */
#include "world/CountryListItem.h"

#include "ui/common/SoundEffectPlayer.h"
#include "world/AirportNew.h"

namespace qm {

CountryListItem::CountryListItem(int index, CountryPtr country, bool current, QObject *parent)
    : QObject(parent), m_index(index), m_country(std::move(country)), m_current(current)
{
}

void CountryListItem::ClickInfo()
{
    SoundEffectPlayer::instance()->PlayTap();
    AirportNew::instance()->ShowCountry(m_country);
}

void CountryListItem::ClickGo()
{
    SoundEffectPlayer::instance()->PlayTap();
    AirportNew::instance()->ClickChangeCountry(m_country);
}

// ShowCountry calls this on every row, so the test limits the signal to rows that really change.
void CountryListItem::setSelected(bool s)
{
    if (s == m_selected)
        return;
    m_selected = s;
    emit selectedChanged();
}

} // namespace qm
