#pragma once

#include <array>

// Scripts of the breeding area: the name the client sends is the name the server routes.
namespace qm::proto::breeding {

// Stud farm (search, the mare pickers of the stud farm and the science lab, breeding).
inline constexpr char GetStudHorses[] = "get-stud-horses.php";
inline constexpr char GetBreedableMares[] = "get-breedable-mares.php";
inline constexpr char GetBreedableMares2[] = "get-breedable-mares2.php";
inline constexpr char BreedHorse[] = "breed-horse.php";
// Horse designer and stable painter.
inline constexpr char NameHorse[] = "name-horse.php";
inline constexpr char RandomName[] = "random-name.php";
inline constexpr char PaintStables[] = "paint-stables.php";
// Horse market: new horses and players' horses for sale.
inline constexpr char GetMarketHorses[] = "get-market-horses.php";
inline constexpr char BuyMarketHorse[] = "buy-market-horse.php";

// Every script of this area the client can send (the route test walks it).
inline constexpr std::array kClientScripts{
    GetStudHorses, GetBreedableMares, GetBreedableMares2, BreedHorse,      NameHorse,
    RandomName,    PaintStables,      GetMarketHorses,    BuyMarketHorse,
};

} // namespace qm::proto::breeding
