#pragma once

#include <cmath>
#include <cstdint>

// Item and science-lab rules both sides apply: the server charges and checks by them, the client
// prices boosters and steroids and bounds its sliders by them.
namespace qm::proto::items::rules {

inline constexpr int kMaxTreatsPerBuy = 10; // the shop's treat slider: 1 to 10
inline constexpr int kMaxBoosters = 50;     // the lab's booster slider: 1 to 50
inline constexpr int kBoosterRaces = 3;     // races one booster lasts

// Uses a fed treat gives: 10 for the everyday treats (ids below 160), 3 for the rest.
constexpr int treatUses(int itemId) { return itemId < 160 ? 10 : 3; }
// Golden hay a destroyed haystack item of a level (1-5) turns into; 0 for any other level.
constexpr int hayValue(int level) { return level >= 1 && level <= 5 ? 20 << (level - 1) : 0; }

// Horses rated above 30 pay the lab in Zelcoins.
constexpr bool paysZelcoins(int breeding) { return breeding > 30; }
// The Zelcoin price base of a horse: 3000 x 1.8^(rating - 31), as a 32-bit float.
inline float salePriceEvo(int breeding) { return float(std::pow(1.8, double(breeding) - 31.0)) * 3000.0f; }
// A booster or a course of steroids: dollars, or Zelcoins for a horse rated above 30.
inline constexpr std::int64_t kBoosterDollars = 10000;
inline constexpr std::int64_t kSteroidDollars = 50000;
inline std::int64_t zelcoinPrice(int breeding, double fraction)
{
    return std::int64_t(std::floor(std::floor(double(salePriceEvo(breeding)) * 0.3) * fraction));
}
inline std::int64_t boosterPrice(int breeding) { return paysZelcoins(breeding) ? zelcoinPrice(breeding, 0.02) : kBoosterDollars; }
inline std::int64_t steroidPrice(int breeding) { return paysZelcoins(breeding) ? zelcoinPrice(breeding, 0.1) : kSteroidDollars; }
// Per cent chance that a course of steroids kills a horse that has had `roid` before.
constexpr int steroidDeathChance(int roid) { return roid * 10 + 20 > 100 ? 100 : roid * 10 + 20 < 0 ? 0 : roid * 10 + 20; }

} // namespace qm::proto::items::rules
