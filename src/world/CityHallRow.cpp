/*
 * Stores what one city hall row displays and forwards its click, with the row's index, to the
 * CityHall singleton, which picks the service.
 */
#include "world/CityHallRow.h"

#include "world/CityHall.h"

namespace qm {

CityHallRow::CityHallRow(int index, QString icon, const QString &text, QString buttonText, QColor iconBackground,
                         QObject *parent)
    : QObject(parent), m_index(index), m_icon(std::move(icon)), m_text(text), m_button(std::move(buttonText)),
      m_background(iconBackground)
{
}

void CityHallRow::Click()
{
    CityHall::instance()->ClickCTA(m_index);
}

} // namespace qm
