/*
 * Shows one ranking at a time but loads them in groups, because one server answer fills several
 * lists. A toggle stores the selected name, finds it in a fixed table and either fills the rows
 * from loaded lists or requests the group. The Got methods parse a whole answer, raise that
 * group's loaded flag and call Populate, which turns the selected list into rows. The same table
 * entry decides which panel a tapped row opens.
 */
#include "social/HallOfFlamePanel.h"

#include <regex>

#include "core/GameManager.h"
#include "model/FieldReader.h"
#include "platform/Log.h"
#include "protocol/SocialScripts.h"
#include "ui/common/Navigator.h"
#include "ui/common/SoundEffectPlayer.h"

namespace qm {

namespace social = proto::social;

void ScoreListItem::Click()
{
    SoundEffectPlayer::instance()->PlayTap();
    HallOfFlamePanel::instance()->ClickItem(score);
}

const std::vector<HallOfFlamePanel::Ranking> &HallOfFlamePanel::Rankings()
{
    // Each entry ties a toggle name to its label, score heading, server source, click target and,
    // through a pointer to member, the list to show. A new ranking needs an entry here and a line
    // in the Got method of its source that fills the list.
    static const std::vector<Ranking> r = {
        {"TopPlayers", "Top Players", "Prize", Stats, Profile, &HallOfFlamePanel::topPlayers},
        {"TopFriends", "Top Friends", "Prize", Stats, Profile, &HallOfFlamePanel::topFriends},
        {"TopCurrentHorses", "Top Horses", "Prize", Stats, Horse, &HallOfFlamePanel::topCurrent},
        {"TopAllTimeHorses", "All-Time Horses", "Prize", Stats, Horse, &HallOfFlamePanel::topAllTime},
        {"Score", "Score", "Score", HofScores, Profile, &HallOfFlamePanel::topScores},
        {"RaceOfChampions", "Race of Champions", "Cups", HofScores, Profile, &HallOfFlamePanel::topROC},
        {"Hardcore", "Hardcore", "Score", HofScores, Profile, &HallOfFlamePanel::topHCScores},
        {"TopCurrentEvo", "Top Evo Horses", "Prize", ExtStats, Horse, &HallOfFlamePanel::topCurrentEvo},
        {"TopAllTimeEvo", "All-Time Evo", "Prize", ExtStats, Horse, &HallOfFlamePanel::topAllTimeEvo},
        {"TopEvoPlayer", "Evo Players", "Prize", ExtStats, Profile, &HallOfFlamePanel::topEvoPlayer},
        {"TopCurrentTeam", "Teams This Week", "Wins", ExtStats, Team, &HallOfFlamePanel::topCurrentTeam},
    };
    return r;
}

// The result points into the static table and so stays valid. An unknown or empty name gives null,
// which callers have to check.
const HallOfFlamePanel::Ranking *HallOfFlamePanel::Find(const QString &name)
{
    for (const Ranking &r : Rankings())
        if (name == QLatin1String(r.name))
            return &r;
    return nullptr;
}

bool HallOfFlamePanel::TargetOf(const QString &ranking, Target *target)
{
    const Ranking *r = Find(ranking);
    // A null target is accepted when only the name is being tested; for an unknown name the
    // caller's value is left untouched.
    if (r && target)
        *target = r->target;
    return r != nullptr;
}

QStringList HallOfFlamePanel::rankingNames() const
{
    // Built in table order, like rankingLabels, so position i in both lists means the same
    // ranking.
    QStringList out;
    for (const Ranking &r : Rankings())
        out << QLatin1String(r.name);
    return out;
}

QStringList HallOfFlamePanel::rankingLabels() const
{
    QStringList out;
    for (const Ranking &r : Rankings())
        out << QLatin1String(r.label);
    return out;
}

QString HallOfFlamePanel::scoreHeading() const
{
    const Ranking *r = Find(m_selection);
    return r ? QLatin1String(r->scoreHeading) : QString();
}

void HallOfFlamePanel::Register(Navigator *nav)
{
    HallOfFlamePanel *p = instance();
    nav->registerPanel(QStringLiteral("HallOfFlamePanel"), p, [p](const NavArgs &) { p->Init(); });
}

void HallOfFlamePanel::Init()
{
    Navigator::instance()->close(QStringLiteral("MapPanel"));
    MoveToTop();
    show();
    m_results = false;
    m_selection.clear();
    for (QObject *o : std::as_const(m_rows))
        o->deleteLater();
    m_rows.clear();
    m_rowModel.Clear();
    // Lowering the flags makes the first toggle of each group fetch again after every opening,
    // though the old lists themselves are still held.
    statsLoaded = hofScoresLoaded = extStatsLoaded = false;
    emit contentChanged();
}

void HallOfFlamePanel::Close()
{
    hide();
    Navigator::instance()->open(QStringLiteral("MapPanel"));
}

void HallOfFlamePanel::ClickTypeToggle(const QString &activeToggle)
{
    if (activeToggle.isEmpty())
        return;
    // Stored before any request goes out, because Populate reads the selection when the answer
    // arrives.
    m_selection = activeToggle;
    emit contentChanged();
    const Ranking *r = Find(activeToggle);
    if (!r)
        return;
    // Picks the flag of the ranking's group. The first tap on "Score" finds hofScoresLoaded false
    // and requests; the answer also fills the "Hardcore" list, so a later tap on that goes
    // straight to Populate.
    const bool loaded = r->source == Stats ? statsLoaded : r->source == HofScores ? hofScoresLoaded : extStatsLoaded;
    if (loaded)
        Populate();
    else
        Request(r->source);
}

void HallOfFlamePanel::Request(Source s)
{
    GameManager *gm = GameManager::instance();
    switch (s) {
    case Stats:
        gm->RequestAPI(QString::fromLatin1(social::GetStats), [](const Json &j) { instance()->GotStats(j); }, {}, true);
        break;
    case HofScores:
        gm->RequestAPI(QString::fromLatin1(social::GetHofScores), [](const Json &j) { instance()->GotHofScores(j); }, {}, true);
        break;
    case ExtStats:
        gm->RequestAPI(QString::fromLatin1(social::GetExtStats), [](const Json &j) { instance()->GotExtStats(j); }, {}, true);
        break;
    }
}

HallOfFlamePanel::List HallOfFlamePanel::ParseStatsText(const QString &text, const QString &verb)
{
    List out;
    // The groups capture id, name and score in that order. A ViewUser link with id 42 and text
    // Ann, followed by " - 900", gives id 42, name "Ann" and score "900". The verb goes into the
    // pattern as it is, so it must not contain regex characters.
    const std::regex pattern(".?" + verb.toStdString() + "\\s+([0-9]+)\">(.+)</a>\\s-\\s(.+)");
    int rank = 0;
    for (const QString &piece : text.split(QStringLiteral("<br>"))) {
        const std::string s = piece.toStdString();
        std::smatch m;
        if (!std::regex_search(s, m, pattern))
            continue;
        bool ok = false;
        const qint64 id = QString::fromStdString(m[1].str()).toLongLong(&ok);
        if (!ok)
            continue;
        // The rank goes up only for accepted pieces, so skipped text leaves no gap. The
        // constructor takes score before name, the reverse of the capture order.
        out.emplace_back(++rank, QString::fromStdString(m[3].str()), QString::fromStdString(m[2].str()), id);
    }
    return out;
}

HallOfFlamePanel::List HallOfFlamePanel::ReadNumbered(const Json &j, const char *rank, const char *score, const char *name,
                                                      const char *id)
{
    List out;
    for (int i = 1;; ++i) {
        const std::string n = std::to_string(i);
        // The rank key alone decides where the list ends: with hofsr1 and hofsr2 present and
        // hofsr3 missing, two entries are read. The other three keys share the same number, and
        // the score stays text.
        if (!j.has(rank + n))
            break;
        bool ok = false;
        const int r = FieldReader::ParseInt(j.str(rank + n), &ok);
        const qint64 link = FieldReader::ParseInt64(j.str(id + n), &ok);
        out.emplace_back(r, j.str(score + n), j.str(name + n), link);
    }
    return out;
}

void HallOfFlamePanel::GotStats(const Json &j)
{
    topPlayers = ParseStatsText(j.str("tp"), QStringLiteral("ViewUser"));
    topFriends = ParseStatsText(j.str("tfb"), QStringLiteral("ViewUser"));
    topCurrent = ParseStatsText(j.str("th"), QStringLiteral("ViewHorse"));
    topAllTime = ParseStatsText(j.str("that"), QStringLiteral("ViewHorse"));
    // Raised only after all four lists are filled, since the flag vouches for each ranking of this
    // source.
    statsLoaded = true;
    Populate();
}

void HallOfFlamePanel::GotHofScores(const Json &j)
{
    topScores = ReadNumbered(j, "hofsr", "hofssc", "hofsu", "hofsuid");
    topROC = ReadNumbered(j, "hofrcr", "hofrcsc", "hofrcu", "hofrcuid");
    topHCScores = ReadNumbered(j, "hofhr", "hofhsc", "hofhu", "hofhuid");
    hofScoresLoaded = true;
    Populate();
}

void HallOfFlamePanel::GotExtStats(const Json &j)
{
    topCurrentEvo = ReadNumbered(j, "evoc", "evovp", "evocn", "evocid");
    topAllTimeEvo = ReadNumbered(j, "evoac", "evoavp", "evoacn", "evoacid");
    topEvoPlayer = ReadNumbered(j, "evop", "evopch", "evopnm", "evopid");
    topCurrentTeam = ReadNumbered(j, "team", "teamww", "teamnm", "teamid");
    extStatsLoaded = true;
    Populate();
}

void HallOfFlamePanel::Populate()
{
    m_results = true;
    // A tapped row calls into this panel, so rows are left to the event loop to delete rather than
    // destroyed on the spot.
    for (QObject *o : std::as_const(m_rows))
        o->deleteLater();
    m_rows.clear();
    // The member pointer selects the list, which is copied into currentList. The selection counted
    // is the one at this moment, not the one that was active when the request went out.
    if (const Ranking *r = Find(m_selection))
        currentList = this->*(r->list);
    for (const ScoreData &s : currentList)
        m_rows.append(new ScoreListItem(s, this));
    m_rowModel.SetRows(m_rows);
    emit contentChanged();
}

void HallOfFlamePanel::ClickItem(const ScoreData &s)
{
    const Ranking *r = Find(m_selection);
    if (!r)
        return;
    Navigator *nav = Navigator::instance();
    switch (r->target) {
    case Profile: nav->open(QStringLiteral("PlayerProfile"), NavArgs::Id(s.linkID)); break;
    case Horse: nav->open(QStringLiteral("RunnerDetail"), NavArgs::Id(s.linkID)); break;
    case Team: {
        // Team ids are narrowed to 32 bits and read as signed before widening again: 4294967290
        // becomes -6, while ids up to 2147483647 pass unchanged.
        NavArgs a = NavArgs::Id(qint64(int32_t(s.linkID)));
        a.mode = 0; // viewing
        nav->open(QStringLiteral("TeamDetailPanel"), a);
        break;
    }
    }
}

void HallOfFlamePanel::ResetForTests()
{
    hide();
    for (QObject *o : std::as_const(m_rows))
        o->deleteLater();
    m_rows.clear();
    m_rowModel.Clear();
    m_selection.clear();
    m_results = false;
    currentList.clear();
    statsLoaded = hofScoresLoaded = extStatsLoaded = false;
}

} // namespace qm
