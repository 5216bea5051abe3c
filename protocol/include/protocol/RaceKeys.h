#pragma once

// Keys of one race in an answer, under the race's prefix ("r0raceid"): the server writes them
// (writeRace), the client's RaceData and race entries read them.
namespace qm::proto::race::key {

inline constexpr char RaceId[] = "raceid";
inline constexpr char ShortRaceId[] = "sraceid";
inline constexpr char TrackName[] = "trackname";
inline constexpr char RaceLength[] = "racelength";
// Runners entered (or running once entries close).
inline constexpr char Horses[] = "horses";
inline constexpr char TrackCondition[] = "trackcondition";
inline constexpr char Status[] = "status";
inline constexpr char Spec1[] = "spec1";
inline constexpr char Spec2[] = "spec2";
inline constexpr char Prize1[] = "prize1";
inline constexpr char Prize2[] = "prize2";
inline constexpr char Prize3[] = "prize3";
// Seconds to the start, negative once started.
inline constexpr char TimeToRace[] = "timetorace";
// Seconds before the start at which our server stops taking bets (its own clock's pace).
inline constexpr char BetCloseBefore[] = "betclose";
// Who may enter: the runners the field takes, the pedigree band, and the seconds before the start
// at which entries close (our server's own keys).
inline constexpr char FieldSize[] = "fieldsize";
inline constexpr char MinPed[] = "minped";
inline constexpr char MaxPed[] = "maxped";
inline constexpr char EntryCloseBefore[] = "entryclose";
inline constexpr char TrackStyle[] = "trackstyle";
inline constexpr char Weather[] = "weather";
inline constexpr char RaceType[] = "raceType";
// Results, once run.
inline constexpr char WinnersText[] = "winnerstext";
inline constexpr char LosersText[] = "loserstext";
inline constexpr char Tri[] = "tri";
inline constexpr char Quin[] = "quin";
// Runners under the race prefix: "h0", "h1"... then the horse keys.
inline constexpr char Runner[] = "h";
// A runner's odds.
inline constexpr char Win[] = "win";
inline constexpr char Place[] = "place";
inline constexpr char Show[] = "show";
// A run race's runner: effect, scenario and finishing time.
inline constexpr char Fx[] = "fx";
inline constexpr char Scenario[] = "scen";
inline constexpr char Time[] = "time";

// A bet slip, beside the answer's "betdesc": the bet's id and the odds of its picks when it was
// taken ("1=3.50,3=4.20"; the win odds for the exotic types).
inline constexpr char BetId[] = "betid";
inline constexpr char BetOdds[] = "betodds";
// The player's slips on one race: "slips" of them, each under "s0", "s1"... with its "betid"
// and these. Once the race is decided: what was returned and one line per winning combination
// ("3-1-4 paid 56.78 x $10 = $567").
inline constexpr char Slips[] = "slips";
inline constexpr char Slip[] = "s";
inline constexpr char SlipDesc[] = "desc";
inline constexpr char SlipOdds[] = "odds";
inline constexpr char SlipCost[] = "cost";
inline constexpr char SlipSettled[] = "settled";
inline constexpr char SlipPaid[] = "paid";
inline constexpr char SlipDividends[] = "div";

} // namespace qm::proto::race::key
