#pragma once

#include <array>

// Scripts of the services area: the name the client sends is the name the server routes.
namespace qm::proto::services {

// The rewarded advert: "ad-reward.php?c=" and the check number. Both sides compute the number
// from the player's current nextAdReward value t: an MT19937 generator seeded with the low 32
// bits of t, then MT_rand(kAdCheckMin, kAdCheckMax) on it.
inline constexpr char AdReward[] = "ad-reward.php";
inline constexpr int kAdCheckMin = 1;
inline constexpr int kAdCheckMax = 99999999;

// Every script of this area the client can send (the route test walks it).
inline constexpr std::array kClientScripts{AdReward};

// The help pages and the billboards' pages, relative to the site base address; every one
// answers on the game's own server.
namespace site {
inline constexpr char WikiHome[] = "wiki/";
inline constexpr char WikiTraining[] = "wiki/Training";
inline constexpr char WikiAirport[] = "wiki/Airport";
inline constexpr char WikiScienceLab[] = "wiki/Science_Lab";
inline constexpr char WikiStudFarm[] = "wiki/Stud_Farm";
inline constexpr char WikiTown[] = "wiki/Town";
inline constexpr char WikiBetting[] = "wiki/Betting";
inline constexpr char WikiPassport[] = "wiki/Passport";
inline constexpr char WikiPoorPerformance[] = "wiki/Poor_Performance";
inline constexpr char WikiFriends[] = "wiki/Friends";
inline constexpr char Studio[] = "studio/";
inline constexpr char BillboardFeeds[] = "billboards/meadowmill-feeds";
inline constexpr char BillboardSaddlery[] = "billboards/hoofandhorn-saddlery";
inline constexpr char BillboardFriends[] = "billboards/friends";
inline constexpr std::array kPages{
    WikiHome, WikiTraining, WikiAirport, WikiScienceLab, WikiStudFarm, WikiTown, WikiBetting,
    WikiPassport, WikiPoorPerformance, WikiFriends, Studio, BillboardFeeds, BillboardSaddlery,
    BillboardFriends,
};
// Generated avatar pictures: "avatar/" + player id + ".png" (100 px) or "-big.png" (300 px).
inline constexpr char kAvatarFolder[] = "avatar/";
} // namespace site

} // namespace qm::proto::services
