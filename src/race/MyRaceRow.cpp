/*
 * Reads the player's races from a flat JSON object and turns each into the texts of one list row.
 * ReadAll builds the entries, a MyRaceRow takes over one of them, and its getters work out title,
 * place and result on request. The start time is the exception: its text is stored, and UpdateWhen
 * has to be called again as time passes. finished() decides whether the outcome may be told.
 */
#include "race/MyRaceRow.h"

#include <cmath>

#include "model/FieldReader.h"
#include "platform/Clock.h"
#include "util/Utils.h"
#include "protocol/RaceScripts.h"

namespace qm {

namespace key = proto::race::myraces;

QString MyRaceEntry::HorseNames() const
{
    QStringList names;
    for (const Horse &h : horses)
        names << (h.name.isEmpty() ? QStringLiteral("Unnamed") : h.name);
    // No horses gives an empty string, and three give "A, B and C".
    if (names.size() <= 1)
        return names.value(0);
    const QString last = names.takeLast();
    return names.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

std::vector<MyRaceEntry> MyRaceEntry::ReadAll(const Json &j)
{
    std::vector<MyRaceEntry> out;
    // Races are numbered without gaps: r0, r1 and so on. The first index with no raceid ends the
    // list, so entries after a gap would not be read.
    for (int i = 0;; ++i) {
        const std::string pre = "r" + std::to_string(i);
        if (!j.has(pre + "raceid"))
            break;
        MyRaceEntry e;
        e.race = RaceData::CreateShort(QString::fromStdString(pre), j);
        // A race that cannot be built is passed over, and reading goes on with the next index.
        if (!e.race)
            continue;
        bool ok = false;
        e.countryId = FieldReader::ParseInt64(j.str(pre + key::CountryId), &ok);
        if (!ok)
            e.countryId = 0;
        e.countryName = j.str(pre + key::CountryName);
        for (int k = 0;; ++k) {
            const std::string h = pre + key::Entry + std::to_string(k);
            if (!j.has(h + key::HorseId))
                break;
            Horse horse;
            horse.id = FieldReader::ParseInt64(j.str(h + key::HorseId), &ok);
            // Without a usable id the horse is dropped, while an unreadable place or prize only
            // falls back to 0. A race may therefore be listed with no horses.
            if (!ok || horse.id <= 0)
                continue;
            horse.name = j.str(h + key::HorseName);
            horse.place = FieldReader::ParseInt(j.str(h + key::Place), &ok);
            if (!ok)
                horse.place = 0;
            horse.prize = FieldReader::ParseInt64(j.str(h + key::Prize), &ok);
            if (!ok || horse.prize < 0)
                horse.prize = 0;
            e.horses.push_back(std::move(horse));
        }
        out.push_back(std::move(e));
    }
    return out;
}

// The entry is moved into m_entry, so m_here must read m_entry and not the parameter. Members are
// initialised in declaration order, so m_entry has to stay declared before m_here. A country id of
// 0 means unknown and never counts as here.
MyRaceRow::MyRaceRow(int index, MyRaceEntry entry, int64_t currentCountry, bool resultShown, QObject *parent)
    : QObject(parent)
    , m_index(index)
    , m_entry(std::move(entry))
    , m_here(m_entry.countryId != 0 && m_entry.countryId == currentCountry)
    , m_resultShown(resultShown)
{
    // Fills the stored text at once, so the row has one before the first periodic update.
    UpdateWhen(Clock::nowMs());
}

QString MyRaceRow::title() const
{
    return m_entry.race ? m_entry.race->GetRaceShortDescription() : QString();
}

QString MyRaceRow::details() const
{
    const RacePtr &r = m_entry.race;
    if (!r)
        return {};
    // The separator belongs to the track name, so a race without one starts directly with its
    // length.
    const QString track = r->raceName.isEmpty() ? QString() : r->raceName + QStringLiteral(", ");
    return QStringLiteral("%1%2 m, %3")
        .arg(track, Utils::NiceNumber(r->raceLength), r->GetTrackConditionName());
}

QString MyRaceRow::where() const
{
    const QString name
        = m_entry.countryName.isEmpty() ? QStringLiteral("another country") : m_entry.countryName;
    if (m_here || finished())
        return name;
    return name + QStringLiteral(" (travel there to watch it)");
}

int MyRaceRow::SecondsLeft(int64_t nowMs) const
{
    // With no start time known, the race's own timeToRace is used, which does not move with nowMs.
    if (!m_entry.race || m_entry.race->startAtMs <= 0)
        return m_entry.race ? m_entry.race->timeToRace : 0;
    const int64_t ms = m_entry.race->startAtMs - nowMs;
    // Time left is rounded up, so 0 appears only at the start itself: 1500 ms gives 2, and 1 ms
    // gives 1. Time since the start is rounded down, so -1500 ms gives -1.
    return ms >= 0 ? int((ms + 999) / 1000) : -int((-ms) / 1000);
}

// The status is tested before the clock, so a race with status 3 reads as running even if left is
// still positive. For example, left 125 gives "Starts in 2:05", left 7500 gives "Starts in 2 h 5
// min", and left -150 with status 4 gives "Run 2 min ago".
QString MyRaceRow::WhenText(int left, int status)
{
    if (status >= 4) {
        const int mins = std::max(0, -left) / 60;
        if (mins < 1)
            return QStringLiteral("Just run");
        if (mins < 60)
            return QStringLiteral("Run %1 min ago").arg(mins);
        return QStringLiteral("Run %1 h ago").arg(mins / 60);
    }
    if (status == 3 || left <= 0)
        return QStringLiteral("Running now");
    if (left < 60)
        return QStringLiteral("Starts in %1 s").arg(left);
    if (left < 3600)
        return QStringLiteral("Starts in %1:%2").arg(left / 60).arg(left % 60, 2, 10, QLatin1Char('0'));
    return QStringLiteral("Starts in %1 h %2 min").arg(left / 3600).arg(left % 3600 / 60);
}

bool MyRaceRow::UpdateWhen(int64_t nowMs)
{
    // Until finished() holds, a status of 4 or more is passed on as 3, so the row says "Running
    // now" while result() is still empty.
    const int status = m_entry.race ? (finished() || m_entry.race->status < 4 ? m_entry.race->status : 3) : 0;
    const QString text = WhenText(SecondsLeft(nowMs), status);
    // Signals and returns true only when the wording differs, so frequent calls cost the view
    // nothing.
    if (text == m_when)
        return false;
    m_when = text;
    emit whenChanged();
    return true;
}

QString MyRaceRow::result() const
{
    if (!finished())
        return {};
    const int field = m_entry.race ? m_entry.race->numHorses : 0;
    QStringList parts;
    for (const MyRaceEntry::Horse &h : m_entry.horses) {
        QString line = h.place > 0 ? Utils::Placing(h.place) : QStringLiteral("Unplaced");
        if (h.place > 0 && field > 0)
            line += QStringLiteral(" of %1").arg(field);
        // The horse is named only when several share the race, one line each.
        if (m_entry.horses.size() > 1)
            line = h.name + QStringLiteral(": ") + line;
        // The holiday special pays its prize in Dizaza Zov.
        if (h.prize > 0)
            line += QStringLiteral(", won ")
                + (m_entry.race && m_entry.race->special1 == 19
                        ? QString::number(h.prize) + QStringLiteral(" Dizaza Zov")
                        : Utils::FormatAsDollars(h.prize));
        parts << line;
    }
    return parts.join(QStringLiteral("\n"));
}

bool MyRaceRow::won() const
{
    for (const MyRaceEntry::Horse &h : m_entry.horses)
        if (h.place == 1)
            return true;
    return false;
}

} // namespace qm
