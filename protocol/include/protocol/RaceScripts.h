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

// Our server's betting window: a race takes bets from the draw of its field until this many
// seconds before its start. The betting panel counts down to the same moment.
inline constexpr int BettingClosesBeforeStart = 10;

// Every script of this area the client can send (the route test walks it).
inline constexpr std::array kClientScripts{
    GetNextRace, GetRaces, GetRace, GetActivity, EnterHorse,
    ScratchHorse, GetRaceableHorses, NewbieRace, MakeBet, GetNextBettingRace,
    GetBetSlips,
};

} // namespace qm::proto::race
