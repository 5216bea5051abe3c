#pragma once

// Scripts of the services area: the name the client sends is the name the server routes.
namespace qm::proto::services {

// The rewarded advert: "ad-reward.php?c=" and the check number. Both sides compute the number
// from the player's current nextAdReward value t: an MT19937 generator seeded with the low 32
// bits of t, then MT_rand(kAdCheckMin, kAdCheckMax) on it.
inline constexpr const char *kAdReward = "ad-reward.php";
inline constexpr int kAdCheckMin = 1;
inline constexpr int kAdCheckMax = 99999999;

// Every script of this area the client can send (the route test walks it).
inline constexpr const char *kClientScripts[] = {
    kAdReward,
    nullptr, // end marker
};

// The help pages and the billboards' pages, relative to the site base address; every one
// answers on the game's own server.
namespace site {
inline constexpr const char *kWikiHome = "wiki/";
inline constexpr const char *kWikiTraining = "wiki/Training";
inline constexpr const char *kWikiAirport = "wiki/Airport";
inline constexpr const char *kWikiScienceLab = "wiki/Science_Lab";
inline constexpr const char *kWikiStudFarm = "wiki/Stud_Farm";
inline constexpr const char *kWikiTown = "wiki/Town";
inline constexpr const char *kWikiBetting = "wiki/Betting";
inline constexpr const char *kWikiPassport = "wiki/Passport";
inline constexpr const char *kWikiPoorPerformance = "wiki/Poor_Performance";
inline constexpr const char *kWikiFriends = "wiki/Friends";
inline constexpr const char *kStudio = "studio/";
inline constexpr const char *kBillboardFeeds = "billboards/meadowmill-feeds";
inline constexpr const char *kBillboardSaddlery = "billboards/hoofandhorn-saddlery";
inline constexpr const char *kBillboardFriends = "billboards/friends";
inline constexpr const char *kPages[] = {
    kWikiHome, kWikiTraining, kWikiAirport, kWikiScienceLab, kWikiStudFarm, kWikiTown, kWikiBetting,
    kWikiPassport, kWikiPoorPerformance, kWikiFriends, kStudio, kBillboardFeeds, kBillboardSaddlery,
    kBillboardFriends, nullptr,
};
// Generated avatar pictures: "avatar/" + player id + ".png" (100 px) or "-big.png" (300 px).
inline constexpr const char *kAvatarFolder = "avatar/";
} // namespace site

} // namespace qm::proto::services
