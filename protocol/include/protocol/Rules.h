#pragma once

#include <array>
#include <cstdint>

// Game rules both sides apply: the server enforces them, the client shows and counts down by them.
namespace qm::proto::rules {

// Waits in seconds before a horse can be fed, trained or brushed again.
inline constexpr std::int64_t kFeedWait = 27000;
inline constexpr std::int64_t kFeedPlusWait = 259200;
inline constexpr std::int64_t kTrainWait = 27000;
inline constexpr std::int64_t kBrushWait = 84600;

// Stud fee limits in game dollars by pedigree rating (0-31).
inline constexpr std::array<std::int64_t, 32> kStudMin = {
    0, 400, 1'000, 2'500, 6'200, 16'000, 40'000, 100'000, 250'000, 600'000, 1'500'000, 3'800'000,
    9'700'000, 25'000'000, 64'000'000, 160'000'000, 410'000'000, 1'000'000'000, 2'700'000'000,
    6'800'000'000, 17'000'000'000, 45'000'000'000, 115'000'000'000, 310'000'000'000, 870'000'000'000,
    2'500'000'000'000, 7'600'000'000'000, 24'000'000'000'000, 75'000'000'000'000, 250'000'000'000'000,
    850'000'000'000'000, 3'000'000'000'000'000,
};
inline constexpr std::array<std::int64_t, 32> kStudMax = {
    0, 999, 2'499, 6'199, 15'999, 39'999, 99'999, 249'999, 599'999, 1'499'999, 3'799'999, 9'699'999,
    24'999'999, 63'999'999, 159'999'999, 409'999'999, 999'999'999, 2'699'999'999, 6'799'999'999,
    16'999'999'999, 44'999'999'999, 114'999'999'999, 309'999'999'999, 869'999'999'999,
    2'499'999'999'999, 7'599'999'999'999, 23'999'999'999'999, 74'999'999'999'999, 249'999'999'999'999,
    849'999'999'999'999, 3'000'000'000'000'000, 10'000'000'000'000'000,
};
// 0 outside the table.
constexpr std::int64_t studMin(int breeding)
{
    return breeding >= 0 && breeding < 32 ? kStudMin[std::size_t(breeding)] : 0;
}
constexpr std::int64_t studMax(int breeding)
{
    return breeding >= 0 && breeding < 32 ? kStudMax[std::size_t(breeding)] : 0;
}

} // namespace qm::proto::rules
