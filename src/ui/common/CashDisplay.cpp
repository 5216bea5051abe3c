/*
 * Turns the signed-in player's balance for the chosen mode into an icon name and a short text.
 * setMode does not reread the balance, so UpdateValue has to follow it.
 */
#include "ui/common/CashDisplay.h"

#include "model/PlayerData.h"
#include "util/Utils.h"

namespace qm {

void CashDisplay::setMode(int mode)
{
    if (m_mode == mode)
        return;
    m_mode = mode;
    emit changed();
}

void CashDisplay::UpdateValue()
{
    const PlayerPtr p = PlayerData::SignedIn();
    // Signed out, the last text and icon stay.
    if (!p)
        return;
    switch (m_mode) {
    case Dollars:
        m_icon = coin;
        m_value = QStringLiteral("$") + Utils::ShortNumber(p->cash);
        break;
    case Zelcoins:
        m_icon = hcCoin;
        m_value = QStringLiteral("$") + Utils::ShortNumber(p->cash2);
        break;
    case Tokens:
        m_icon = tokens;
        m_value = Utils::ShortNumber(p->tokens);
        break;
    default:
        return;
    }
    emit changed();
}

} // namespace qm
