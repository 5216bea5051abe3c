#pragma once

// Who may enter a race: the entry script refuses by these rules and the race list marks the
// races a horse cannot enter by the same ones.
namespace qm::proto::race {

// Restriction codes a race carries in spec1/spec2.
enum Special : int {
    NoSpecial = 0,
    Open = 1,
    Group1 = 2,
    Group2 = 3,
    Group3 = 4,
    NoWins = 5,
    Mares = 6,
    Geldings = 7,
    Stallions = 8,
    Newborns = 9,
    Days4to8 = 10,
    Days9Plus = 11,
    Cup = 12,
    Halloween = 13,
    Zombie = 14,
    Ghost = 15,
    Vampire = 16,
    RaceOfChampions = 17,
    RaceOfEvolution = 18,
    HolidaySpecial = 19,
};

// Ages in days of the age-limited races.
inline constexpr int kNewbornMaxAge = 3;
inline constexpr int kYoungMinAge = 4;
inline constexpr int kYoungMaxAge = 8;
inline constexpr int kSeniorMinAge = 9;
// The lowest pedigree rating of the Race of Evolution.
inline constexpr int kEvolutionMinRating = 31;

// Entries close this many seconds before the start, when the field is drawn (our server's pace;
// a race answer carries the time at its server's pace).
inline constexpr int EntriesCloseBeforeStart = 90;

// The horse facts a restriction looks at.
struct Entrant
{
    int gender = 0; // 1 mare, 2 gelding, 3 stallion
    int age = 0; // days
    int group = 3;
    int wins = 0;
    int breeding = 0;
};

constexpr bool meetsSpecial(const Entrant &h, int special)
{
    switch (special) {
    case Group1: return h.group == 1;
    case Group2: return h.group == 2;
    case Group3: return h.group == 3;
    case NoWins: return h.wins == 0;
    case Mares: return h.gender == 1;
    case Geldings: return h.gender == 2;
    case Stallions: return h.gender == 3;
    case Newborns: return h.age <= kNewbornMaxAge;
    case Days4to8: return h.age >= kYoungMinAge && h.age <= kYoungMaxAge;
    case Days9Plus: return h.age >= kSeniorMinAge;
    case RaceOfEvolution: return h.breeding >= kEvolutionMinRating;
    default: return true;
    }
}

// The first restriction the horse fails, or 0 when it meets both.
constexpr int failedRestriction(const Entrant &h, int special1, int special2)
{
    if (!meetsSpecial(h, special1))
        return special1;
    if (special2 > 0 && !meetsSpecial(h, special2))
        return special2;
    return 0;
}

} // namespace qm::proto::race
