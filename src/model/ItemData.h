#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include <QString>

#include "platform/Json.h"

namespace qm {

class ItemData;
using ItemPtr = std::shared_ptr<ItemData>;

// One item, or one stack of identical items, as the server describes it, plus the client's
// item catalogue (names, effect texts, level names and colours, hay values).
class ItemData
{
public:
    enum Type { Saddle = 1, Shoe = 2, Treat = 3, Brush = 4, License = 5, DnaCertificate = 10 };

    int itemID = 0;
    QString itemName;
    int64_t itemCost = 0;
    QString description;
    int itemType = 0;
    int itemLevel = 1;
    int condition = -1;
    int64_t equipItemID = 0;
    int64_t stackItemID = 0;
    int shopItemID = 0;
    int64_t special1 = 0;
    int64_t special2 = 0;
    int64_t special3 = 0;
    int qty = 1;
    int treatLeft = -1;
    int slot = 0;
    bool haystackItem = false;
    int64_t horseID = 0;

    // Shared by id for the run: single items by equip id, stacks by stack id.
    static inline std::map<int64_t, ItemPtr> cachedEquip;
    static inline std::map<int64_t, ItemPtr> cachedStack;

    // Reads the item under pre. Returns nullptr when "id" or "type" is missing or not a number.
    // With useCache the record is the cached one of its stack id (else equip id), updated in place.
    // An item with "hid" is put on that horse, replacing the horse's item of the same type.
    static ItemPtr Create(const QString &pre, const Json &j, bool useCache);

    // Reads the list stem + N (N from 0) while stem + N + "id" exists; broken entries skipped.
    static std::vector<ItemPtr> CreateList(const QString &stem, const Json &j, bool useCache);

    static ItemPtr GetCachedEquip(int64_t id);
    static ItemPtr GetCachedEquip(const QString &id);
    static ItemPtr GetCachedStack(int64_t id);
    static ItemPtr GetCachedStack(const QString &id);
    static ItemPtr GetCachedEquipCreate(int64_t id);
    static ItemPtr GetCachedStackCreate(int64_t id);

    QString GetItemName() const;
    QString GetItemEffect() const;
    QString GetItemTypeName() const;
    QString LevelText() const;
    QString GetItemNamePlusLevel() const;
    QString ConditionText() const;
    QString GetItemInfo() const;
    // Background colour of a level as hex RGB text ("789C37"); "BBBBBB" for unknown levels.
    static QString GetItemBGColor(int itemLevel);
    int GetHayValue() const;
    void GetTreatLeftDefault();
    bool IsDraggable() const { return true; }

    // Catalogue lookups by id, for views that have no record at hand.
    static QString GetItemName(int itemID);
    static QString GetItemEffect(int itemID, int treatLeft);

    // Tests only: forget every cached item.
    static void ResetCacheForTests();
};

} // namespace qm
