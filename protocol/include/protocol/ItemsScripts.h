#pragma once

#include <array>

// Scripts of the items area: the name the client sends is the name the server routes.
namespace qm::proto::items {

// Storage and equipment.
inline constexpr char GetAllUserItems[] = "get-all-user-items.php";
inline constexpr char GetUserItems[] = "get-user-items.php";
inline constexpr char EquipItem[] = "equip-item.php";
inline constexpr char EquipTreat[] = "equip-treat.php";
inline constexpr char UnequipItem[] = "unequip-item.php";
// The blacksmith.
inline constexpr char RepairItem[] = "repair-item.php";
inline constexpr char RepairItems[] = "repair-items.php";
inline constexpr char DestroyItem[] = "destroy-item.php";
// The shop.
inline constexpr char GetShopItems[] = "get-shop-items.php";
inline constexpr char BuyShopPermaItem[] = "buy-shop-perma-item.php";
// The science lab, and its frozen horses (the horse picker's search).
inline constexpr char BuyScienceItem[] = "buy-science-item.php";
inline constexpr char GetFrozenHorses[] = "get-frozen-horses-new.php";

// Every script of this area the client can send (the route test walks it).
inline constexpr std::array kClientScripts{GetAllUserItems, GetUserItems,     EquipItem,      EquipTreat,
                                           UnequipItem,     RepairItem,       RepairItems,    DestroyItem,
                                           GetShopItems,    BuyShopPermaItem, BuyScienceItem, GetFrozenHorses};

} // namespace qm::proto::items
