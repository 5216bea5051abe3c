/*
 * Builds country records from the numbered keys of a server answer and gives each one its display
 * texts and a generated picture. CreateList walks the prefixes and hands each to Create, which
 * reads through FieldReader and derives the user count from the player text. The race class stays
 * a plain number in the record and becomes text when the Output methods look it up in one shared
 * table. createMap works from the name and no other field.
 */
#include "model/CountryData.h"

#include <algorithm>
#include <cmath>

#include "model/FieldReader.h"
#include "platform/Noise.h"
#include "util/Utils.h"

namespace qm {

namespace {

struct RaceClass
{
    const char *text;
    const char *extended;
};

// The position in this table is the class number that creq carries, so entries must keep their
// order and new ones go at the end: 0 is Open+, 4 is Starter, 21 is Evo II+.
constexpr RaceClass kClasses[] = {
    {"<font color='#993399'>Open+</font>", "(Higher Group Races)"},
    {"<font color='#9C3613'>Beginners</font>", "(Group 3/Newborn)"},
    {"<font color='#333399'>Intermediate+</font>", "(Higher Group Races)"},
    {"<font color='#993333'>Pro+</font>", "(Higher Group Races)"},
    {"<font color='#226622'>Starter</font>", "(Less than 10 Wins)"},
    {"<font color='#993333'>Pro</font>", "(Group 3/Newborn)"},
    {"<font color='#9C3613'>Halloween</font>", "(Race your undead horses)"},
    {"<font color='#993399'>Open</font>", "(Group 3/Newborn)"},
    {"<font color='#333399'>Intermediate</font>", "(Group 3/Newborn)"},
    {"<font color='#9C3613'>Beginner+</font>", "(Higher Group Races)"},
    {"<font color='#993333'>Champion</font>", "(Group 3/Newborn)"},
    {"<font color='#993333'>Champion+</font>", "(Higher Group Races)"},
    {"<font color='#993333'>Elite</font>", "(Group 3/Newborn)"},
    {"<font color='#993333'>Elite+</font>", "(Higher Group Races)"},
    {"<font color='#333399'>Weekly Cup</font>", "(VIP Only)"},
    {"<font color='#993399'>Tournament</font>", "(Tourney No Prize Money)"},
    {"<font color='#993399'>Private</font>", "(Private Rented Country)"},
    {"<font color='#993399'>Private Elite</font>", "(Private Rented Country)"},
    {"<font color='#993399'>Evo</font>", "(Ped 31-40)"},
    {"<font color='#993399'>Evo+</font>", "(Ped 31-40)"},
    {"<font color='#993399'>Evo II</font>", "(Ped 38+)"},
    {"<font color='#993399'>Evo II+</font>", "(Ped 38+)"},
};
constexpr int kClassCount = int(sizeof(kClasses) / sizeof(kClasses[0]));

} // namespace

CountryPtr CountryData::Create(const QString &pre, const Json &j)
{
    const FieldReader r(j, pre);
    auto c = std::make_shared<CountryData>();
    // The id is the one required field; those below may be absent or malformed and then keep their
    // defaults.
    if (!r.get("cid", c->countryID)) {
        Utils::Log("country without id skipped: " + pre);
        return nullptr;
    }
    r.get("cname", c->countryName);
    r.get("creq", c->requirements);
    r.get("players", c->players);
    r.get("ctab", c->tab);
    c->numUsers = CountUsers(c->players);
    return c;
}

std::vector<CountryPtr> CountryData::CreateList(const QString &stem, const Json &j)
{
    const AnswerIndex index(j);
    std::vector<CountryPtr> list;
    for (int n = 0;; ++n) {
        const QString pre = stem + QString::number(n);
        // The first number without a cid key ends the list. A cid that is present but malformed
        // does not: Create returns null for it and the walk goes on.
        if (!AnswerIndex::Has(j, (pre + QStringLiteral("cid")).toStdString()))
            break;
        if (CountryPtr c = Create(pre, j))
            list.push_back(std::move(c));
    }
    return list;
}

int CountryData::CountUsers(const QString &players)
{
    if (players.isEmpty())
        return 0;
    // Two names, each ended by a break, give 2; a last name without its break is not counted.
    return int(players.count(QLatin1Char('\n')));
}

QString CountryData::OutputRequirements() const
{
    if (requirements < 0 || requirements >= kClassCount)
        return QStringLiteral("N/A");
    return QString::fromUtf8(kClasses[requirements].text);
}

QString CountryData::OutputExtendedRequirements() const
{
    if (requirements < 0 || requirements >= kClassCount)
        return QStringLiteral("N/A");
    return QString::fromUtf8(kClasses[requirements].extended);
}

QImage CountryData::createMap() const
{
    // The name's seed and length pick the window of the noise field. At 100 pixels per noise unit
    // the picture spans 2 units each way.
    const float offsetX = float(Utils::GetSeedFromString(countryName)) + 0.4f;
    const float offsetY = float(countryName.size()) + 0.4f;
    Utils::Log(countryName + " seed " + QString::number(Utils::GetSeedFromString(countryName)) + " offsetX " +
               QString::number(offsetX) + " offsetY " + QString::number(offsetY));

    // One fixed permutation for every device, so a name always draws the same map.
    static const GradientNoise noise(0);
    QImage img(MapSize, MapSize, QImage::Format_ARGB32);
    const float half = MapSize / 2.0f;
    for (int y = 0; y < MapSize; ++y) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < MapSize; ++x) {
            // The noise runs about -1..1; the map wants about 0..1.
            const float n = (noise.at(y / 100.0f + offsetX, x / 100.0f + offsetY) + 1.0f) * 0.5f;
            const float d = std::hypot(float(y) - half, float(x) - half);
            // Noise fades with distance from the centre, by about 0.35 in the corner (141 / 400).
            // A noise value of 0 gives n = 0.5, so red is 128 at the centre and 37 in that corner.
            const float red = std::clamp(n - d / 400.0f, 0.0f, 1.0f);
            line[x] = qRgba(int(std::lround(red * 255.0f)), 0, 0, 255);
        }
    }
    return img;
}

} // namespace qm
