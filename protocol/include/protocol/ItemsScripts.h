#pragma once

// Scripts of the items area: the name the client sends is the name the server routes.
namespace qm::proto::items {

// Storage and equipment.
inline constexpr const char *kGetAllUserItems = "get-all-user-items.php";
inline constexpr const char *kGetUserItems = "get-user-items.php";
inline constexpr const char *kEquipItem = "equip-item.php";
inline constexpr const char *kEquipTreat = "equip-treat.php";
inline constexpr const char *kUnequipItem = "unequip-item.php";
// The blacksmith.
inline constexpr const char *kRepairItem = "repair-item.php";
inline constexpr const char *kRepairItems = "repair-items.php";
inline constexpr const char *kDestroyItem = "destroy-item.php";
// The shop.
inline constexpr const char *kGetShopItems = "get-shop-items.php";
inline constexpr const char *kBuyShopPermaItem = "buy-shop-perma-item.php";
// The science lab and its frozen-horse search.
inline constexpr const char *kBuyScienceItem = "buy-science-item.php";
inline constexpr const char *kGetFrozenHorsesNew = "get-frozen-horses-new.php";

// Every script of this area the client can send (the route test walks it).
inline constexpr const char *kClientScripts[] = {
    kGetAllUserItems, kGetUserItems,  kEquipItem,    kEquipTreat,        kUnequipItem,    kRepairItem, kRepairItems,
    kDestroyItem,     kGetShopItems,  kBuyShopPermaItem, kBuyScienceItem, kGetFrozenHorsesNew,
    nullptr, // end marker
};

} // namespace qm::proto::items
