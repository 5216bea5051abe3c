/*
 * Runs the tabbed airport: it fetches the countries, lists those of one tab as rows, shows the
 * details of one of them and sends the travel request. GetCountriesReturn stores the answer and
 * hands the remembered tab to ShowCountries, which rebuilds the rows and passes the first one to
 * ShowCountry. Tab clicks enter at ShowCountries too, working on the stored list. The tab strip is
 * separate state: a position from 0 to 1 and two widths, from which updateArrows works out the
 * arrows.
 */
#include "world/AirportNew.h"

#include <algorithm>

#include "core/GameManager.h"
#include "core/GameSettings.h"
#include "model/PlayerData.h"
#include "platform/Log.h"
#include "protocol/WorldScripts.h"
#include "ui/common/Navigator.h"
#include "world/CountryListItem.h"

namespace qm {

// The position in this table is the tab number. It is saved in the settings and compared with
// fixed numbers in ShowCountries, so reordering the entries changes which tab a saved number opens
// and how the strip scrolls.
const std::vector<AirportNew::CountryType> &AirportNew::Types()
{
    static const std::vector<CountryType> types = {
        {"Starter", {4}, "Starter Countries are for players with less than 10 wins"},
        {"Beginner", {1, 9}, "Beginner countries are for Pedigree Rating 10 and below"},
        {"Open", {0, 7, 14, 15, 16}, "Open countries for horses of any Pedigree"},
        {"Intermediate", {2, 8}, "Intermediate countries are for Pedigree Rating 8-15 horses"},
        {"Pro", {3, 5}, "Pro countries are for Pedigree Rating 13-20 horses"},
        {"Champion", {10, 11}, "Champion countries are for Pedigree Rating 18-25 horses"},
        {"Elite", {12, 13, 17}, "Elite countries are for Pedigree Rating 23-30 horses"},
        {"Evo", {18, 19, 20, 21}, "Evo countries are for Pedigree Rating 31+ horses"},
    };
    return types;
}

// Searches the tabs in order; code 9, for example, gives 1, the Beginner tab.
int AirportNew::TypeOf(int code)
{
    const auto &types = Types();
    for (size_t t = 0; t < types.size(); ++t)
        if (std::find(types[t].codes.begin(), types[t].codes.end(), code) != types[t].codes.end())
            return int(t);
    return -1;
}

void AirportNew::Register(Navigator *nav)
{
    AirportNew *a = instance();
    nav->registerPanel(QStringLiteral("AirportNew"), a, [a](const NavArgs &) { a->Init(); });
}

void AirportNew::ResetForTests()
{
    if (!current)
        return;
    AirportNew *a = current;
    a->hide();
    a->ClearRows();
    a->m_countries.clear();
    a->m_fetched = false;
    a->m_type = 0;
    a->m_typeInfo.clear();
    a->m_shown.reset();
    a->m_strip = a->m_visibleWidth = a->m_contentWidth = 0;
    a->m_left = a->m_right = false;
}

QStringList AirportNew::tabNames() const
{
    QStringList out;
    for (const CountryType &t : Types())
        out << QString::fromLatin1(t.toggle);
    return out;
}

void AirportNew::Init()
{
    qCDebug(lcWorld) << "airport: init";
    GameManager::instance()->RequestAPI(
        QString::fromLatin1(proto::world::GetCountries), [](const Json &j) { AirportNew::instance()->GetCountriesReturn(j); }, {},
        true);
}

void AirportNew::GetCountriesReturn(const Json &j)
{
    m_countries.clear();
    bool ok = false;
    const int n = j.str("countries").trimmed().toInt(&ok);
    for (int i = 0; ok && i < n; ++i)
        if (CountryPtr c = CountryData::Create(QStringLiteral("c") + QString::number(i), j))
            m_countries.push_back(std::move(c));
    // Must be set before ShowCountries, which otherwise returns before it builds rows.
    m_fetched = true;
    const GameSettings *settings = GameManager::instance()->gameSettings;
    int type = settings ? settings->lastCountryType : 0;
    // The saved number may not fit the table; tab 0 is used then.
    if (type < 0 || type >= int(Types().size()))
        type = 0;
    // Set before ShowCountries, because the typeChanged sent there also announces this text.
    m_typeInfo = QString::fromLatin1(Types()[size_t(type)].description);
    ShowCountries(type);
    emit hereChanged();
    MoveToTop();
    updateArrows();
    show();
}

// The name must match a table entry exactly; an unknown one changes nothing.
void AirportNew::ClickTypeToggle(const QString &toggleName)
{
    const auto &types = Types();
    for (size_t t = 0; t < types.size(); ++t) {
        if (toggleName == QLatin1String(types[t].toggle)) {
            m_typeInfo = QString::fromLatin1(types[t].description);
            ShowCountries(int(t));
            return;
        }
    }
}

// Selects a tab, remembers it in the settings and rebuilds its rows. Tabs 0 to 3 pull the strip to
// its start if it is past the middle, tabs 5 and up pull it to the end if it is before the middle,
// and tab 4 leaves it alone.
void AirportNew::ShowCountries(int type)
{
    if (type < 0 || type >= int(Types().size()))
        return;
    m_type = type;
    if (GameSettings *settings = GameManager::instance()->gameSettings) {
        settings->lastCountryType = type;
        settings->Save();
    }
    emit typeChanged();
    // Before the first answer only the tab is remembered; there is nothing to list yet.
    if (!m_fetched)
        return;
    // Keep the chosen tab in view.
    if (type <= 3 && m_strip > 0.5)
        setStripPosition(0);
    else if (type >= 5 && m_strip < 0.5)
        setStripPosition(1);

    ClearRows();
    // Most players first. The sort is stable, so counts of 5, 9, 5 become 9, 5, 5 with the two
    // fives in their earlier order. It reorders m_countries itself.
    std::stable_sort(m_countries.begin(), m_countries.end(),
                     [](const CountryPtr &a, const CountryPtr &b) { return a->numUsers > b->numUsers; });
    const PlayerPtr me = PlayerData::SignedIn();
    // 0 stands for no country, and the "here > 0" test below keeps it from marking a row as
    // current.
    const int here = me ? me->countryID : 0;
    const std::vector<int> &codes = Types()[size_t(type)].codes;
    // A row's index is its place in this tab, not in m_countries.
    for (const CountryPtr &c : m_countries)
        if (std::find(codes.begin(), codes.end(), c->requirements) != codes.end())
            m_rows.append(new CountryListItem(int(m_rows.size()), c, c->countryID == here && here > 0, this));
    m_rowModel.SetRows(m_rows);
    emit rowsChanged();
    if (!m_rows.isEmpty())
        ShowCountry(static_cast<CountryListItem *>(m_rows.front())->countryData());
    else {
        // An empty tab drops the country shown before, so no details from another tab remain.
        m_shown.reset();
        emit countryChanged();
    }
}

// The model is emptied before the rows are deleted, so it isn't left with pointers to deleted
// objects. qDeleteAll leaves the list itself filled, hence the clear after it.
void AirportNew::ClearRows()
{
    m_rowModel.Clear();
    qDeleteAll(m_rows);
    m_rows.clear();
}

// Stays empty until an answer has arrived, so a list still loading isn't reported as having no
// countries.
QString AirportNew::emptyText() const
{
    return m_rows.isEmpty() && m_fetched ? QStringLiteral("No countries of this kind are open right now.") : QString();
}

void AirportNew::ShowCountry(const CountryPtr &country)
{
    if (!country)
        return;
    m_shown = country;
    for (QObject *o : m_rows) {
        auto *row = static_cast<CountryListItem *>(o);
        // Compares the pointers, not the ids, so the country has to be the same object the row
        // holds.
        row->setSelected(row->countryData() == country);
    }
    emit countryChanged();
}

QString AirportNew::playerCount() const
{
    return m_shown ? QStringLiteral("Players (") + QString::number(m_shown->numUsers) + QLatin1Char(')') : QString();
}

QString AirportNew::hereText() const
{
    const PlayerPtr me = PlayerData::SignedIn();
    if (!me || me->countryID <= 0)
        return QStringLiteral("You are not in a country yet: pick one to race in");
    return QStringLiteral("You are racing in ") + me->countryName;
}

void AirportNew::ClickChangeCountry(const CountryPtr &country)
{
    if (!country)
        return;
    qCDebug(lcWorld) << "airport: travel to" << country->countryID;
    GameManager::instance()->RequestAPI(
        QString::fromLatin1(proto::world::ChangeCountry) + QStringLiteral("?c=") + QString::number(country->countryID),
        [](const Json &j) {
            if (!j.has("success"))
                return; // the reason came as a message; the airport stays open
            GameManager::instance()->ClearChat();
            AirportNew *a = AirportNew::instance();
            a->Close();
            // hereText is worked out on each read, so views need this signal to read it again.
            emit a->hereChanged();
            // The old country's race panels go; the race view starts over in the new one.
            Navigator *nav = Navigator::instance();
            for (const char *panel : {"RaceResults", "RaceList", "BettingPanel"})
                nav->close(QString::fromLatin1(panel));
            nav->open(QStringLiteral("Races"));
        });
}

// Clamps the position and snaps it to the ends: 0.995 becomes 1, which lets the right arrow
// disappear although the view stopped just short of the end.
void AirportNew::setStripPosition(double p)
{
    p = std::clamp(p, 0.0, 1.0);
    if (p < 0.01)
        p = 0;
    else if (p > 0.99)
        p = 1;
    if (p != m_strip) {
        m_strip = p;
        emit stripChanged();
    }
    updateArrows();
}

// Neither arrow shows while the content fits or the visible width is still 0. The signal goes out
// only when an arrow changes, so calling this often is cheap.
void AirportNew::updateArrows()
{
    const bool scrollable = m_contentWidth > m_visibleWidth && m_visibleWidth > 0;
    const bool left = scrollable && m_strip > 0;
    const bool right = scrollable && m_strip < 1;
    if (left != m_left || right != m_right) {
        m_left = left;
        m_right = right;
        emit stripChanged();
    }
}

void AirportNew::clickLeftArrow()
{
    // The position is a fraction of the hidden width, so this step moves by one visible width: 300
    // visible of 900 gives 300 / 600 = 0.5. The test above also rules out a division by zero.
    if (m_contentWidth > m_visibleWidth)
        setStripPosition(m_strip - m_visibleWidth / (m_contentWidth - m_visibleWidth));
}

void AirportNew::clickRightArrow()
{
    // Overshoot is clamped by the setter: 300 visible of 700 steps by 0.75, so 0.5 ends at 1.
    if (m_contentWidth > m_visibleWidth)
        setStripPosition(m_strip + m_visibleWidth / (m_contentWidth - m_visibleWidth));
}

void AirportNew::SetStripSize(double visibleWidth, double contentWidth)
{
    m_visibleWidth = std::max(0.0, visibleWidth);
    m_contentWidth = std::max(0.0, contentWidth);
    updateArrows();
}

// Hides the panel only; the countries, rows and tab stay as they were.
void AirportNew::Close()
{
    hide();
}

} // namespace qm
