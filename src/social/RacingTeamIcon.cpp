/*
 * Switches a team badge between banner, no-team marker, invite control and nothing; the public
 * setters all end in set, which replaces the three flags together, so at most one is on.
 */
#include "social/RacingTeamIcon.h"

#include "util/Utils.h"

namespace qm {

void RacingTeamIcon::set(bool banner, bool noTeam, bool invite)
{
    m_banner = banner;
    m_noTeam = noTeam;
    m_invite = invite;
    emit changed();
}

void RacingTeamIcon::Init(const TeamPtr &team)
{
    if (!team) {
        Hide();
        return;
    }
    Init(team->teamTag, team->textCol, team->bannerCol);
}

void RacingTeamIcon::Init(const QString &tag, const QColor &textCol, const QColor &bannerCol)
{
    m_text = tag;
    // Invalid colours fall back to white on grey, before the brightness test reads the text
    // colour.
    m_textCol = textCol.isValid() ? textCol : QColor(Qt::white);
    m_bannerCol = bannerCol.isValid() ? bannerCol : QColor(Qt::gray);
    m_light = Utils::ColorIsBright(m_textCol);
    set(true, false, false);
}

void RacingTeamIcon::InitNoTeam()
{
    set(false, true, false);
}

void RacingTeamIcon::InitInvite()
{
    set(false, false, true);
}

void RacingTeamIcon::Hide()
{
    set(false, false, false);
}

} // namespace qm
