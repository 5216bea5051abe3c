/*
 * Turns item entries of a server answer into shared ItemData records and supplies their names,
 * effects and level texts from built-in tables. Create picks the record, from the stack cache, the
 * equip cache or new, then overwrites the fields the answer carries and keeps the horses' item
 * links in step with horseID. With caching on, a repeated id updates the same object, so holders
 * of the pointer see the change. The display methods compute their text from the current fields,
 * apart from itemName, which Create stores from the catalogue.
 */
#include "model/ItemData.h"

#include <unordered_map>

#include "model/FieldReader.h"
#include "model/RunnerData.h"
#include "util/Utils.h"

namespace qm {

namespace {

// What the program knows about an item id by itself; level, condition and uses left belong to the
// single ItemData.
struct CatalogueEntry
{
    const char *name;
    const char *effect;
    bool countsUses;   // effect is followed by the uses left and " trainings left)"
};

// Built on the first call and shared by the name and effect lookups. Ids have gaps, such as 302,
// so callers must handle a miss. An entry with countsUses set needs an effect that ends in an open
// bracket, since GetItemEffect appends the rest.
const std::unordered_map<int, CatalogueEntry> &catalogue()
{
    static const std::unordered_map<int, CatalogueEntry> table = {
        {101, {"Gold Plated Shoe", "Horseshoe (+Endurance)", false}},
        {102, {"Carbon Fibre Shoe", "Horseshoe (+Strength)", false}},
        {103, {"Training Shoe", "Horseshoe (+Training)", false}},
        {104, {"Fast Shoe", "Horseshoe (+Fast Conditions)", false}},
        {105, {"Good Shoe", "Horseshoe (+Good Conditions)", false}},
        {106, {"Dead Shoe", "Horseshoe (+Dead Conditions)", false}},
        {107, {"Slow Shoe", "Horseshoe (+Slow Conditions)", false}},
        {108, {"Heavy Shoe", "Horseshoe (+Heavy Conditions)", false}},
        {109, {"Unsullied Shoe", "Horseshoe (Gelding Boost)", false}},
        {110, {"Isolation Shoe", "Horseshoe (6 Horse Race Boost)", false}},
        {111, {"Cobalt Shoe", "Horseshoe (Mid Distance Boost)", false}},
        {112, {"Freedom Shoe", "Horseshoe (Open Race Boost)", false}},
        {113, {"Matriarch Shoe", "Horseshoe (+Child Stats On Breed)", false}},
        {114, {"Blue Suede Shoe", "Horseshoe (Evo Only, +Stud Earnings)", false}},
        {151, {"Carrot", "Carrot (", true}},
        {152, {"Apple", "Apple (", true}},
        {153, {"Watermelon", "Watermelon (", true}},
        {154, {"Sugar Cube", "Sugarcubes (", true}},
        {155, {"Birthday Cake Slice", "Birthday Cake (", true}},
        {156, {"Zombie Jack O'Lantern", "Zombie", false}},
        {157, {"Ghost Jack O'Lantern", "Ghost", false}},
        {158, {"Vampire Jack O'Lantern", "Vampire", false}},
        {159, {"Candy", "Candy (", true}},
        {160, {"2nd Birthday Cake Slice", "Birthday Cake (", true}},
        {161, {"Candy Cane", "Candy Cane (", true}},
        {162, {"3rd Birthday Cake Slice", "Birthday Cake (", true}},
        {163, {"4th Birthday Cake Slice", "Birthday Cake (", true}},
        {164, {"Gingerbread Jockey", "Gingerbread Jockey (", true}},
        {165, {"5th Birthday Cake", "Birthday Cake (", true}},
        {166, {"Festive Pudding", "Festive Pudding (", true}},
        {167, {"Festive Gingerbread", "Festive Gingerbread (", true}},
        {168, {"6th Birthday Cake", "Birthday Cake (", true}},
        {169, {"7th Birthday Cake", "Birthday Cake (", true}},
        {170, {"Mysterious Gift", "", false}},
        {171, {"Festive Candy", "Festive Candy (", true}},
        {172, {"8th Birthday Cake", "Birthday Cake (", true}},
        {173, {"Santa's Stud Muffin", "Muffin (", true}},
        {174, {"9th Birthday Cake", "Birthday Cake (", true}},
        {175, {"Reindeer Lollypop", "Lollypop (", true}},
        {176, {"10th Birthday Cake", "Birthday Cake (", true}},
        {177, {"Snowflake", "Snowflake (", true}},
        {178, {"Toilet Paper", "Toilet Paper (", true}},
        {179, {"11th Birthday Cake", "Birthday Cake (", true}},
        {180, {"Melted Snowman Cookie", "Snowman Cookie (", true}},
        {181, {"12th Birthday Cake", "Birthday Cake (", true}},
        {182, {"Coconut Snowballs", "Coconut Snowballs (", true}},
        {183, {"13th Birthday Cake", "Birthday Cake (", true}},
        {184, {"Fruit Tart", "Fruit Tart (", true}},
        {185, {"14th Birthday Cake", "Birthday Cake (", true}},
        {186, {"Whyte Christmas Slice", "Whyte Christmas Slice (", true}},
        {187, {"15th Birthday Cake", "Birthday Cake (", true}},
        {200, {"Star Brush", "", false}},
        {201, {"Sonic Brush", "", false}},
        {202, {"Rainbow Brush", "", false}},
        {300, {"7 Day Horse Selling License", "", false}},
        {301, {"2 Day Horse Selling License", "", false}},
        {303, {"DNA Certificate", "", false}},
        {401, {"Vertical Stripe Saddle", "Saddle (+Training)", false}},
        {402, {"Horizontal Stripe Saddle", "Saddle (+Training)", false}},
        {403, {"Checkered Saddle", "Saddle (+Training)", false}},
        {404, {"Diamond Saddle", "Saddle (+Training)", false}},
        {405, {"Polkadot Saddle", "Saddle (+Training)", false}},
        {406, {"Star Saddle", "Saddle (+Training)", false}},
        {407, {"Heart Saddle", "Saddle (+Training)", false}},
        {408, {"Flame Saddle", "Saddle (+++Str -End)", false}},
        {409, {"Ice Saddle", "Saddle (+++End -Str)", false}},
        {410, {"Special Halloween Saddle", "Saddle (++Str ++End)", false}},
        {411, {"Hardcore Saddle", "Saddle (+10% Prize Money)", false}},
        {412, {"8-Bit Saddle", "Saddle (8 Bit Boost)", false}},
        {413, {"Victory Saddle", "Saddle (Group 1 Boost)", false}},
        {414, {"Hourglass Saddle", "Saddle (+Training 20day+)", false}},
        {415, {"Valentine Saddle", "Saddle (Breeding Bonus)", false}},
        {416, {"Riches Saddle", "Saddle (+Prize Money)", false}},
        {417, {"Cup Saddle", "Saddle (Cup Win Stat Increase)", false}},
        {418, {"Poor Form Saddle", "Saddle (+Poor Form Boost)", false}},
    };
    return table;
}

struct LevelEntry
{
    const char *name;
    const char *colour;
    int hay;
};

// Levels 1 to 6 index the table directly; any other number falls back to row 0, with no name, grey
// and no hay. Hay doubles from 20 at level 1 to 320 at level 5, but level 6 is worth 0. A new
// level needs both a row and a wider range check.
const LevelEntry &level(int itemLevel)
{
    static const LevelEntry levels[] = {
        {"", "BBBBBB", 0},
        {"Regular", "789C37", 20},
        {"Great", "27C5C0", 40},
        {"Superior", "7724c5", 80},
        {"Exquisite", "c52561", 160},
        {"Grand", "c56a20", 320},
        {"Pristine", "FFFFFF", 0},
    };
    return itemLevel >= 1 && itemLevel <= 6 ? levels[itemLevel] : levels[0];
}

// Uses find rather than the index operator, so asking for an unknown id leaves no empty slot in
// the cache.
ItemPtr lookup(const std::map<int64_t, ItemPtr> &cache, int64_t id)
{
    const auto it = cache.find(id);
    return it == cache.end() ? nullptr : it->second;
}

// Serves both caches: idField says which id member of a new item receives the key. An existing
// item comes back as it is, with all its earlier data.
ItemPtr lookupCreate(std::map<int64_t, ItemPtr> &cache, int64_t id, int64_t ItemData::*idField)
{
    // A reference into the map, so assigning to slot below also stores the new item in the cache.
    ItemPtr &slot = cache[id];
    if (!slot) {
        slot = std::make_shared<ItemData>();
        (*slot).*idField = id;
    }
    return slot;
}

} // namespace

ItemPtr ItemData::Create(const QString &pre, const Json &j, bool useCache)
{
    const FieldReader r(j, pre);
    int id = 0, type = 0;
    // Checked before either cache is touched, so a broken entry cannot leave a blank item behind
    // or alter a known one.
    if (!r.get("id", id) || !r.get("type", type)) {
        Utils::Log("item without id or type skipped: " + pre);
        return nullptr;
    }

    int64_t eid = 0, sid = 0;
    const bool hasEid = r.get("eid", eid);
    const bool hasSid = r.get("sid", sid);
    ItemPtr item;
    // The stack id wins; an equip entry is made only for an item that has no stack id, so no
    // empty twin is left behind in the equip cache.
    if (useCache && hasSid)
        item = GetCachedStackCreate(sid);
    else if (useCache && hasEid)
        item = GetCachedEquipCreate(eid);
    else
        item = std::make_shared<ItemData>();
    // Both ids are recorded even though one chose the record. An item with both is filed by this
    // method under its stack id alone, so GetCachedEquip does not find it on that account.
    if (hasEid)
        item->equipItemID = eid;
    if (hasSid)
        item->stackItemID = sid;

    item->itemID = id;
    item->itemName = item->GetItemName();
    // Compared before the type is overwritten; the horse block below needs to know whether a known
    // item changed its type.
    const bool typeChanged = item->itemType != type;
    item->itemType = type;
    if (type == Saddle || type == Shoe)
        item->slot = type;
    // The key's presence is what counts, not its value. The flag is set here but never cleared, so
    // a cached item keeps it when a later answer lacks the key.
    if (r.has("hs"))
        item->haystackItem = true;
    // -1 marks a count not yet known. A treat whose count is already set keeps it when the item is
    // read again. itemID must be set by now, as the default depends on it.
    if (type == Treat && item->treatLeft == -1)
        item->GetTreatLeftDefault();

    // Keys the answer leaves out keep the values a cached item already has, so a partial answer is
    // enough for an update.
    r.get("cond", item->condition);
    r.get("level", item->itemLevel);
    r.get("spec1", item->special1);
    r.get("spec2", item->special2);
    r.get("spec3", item->special3);

    // Saved first because the next line overwrites horseID. If a cached item on horse 7 arrives
    // with hid 9, it is dropped from 7 and added to 9; with hid 0 it is dropped and added nowhere.
    // A missing or malformed hid leaves the item on its horse.
    const int64_t wasOn = item->horseID;
    if (r.get("hid", item->horseID)) {
        Utils::Log(QStringLiteral("haystackItem=") + (item->haystackItem ? "true" : "false"));
        // A cached item that changed horse leaves the old one, so two horses never share it.
        if (wasOn != 0 && wasOn != item->horseID)
            if (const auto it = RunnerData::cached.find(wasOn); it != RunnerData::cached.end())
                it->second->DropItem(item);
        // The new horse is created in the cache if it is not known yet, while the old one above is
        // just looked up: an unknown horse has nothing to drop. Type and slot are already up to
        // date when AddItem runs; quantity, cost and description are read later.
        if (item->horseID != 0)
            RunnerData::GetCachedCreate(item->horseID)->AddItem(item);
    } else if (typeChanged && item->horseID != 0) {
        // An equip id answered again under another type: the horse wearing it must not end up
        // with two items of one type, so the item moves to its new slot.
        if (const auto it = RunnerData::cached.find(item->horseID); it != RunnerData::cached.end())
            if (it->second->DropItem(item))
                it->second->AddItem(item);
    }

    r.get("qty", item->qty);
    r.get("cost", item->itemCost);
    r.get("desc", item->description);
    return item;
}

std::vector<ItemPtr> ItemData::CreateList(const QString &stem, const Json &j, bool useCache)
{
    const AnswerIndex index(j);
    std::vector<ItemPtr> list;
    for (int n = 0;; ++n) {
        const QString pre = stem + QString::number(n);
        // Numbering must run from 0 without gaps, as the first missing id key ends the list. A
        // malformed entry is skipped and the walk goes on. With caching on, two entries with the
        // same stack id put the same pointer in the list twice.
        if (!AnswerIndex::Has(j, (pre + QStringLiteral("id")).toStdString()))
            break;
        if (ItemPtr item = Create(pre, j, useCache))
            list.push_back(std::move(item));
    }
    return list;
}

ItemPtr ItemData::GetCachedEquip(int64_t id) { return lookup(cachedEquip, id); }

ItemPtr ItemData::GetCachedEquip(const QString &id)
{
    bool ok = false;
    const int64_t n = FieldReader::ParseInt64(id, &ok);
    // Text that is no number gives null instead of a lookup under id 0, the value a failed parse
    // returns.
    return ok ? GetCachedEquip(n) : nullptr;
}

ItemPtr ItemData::GetCachedStack(int64_t id) { return lookup(cachedStack, id); }

ItemPtr ItemData::GetCachedStack(const QString &id)
{
    bool ok = false;
    const int64_t n = FieldReader::ParseInt64(id, &ok);
    return ok ? GetCachedStack(n) : nullptr;
}

ItemPtr ItemData::GetCachedEquipCreate(int64_t id) { return lookupCreate(cachedEquip, id, &ItemData::equipItemID); }

ItemPtr ItemData::GetCachedStackCreate(int64_t id) { return lookupCreate(cachedStack, id, &ItemData::stackItemID); }

QString ItemData::GetItemName(int itemID)
{
    const auto &t = catalogue();
    const auto it = t.find(itemID);
    return it == t.end() ? QStringLiteral("Unknown") : QString::fromUtf8(it->second.name);
}

// Item 151 with 7 uses left gives "Carrot (7 trainings left)", while 101 ignores treatLeft. An
// unknown id and an entry without an effect both give an empty text.
QString ItemData::GetItemEffect(int itemID, int treatLeft)
{
    const auto &t = catalogue();
    const auto it = t.find(itemID);
    if (it == t.end())
        return {};
    QString s = QString::fromUtf8(it->second.effect);
    if (it->second.countsUses)
        s += QString::number(treatLeft) + QStringLiteral(" trainings left)");
    return s;
}

QString ItemData::GetItemName() const { return GetItemName(itemID); }

QString ItemData::GetItemEffect() const { return GetItemEffect(itemID, treatLeft); }

// A type not listed here gives an empty text, so a new type needs its own case.
QString ItemData::GetItemTypeName() const
{
    switch (itemType) {
    case Saddle: return QStringLiteral("Saddle");
    case Shoe: return QStringLiteral("Shoe");
    case Treat: return QStringLiteral("Treat");
    case Brush: return QStringLiteral("Brush");
    case License: return QStringLiteral("License");
    case DnaCertificate: return QStringLiteral("DNA Cert");
    default: return {};
    }
}

QString ItemData::LevelText() const { return QString::fromUtf8(level(itemLevel).name); }

QString ItemData::GetItemNamePlusLevel() const
{
    // Relies on the numeric order of the types: those above Shoe are shown without a level. A Fast
    // Shoe of level 2 reads "Great Fast Shoe".
    if (itemType > Shoe)
        return itemName;
    return LevelText() + QLatin1Char(' ') + itemName;
}

QString ItemData::ConditionText() const
{
    // Two values are special: 0 is a worn-out item, and -1 means there is no condition to show,
    // which GetItemInfo uses to leave out its line.
    if (condition == 0)
        return QStringLiteral("Broken");
    if (condition == -1)
        return {};
    return QString::number(condition) + QLatin1Char('%');
}

QString ItemData::GetItemInfo() const
{
    // A Cobalt Shoe at condition 80 gives "Horseshoe (Mid Distance Boost)", then "Condition: 80%"
    // on a second line.
    QString s = GetItemEffect();
    const QString c = ConditionText();
    if (!c.isEmpty())
        s += QStringLiteral("\nCondition: ") + c;
    return s;
}

// Six hex digits without a leading hash sign; levels outside 1 to 6 give the grey BBBBBB.
QString ItemData::GetItemBGColor(int itemLevel) { return QString::fromUtf8(level(itemLevel).colour); }

int ItemData::GetHayValue() const { return level(itemLevel).hay; }

// Overwrites whatever count is there, so Create calls it just for treats still at -1. Item 155
// starts with 10 uses, item 160 with 3.
void ItemData::GetTreatLeftDefault() { treatLeft = itemID < 160 ? 10 : 3; }

// Empties the maps but not the items: a pointer held elsewhere, for instance by a horse, stays
// valid, yet the next read of the same id makes a separate object.
void ItemData::ResetCacheForTests()
{
    cachedEquip.clear();
    cachedStack.clear();
}

} // namespace qm
