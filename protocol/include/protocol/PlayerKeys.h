#pragma once

// The player's generic fields: the server adds them to every signed-in answer, the client's
// PlayerData reads them from any answer.
namespace qm::proto::player {

inline constexpr char Id[] = "pid";
inline constexpr char Cash[] = "cash";
inline constexpr char Zelcoins[] = "cash2";
inline constexpr char Hbucks[] = "hbucks";
inline constexpr char CountryId[] = "cid";
inline constexpr char CountryName[] = "cname";
inline constexpr char Vip[] = "vip";
inline constexpr char AgeRestricted[] = "agerest";
inline constexpr char NextAdReward[] = "nextAdReward";

inline constexpr const char *kGenericFields[] = {
    Id, Cash, Zelcoins, Hbucks, CountryId, CountryName, Vip, AgeRestricted, NextAdReward,
};

} // namespace qm::proto::player
