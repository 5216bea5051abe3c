/*
 * Fetches the country list, narrows it to one level and asks the server to move the player to the
 * chosen entry. Init sends the request, and GetCountriesReturn stores the answer and only then
 * shows the panel. FillCountries derives two parallel lists from it, the texts to show and the ids
 * to send, and m_choice indexes both. A level change filters the stored countries again without a
 * new request.
 */
#include "world/Airport.h"

#include <algorithm>

#include "core/GameManager.h"
#include "platform/Log.h"
#include "protocol/WorldScripts.h"
#include "ui/common/Navigator.h"

namespace qm {

const std::vector<std::vector<int>> &Airport::LevelCodes()
{
    static const std::vector<std::vector<int>> codes = {
        {4}, {1}, {9}, {8}, {2}, {5}, {3}, {10}, {11}, {12}, {13}, {18, 19}, {7}, {0}, {16, 17}, {15},
    };
    return codes;
}

// Entry i names the codes in LevelCodes()[i], so the two lists must keep the same order and
// length.
QStringList Airport::levels() const
{
    return {QStringLiteral("Starter (under 10 wins)"), QStringLiteral("Beginner (PR 10 and below)"),
            QStringLiteral("Beginner II (PR 10 and below)"), QStringLiteral("Intermediate (PR 8-15)"),
            QStringLiteral("Intermediate II (PR 8-15)"), QStringLiteral("Pro (PR 13-20)"),
            QStringLiteral("Pro II (PR 13-20)"), QStringLiteral("Champion (PR 18-25)"),
            QStringLiteral("Champion II (PR 18-25)"), QStringLiteral("Elite (PR 23-30)"),
            QStringLiteral("Elite II (PR 23-30)"), QStringLiteral("Evo (PR 31+)"), QStringLiteral("Open"),
            QStringLiteral("Open II"), QStringLiteral("Private"), QStringLiteral("Open III")};
}

void Airport::Register(Navigator *nav)
{
    Airport *a = instance();
    nav->registerPanel(QStringLiteral("Airport"), a, [a](const NavArgs &) { a->Init(); });
}

void Airport::ResetForTests()
{
    if (!current)
        return;
    current->hide();
    current->m_countries.clear();
    current->m_level = current->m_choice = 0;
    current->m_options.clear();
    current->m_ids.clear();
}

void Airport::Init()
{
    GameManager::instance()->RequestAPI(
        QString::fromLatin1(proto::world::GetCountries), [](const Json &j) { Airport::instance()->GetCountriesReturn(j); },
        {}, true);
}

void Airport::GetCountriesReturn(const Json &j)
{
    m_countries.clear();
    bool ok = false;
    const int n = j.str("countries").trimmed().toInt(&ok);
    // A count that isn't a number skips the loop, and the panel opens with empty lists. A count of
    // "3" reads the prefixes c0, c1 and c2; an entry that can't be created is left out.
    for (int i = 0; ok && i < n; ++i)
        if (CountryPtr c = CountryData::Create(QStringLiteral("c") + QString::number(i), j))
            m_countries.push_back(std::move(c));
    FillCountries();
    MoveToTop();
    show();
}

void Airport::setLevel(int l)
{
    if (l == m_level)
        return;
    m_level = l;
    // Sent before the refill, so a handler called directly still reads the previous level's
    // options.
    emit levelChanged();
    // The level drop-down refreshes the countries whenever it changes.
    FillCountries();
}

// Fills m_options and m_ids in step, so one index fits both. A level outside the table leaves both
// empty.
void Airport::FillCountries()
{
    m_options.clear();
    m_ids.clear();
    const auto &table = LevelCodes();
    if (m_level >= 0 && m_level < int(table.size())) {
        const std::vector<int> &codes = table[size_t(m_level)];
        for (const CountryPtr &c : m_countries) {
            if (std::find(codes.begin(), codes.end(), c->requirements) == codes.end())
                continue;
            m_options << c->countryName + QStringLiteral(" (") + QString::number(c->numUsers) + QLatin1Char(')');
            m_ids.push_back(c->countryID);
        }
    }
    emit optionsChanged();
    m_choice = 0;
    // Sent even if the choice was already 0, because position 0 may now be another country.
    emit choiceChanged();
}

void Airport::setChoice(int c)
{
    if (c == m_choice)
        return;
    m_choice = c;
    emit choiceChanged();
}

void Airport::ClickChangeCountry()
{
    // Also covers an empty list, where the default choice 0 has no id behind it.
    if (m_choice < 0 || size_t(m_choice) >= m_ids.size())
        return;
    qCDebug(lcWorld) << "airport dialog: travel to" << m_ids[size_t(m_choice)];
    GameManager::instance()->RequestAPI(
        QString::fromLatin1(proto::world::ChangeCountry) + QStringLiteral("?c=") + QString::number(m_ids[size_t(m_choice)]),
        [](const Json &j) {
            // Only the presence of the key counts; without it the panel stays open.
            if (!j.has("success"))
                return;
            GameManager::instance()->ClearChat();
            Airport::instance()->Close();
        });
}

void Airport::Close()
{
    hide();
}

} // namespace qm
