#pragma once

#include <array>

// Scripts of the stable area: the name the client sends is the name the server routes.
namespace qm::proto::stable {

inline constexpr char GetStableHorses[] = "get-stable-horses.php";
inline constexpr char ExpandStables[] = "expand-stables.php";
inline constexpr char UnfreezeHorse[] = "res-horse.php";
inline constexpr char GetHorse[] = "get-horse.php";
inline constexpr char GetHorseProgeny[] = "get-horse-progeny.php";
inline constexpr char GetHorsePedigreeTree[] = "get-horse-pedigree-tree.php";
inline constexpr char GetHorseForm[] = "get-horse-form.php";
inline constexpr char FeedHorse[] = "feed-horse.php";
inline constexpr char FeedHorsePlus[] = "feed-horse-plus.php";
inline constexpr char TrainHorse[] = "train-horse.php";
inline constexpr char BrushHorse[] = "brush-horse2.php";
inline constexpr char GeldHorse[] = "geld-horse.php";
inline constexpr char SetFreeHorse[] = "set-free-horse.php";
inline constexpr char SellHorse[] = "sell-horse.php";
inline constexpr char SellHorseNow[] = "sell-horse-new.php";
inline constexpr char BuySellerLicense[] = "buy-seller-license.php";
inline constexpr char BuyMarketPlayerHorse[] = "buy-market-player-horse.php";
inline constexpr char StudHorse[] = "stud-horse.php";
inline constexpr char StudReturn[] = "stud-return.php";
inline constexpr char WinterRace[] = "winter-race.php";

// Every script of this area the client can send (the route test walks it).
inline constexpr std::array kClientScripts{
    GetStableHorses, ExpandStables, UnfreezeHorse, GetHorse, GetHorseProgeny, GetHorsePedigreeTree, FeedHorse,
    FeedHorsePlus, TrainHorse, BrushHorse, GeldHorse, SetFreeHorse, SellHorse, SellHorseNow, BuySellerLicense,
    BuyMarketPlayerHorse, StudHorse, StudReturn, WinterRace, GetHorseForm,
};

} // namespace qm::proto::stable
