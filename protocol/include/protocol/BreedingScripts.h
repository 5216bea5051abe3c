#pragma once

// Scripts of the breeding area: the name the client sends is the name the server routes.
namespace qm::proto::breeding {

// Stud farm (search, the mare pickers of the stud farm and the science lab, breeding).
inline constexpr const char kGetStudHorses[] = "get-stud-horses.php";
inline constexpr const char kGetBreedableMares[] = "get-breedable-mares.php";
inline constexpr const char kGetBreedableMares2[] = "get-breedable-mares2.php";
inline constexpr const char kBreedHorse[] = "breed-horse.php";
// Horse designer and stable painter.
inline constexpr const char kNameHorse[] = "name-horse.php";
inline constexpr const char kRandomName[] = "random-name.php";
inline constexpr const char kPaintStables[] = "paint-stables.php";
// Horse market: new horses and players' horses for sale.
inline constexpr const char kGetMarketHorses[] = "get-market-horses.php";
inline constexpr const char kBuyMarketHorse[] = "buy-market-horse.php";

// Every script of this area the client can send (the route test walks it).
inline constexpr const char *kClientScripts[] = {
    kGetStudHorses, kGetBreedableMares, kGetBreedableMares2, kBreedHorse, kNameHorse,
    kRandomName,    kPaintStables,      kGetMarketHorses,    kBuyMarketHorse,
    nullptr, // end marker
};

} // namespace qm::proto::breeding
