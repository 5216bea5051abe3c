#pragma once

#include <array>

// Scripts of the race area: the name the client sends is the name the server routes.
namespace qm::proto::race {

inline constexpr char GetNextRace[] = "get-next-race.php";
inline constexpr char GetRaces[] = "get-races.php";
inline constexpr char GetRace[] = "get-race.php";
inline constexpr char GetActivity[] = "get-act-new.php";
inline constexpr char EnterHorse[] = "enter-horse.php";
inline constexpr char ScratchHorse[] = "scratch-horse.php";
inline constexpr char GetRaceableHorses[] = "get-raceable-horses.php";
inline constexpr char NewbieRace[] = "newbie-race.php";
inline constexpr char MakeBet[] = "make-bet.php";
inline constexpr char GetNextBettingRace[] = "get-next-betting-race.php";
// Our server's: the player's slips on a race, with their dividends once it is decided.
inline constexpr char GetBetSlips[] = "get-bet-slips.php";
// Every race the player's horses are entered in, in every country: those to come, then the
// recent results.
inline constexpr char GetMyRaces[] = "get-my-races.php";

// Our server's betting window: a race takes bets from the draw of its field until this many
// seconds before its start. The betting panel counts down to the same moment.
inline constexpr int BettingClosesBeforeStart = 10;

// Every script of this area the client can send (the route test walks it).
inline constexpr std::array kClientScripts{
    GetNextRace, GetRaces, GetRace, GetActivity, EnterHorse,
    ScratchHorse, GetRaceableHorses, NewbieRace, MakeBet, GetNextBettingRace,
    GetBetSlips, GetMyRaces,
};

// The answer of GetMyRaces: races under "r" + N (the race keys, the upcoming ones soonest first,
// then the run ones newest first), each with its country and the player's horses in it under
// "r" + N + "e" + K.
namespace myraces {
inline constexpr char CountryId[] = "countryid";
inline constexpr char CountryName[] = "countryname";
inline constexpr char Entry[] = "e";
inline constexpr char HorseId[] = "id";
inline constexpr char HorseName[] = "name";
inline constexpr char Place[] = "place"; // finishing place, once run
inline constexpr char Prize[] = "prize"; // prize money won, once run
// Run races are listed for this long (world seconds) and at most this many.
inline constexpr int FinishedWithinSeconds = 24 * 3600;
inline constexpr int FinishedKept = 20;
} // namespace myraces

} // namespace qm::proto::race
