/*
 * Finds the first reason that keeps a horse out of a race and words it for the player. WhyNot
 * checks the horse's own state, then the closing of entries, the restrictions, the pedigree range
 * and the field, and returns at the first failure, so the order decides which reason is shown.
 */
#include "race/RaceEntryCheck.h"

#include "protocol/EntryRules.h"

namespace qm {

namespace prace = proto::race;

QString RaceEntryCheck::RestrictionText(int special)
{
    switch (special) {
    case prace::Group1:
        return QStringLiteral("Group 1 horses only");
    case prace::Group2:
        return QStringLiteral("Group 2 horses only");
    case prace::Group3:
        return QStringLiteral("Group 3 horses only");
    case prace::NoWins:
        return QStringLiteral("Only for horses without a win");
    case prace::Mares:
        return QStringLiteral("Mares only");
    case prace::Geldings:
        return QStringLiteral("Geldings only");
    case prace::Stallions:
        return QStringLiteral("Stallions only");
    case prace::Newborns:
        return QStringLiteral("Newborns only (up to %1 days old)").arg(prace::kNewbornMaxAge);
    case prace::Days4to8:
        return QStringLiteral("Only for horses %1 to %2 days old")
            .arg(prace::kYoungMinAge)
            .arg(prace::kYoungMaxAge);
    case prace::Days9Plus:
        return QStringLiteral("Only for horses %1 days or older").arg(prace::kSeniorMinAge);
    case prace::RaceOfEvolution:
        return QStringLiteral("Pedigree %1 or more only").arg(prace::kEvolutionMinRating);
    default:
        return {};
    }
}

QString RaceEntryCheck::WhyNot(const RaceData &race, const RunnerData &horse, int64_t nowMs)
{
    // The horse first: these hold for every race.
    if (horse.alive != 1)
        return QStringLiteral("Cannot race");
    if (horse.colored == 0)
        return QStringLiteral("Name the horse first");
    if (horse.stud == 3)
        return QStringLiteral("For sale");
    if (horse.studFarm > 0)
        return QStringLiteral("At the stud farm");
    if (horse.enteredIn > 0 && horse.enteredIn != race.raceID)
        return QStringLiteral("Already entered in Race #%1").arg(RaceData::DisplayShortRace(horse.enteredIn));
    // The raceID test matters for a race whose id is 0: a horse entered nowhere also has 0 and
    // would otherwise pass here without the checks below.
    if (horse.enteredIn == race.raceID && race.raceID > 0)
        return {}; // entered here: the list offers to scratch it

    // The clock is asked only when the server said when entries close (at its own pace); otherwise
    // the race's status says.
    const bool closedByClock = race.entryCloseBefore >= 0 && race.entryCloseBefore < 3600
        && race.startAtMs > 0 && nowMs >= race.startAtMs - int64_t(race.entryCloseBefore * 1000);
    // With entryCloseBefore at 30, closedByClock turns true 30000 ms before startAtMs. A value
    // below 0, or of 3600 and more, leaves the decision to the status alone.
    if (race.status != 1 || closedByClock)
        return QStringLiteral("Entries closed");

    // Filled by position, so the order here must follow the members of Entrant.
    const prace::Entrant e {horse.gender, horse.age, horse.group, horse.wins, horse.breeding};
    if (const int failed = prace::failedRestriction(e, race.special1, race.special2))
        return RestrictionText(failed);
    // Both ends of the range are allowed. A negative minPed, or a maxPed below minPed, switches
    // the check off.
    if (race.minPed >= 0 && race.maxPed >= race.minPed
        && (horse.breeding < race.minPed || horse.breeding > race.maxPed))
        return QStringLiteral("Pedigree %1 to %2 only").arg(race.minPed).arg(race.maxPed);
    if (race.hasHorse > 0)
        return QStringLiteral("You have a horse in this race");
    // A fieldSize of 0 or less means that no limit is checked.
    if (race.fieldSize > 0 && race.numHorses >= race.fieldSize)
        return QStringLiteral("Race full");
    return {};
}

} // namespace qm
