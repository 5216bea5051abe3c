/*
 * Reads horses from answers into shared records, keeps the items each horse wears, and stores
 * per-race data such as odds and barrier under the race id. Create handles general horse data and
 * finishes a cached read by announcing the change, so views redraw after all fields are set.
 * CreateRunnerRaceData handles a race entry and checks it before changing anything. Both go
 * through GetCachedCreate, so a horse seen in a stable and in a race is one object. Worn items are
 * found by type, and the item methods work to keep one per type.
 */
#include "model/RunnerData.h"

#include <algorithm>
#include <limits>

#include "model/FieldReader.h"
#include "model/RecordChanges.h"
#include "util/Utils.h"
#include "protocol/HorseKeys.h"
#include "protocol/RaceKeys.h"
#include "protocol/Rules.h"

namespace qm {

namespace {
namespace key = proto::horse;
namespace rkey = proto::race::key;
const QString kGameOwner = QStringLiteral("Quellmare");
} // namespace

const std::array<int64_t, 32> RunnerData::StudMin = proto::rules::kStudMin;
const std::array<int64_t, 32> RunnerData::StudMax = proto::rules::kStudMax;

int64_t RunnerData::GetStudMin(int breeding) { return proto::rules::studMin(breeding); }

int64_t RunnerData::GetStudMax(int breeding) { return proto::rules::studMax(breeding); }

RunnerPtr RunnerData::GetCachedCreate(int64_t runnerID)
{
    // Id 0 gets a fresh record outside the map; otherwise all horses without an id would share one
    // object and overwrite each other.
    if (runnerID == 0)
        return std::make_shared<RunnerData>();
    RunnerPtr &slot = cached[runnerID];
    if (!slot) {
        slot = std::make_shared<RunnerData>();
        slot->id = runnerID;
    }
    return slot;
}

void RunnerData::ReadOwner(const FieldReader &r, const char *idKey, const char *nameKey)
{
    // Without a readable owner id the name is left alone too, so id and name do not drift apart.
    // Owner 0 means the game itself, and its fixed name is used whatever the name key says.
    if (!r.get(idKey, owner))
        return;
    if (owner == 0)
        ownerName = kGameOwner;
    else
        r.get(nameKey, ownerName);
}

void RunnerData::Changed() const
{
    RecordChanges::instance()->RunnerChanged(id);
}

RunnerPtr RunnerData::Create(const QString &pre, const Json &j, bool noCache, bool overwriteSlots)
{
    Utils::Log("pre=" + pre);
    const FieldReader r(j, pre);

    RunnerPtr h;
    // An uncached record belongs to the caller alone. A missing id is accepted here and stays at
    // its default, whereas the cached path needs the id to find its record.
    if (noCache) {
        h = std::make_shared<RunnerData>();
        r.get(key::Id, h->id);
    } else {
        int64_t id = 0;
        if (!r.get(key::Id, id)) {
            Utils::Log("horse without id skipped: " + pre);
            return nullptr;
        }
        h = GetCachedCreate(id);
    }

    RunnerData &d = *h;
    // Answers name the same field in different ways. The keys are tried in turn, so when several
    // are present the last readable one wins; the order matters here and for the colours, breeding
    // and owner below.
    r.get(key::Name, d.name);
    r.get("horsename", d.name);
    r.get("hname", d.name);
    r.getColor(key::Col1, d.col1);
    r.getColor(key::Col2, d.col2);
    r.getColor("color1", d.col1);
    r.getColor("color2", d.col2);
    r.getColor(key::Col3, d.col3);
    r.getColor(key::Col4, d.col4);
    r.getColor(key::Col5, d.col5);
    r.get(key::Age, d.age);
    r.get(key::Group, d.group);
    r.getMoney(key::Prize, d.prize);
    r.get(key::Wins, d.wins);
    r.get(key::Places, d.places);
    r.get(key::Shows, d.shows);
    r.get(key::Races, d.races);
    r.get(key::Cups, d.cups);
    r.getFlag(key::Feed, d.feed);
    r.getFlag(key::Train, d.train);
    r.getFlag(key::Brush, d.brush);
    r.get(key::FeedTime, d.feedTime);
    r.get(key::SaleTime, d.sellTime);
    r.get(key::PurchaseTime, d.purchaseTime);
    r.get(key::TrainTime, d.trainTime);
    r.get(key::BrushTime, d.brushTime);
    r.get(key::Happy, d.happy);
    r.get(key::Health, d.health);
    r.get(key::Gender, d.gender);
    r.get(key::Breeding, d.breeding);
    r.get("pqual", d.breeding);
    r.getIfNotEmpty(key::Sire, d.sire);
    r.getIfNotEmpty(key::Dam, d.dam);
    r.get(key::Strength, d.strength);
    r.get(key::Endurance, d.endurance);
    r.get(key::StartStrength, d.startStrength);
    r.get(key::StartEndurance, d.startEndurance);
    r.get(key::Breeder, d.breederName);
    r.get(key::Form, d.form);
    r.get(key::Colored, d.colored);
    r.get(key::Stud, d.stud);
    r.get(key::StudFarm, d.studFarm);
    // A present but empty cost is skipped, which keeps the known stud fee.
    if (r.has(key::Cost) && !r.text(key::Cost).isEmpty())
        r.getMoney(key::Cost, d.studCost);
    r.get(key::BreederId, d.breederId);
    r.get(key::Alive, d.alive);
    r.get(key::Boosters, d.boosters);
    r.get("owner", d.ownerName);
    r.getFlag(key::Mine, d.mine);
    r.get(key::Roid, d.roid);
    r.get(key::NextBirth, d.nextBirth);
    d.ReadOwner(r, key::OwnerId, key::OwnerName);
    d.ReadOwner(r, "userid", "username");
    // The first condition key stands for the whole group: without it the other four are not looked
    // at.
    if (r.has(key::Cond1)) {
        r.get(key::Cond1, d.cond1);
        r.get(key::Cond2, d.cond2);
        r.get(key::Cond3, d.cond3);
        r.get(key::Cond4, d.cond4);
        r.get(key::Cond5, d.cond5);
    }
    r.get("entered", d.enteredIn);
    r.get("enteredshort", d.enteredInShort);
    // Read after the plain "entered" keys, so it overrides them. The short number is replaced only
    // for a real race, that is an id above 0.
    if (r.get(key::EnteredRace, d.enteredIn) && d.enteredIn > 0 && r.has(key::EnteredRaceShort))
        d.enteredInShort = Utils::GetShortID(r.text(key::EnteredRaceShort));

    // Slot keys name the horse by id, whatever prefix the answer used for the rest.
    for (int slot = 1; slot <= 2; ++slot) {
        // Horse 57 has its second slot under "h57itemslot2id", so the id must be set before this
        // point. The slot numbers 1 and 2 are also the item types Saddle and Shoe, which is why
        // slot can be passed as the type.
        const QString stem = QStringLiteral("h") + QString::number(d.id) + QStringLiteral("itemslot") + QString::number(slot);
        if (AnswerIndex::Has(j, (stem + QStringLiteral("id")).toStdString())) {
            if (ItemPtr item = d.ParseItem(j, stem, slot))
                item->slot = slot;
        } else if (overwriteSlots) {
            // A missing slot key means an empty slot only when the caller asks for overwriting;
            // otherwise the answer is taken as partial and the worn item stays.
            d.RemoveItemOfType(slot);
        }
    }

    if (r.get(key::Treat, d.treat)) {
        if (d.treat < 1) {
            d.RemoveItemOfType(ItemData::Treat);
        } else {
            r.get(key::TreatLeft, d.treatLeft);
            ItemPtr t = d.GetItemOfTypeOrCreate(ItemData::Treat);
            // Treat 3 becomes catalogue item 153. The id has to be set before the name, because
            // GetItemName looks at the record itself.
            t->itemID = int(int64_t(d.treat) + 150);
            t->itemName = t->GetItemName();
            t->itemLevel = -1;
            t->treatLeft = d.treatLeft;
        }
    } else if (overwriteSlots && !r.has(key::Treat)) {
        // Reached when the treat could not be read. The has check separates a missing key, which
        // removes the treat, from an unreadable one, which keeps it.
        d.RemoveItemOfType(ItemData::Treat);
    }

    if (r.get(key::Dna, d.dna) && d.dna >= 1) {
        // Reusing an existing certificate keeps repeated answers from adding a second one.
        ItemPtr c = d.GetItemOfTypeOrCreate(ItemData::DnaCertificate);
        c->itemID = 303;
        c->itemName = c->GetItemName();
        c->itemLevel = -1;
    }
    // Every view showing this horse redraws it.
    if (!noCache)
        h->Changed();
    return h;
}

std::vector<RunnerPtr> RunnerData::CreateList(const QString &stem, const Json &j, bool noCache, bool overwriteSlots, int from)
{
    const AnswerIndex index(j);
    std::vector<RunnerPtr> list;
    // A negative start is raised to 0. Broken entries are skipped without ending the list; the
    // first number with no id key does end it.
    for (int n = std::max(from, 0);; ++n) {
        const QString pre = stem + QString::number(n);
        if (!AnswerIndex::Has(j, (pre + QStringLiteral("id")).toStdString()))
            break;
        if (RunnerPtr h = Create(pre, j, noCache, overwriteSlots))
            list.push_back(std::move(h));
    }
    return list;
}

// Reads one starter of a race and links it to that race through GetRunnerRaceData. Unlike Create
// it does not announce a change.
RunnerPtr RunnerData::CreateRunnerRaceData(const QString &pre, const Json &j, int64_t raceID, int barrier)
{
    const FieldReader r(j, pre);
    // Check the entry's format before touching the cached horse, so a broken entry changes nothing.
    int64_t id = 0;
    QString name;
    QColor cols[5];
    const auto &colKeys = key::kColours;
    // The values go into locals, and the first key that fails stops further reading through the
    // short-circuit.
    bool ok = r.get(key::Id, id) && r.get(key::Name, name);
    for (int i = 0; ok && i < 5; ++i)
        ok = r.getColor(colKeys[i], cols[i]);
    float odds = 0;
    // The same variable takes all three odds because this only tests that they can be read;
    // RunnerRaceData::Create reads them again and stores them.
    ok = ok && r.get(rkey::Win, odds) && r.get(rkey::Place, odds) && r.get(rkey::Show, odds);
    if (!ok) {
        Utils::Log("race entry skipped: " + pre);
        return nullptr;
    }

    RunnerPtr h = GetCachedCreate(id);
    h->name = name;
    h->col1 = cols[0];
    h->col2 = cols[1];
    h->col3 = cols[2];
    h->col4 = cols[3];
    h->col5 = cols[4];
    Utils::Log("Adding " + name);
    Utils::Log("Coloured " + name);
    // Cleared first, so a horse without a saddle key in this answer does not keep the saddle of an
    // earlier one.
    h->saddle = 0;
    r.get(key::Saddle, h->saddle);
    Utils::Log("Saddled " + name);
    r.get(key::Boosters, h->boosters);
    Utils::Log("Boosters " + name);
    h->ReadOwner(r, key::OwnerId, key::OwnerName);
    Utils::Log("Owned " + name);

    RunnerRaceDataPtr rd = h->GetRunnerRaceData(raceID);
    // Gives 0 to 19, the same each time for a given race and horse. Race 12345 and horse 678 leave
    // 5 and 18, together 23, so 3 and a jump of 0.075. Reducing both ids before adding avoids
    // overflow, and the extra 20 brings negative remainders back into range.
    const int64_t sum = ((raceID % 20 + id % 20) % 20 + 20) % 20;
    rd->jump = float(sum) / 40.0f;
    rd->Create(pre, j, barrier);
    return h;
}

bool RunnerRaceData::Create(const QString &pre, const Json &j, int barrierNo)
{
    const FieldReader r(j, pre);
    barrier = barrierNo;
    float o1 = 0, o2 = 0, o3 = 0;
    // The odds are taken over together or not at all, so a partly readable set cannot mix with
    // older values. The fields after them are read either way; the result reports on the odds
    // alone.
    const bool ok = r.get(rkey::Win, o1) && r.get(rkey::Place, o2) && r.get(rkey::Show, o3);
    if (ok) {
        odds1 = o1;
        odds2 = o2;
        odds3 = o3;
    }
    r.get(key::Boosters, boosters);
    r.get(rkey::Fx, fxID);
    r.get(rkey::Scenario, scenario);
    r.get(rkey::Time, totalTime);
    return ok;
}

RunnerRaceDataPtr RunnerData::GetRunnerRaceData(int64_t raceID)
{
    // operator[] adds an empty pointer for a new race, and the reference lets it be filled in
    // place.
    RunnerRaceDataPtr &rd = runnerRaceData[raceID];
    if (!rd)
        rd = std::make_shared<RunnerRaceData>();
    return rd;
}

ItemPtr RunnerData::ParseItem(const Json &j, const QString &pre, int type)
{
    const FieldReader r(j, pre);
    int itemID = 0;
    // An unreadable id leaves the worn item untouched and returns it, possibly nullptr. An id of 0
    // is a statement that the slot is empty, so the item is taken off.
    if (!r.get("id", itemID))
        return GetItemOfType(type);
    if (itemID == 0) {
        RemoveItemOfType(type);
        return nullptr;
    }
    // An item of this type already worn is changed in place, so whoever holds that pointer sees
    // the new values.
    ItemPtr item = GetItemOfTypeOrCreate(type);
    item->itemID = itemID;
    item->itemName = ItemData::GetItemName(itemID);
    r.get("level", item->itemLevel);
    r.get("col3", item->special1);
    r.get("col4", item->special2);
    r.get("col5", item->special3);
    r.get("cond", item->condition);
    Utils::Log("created item of type " + QString::number(type));
    return item;
}

// With saddle A and shoe B worn, adding shoe C gives A, C: the new item keeps the old one's
// position. An item without a rival goes to the end.
void RunnerData::AddItem(const ItemPtr &item)
{
    if (!item)
        return;
    // The item takes the place of the first entry of its type (or of itself, when it sits here
    // under another type); every other entry of that type and every other copy of it leave.
    size_t at = equipped.size();
    for (size_t i = 0; i < equipped.size(); ++i)
        if (equipped[i] == item || equipped[i]->itemType == item->itemType) {
            at = i;
            break;
        }
    if (at == equipped.size())
        equipped.push_back(item);
    else
        equipped[at] = item;
    // Runs from the back so that erasing does not shift entries still to be checked. The test
    // happens before the decrement, so the last index visited is at + 1 and the item just placed
    // is never removed.
    for (size_t i = equipped.size(); i-- > at + 1;)
        if (equipped[i] == item || equipped[i]->itemType == item->itemType)
            equipped.erase(equipped.begin() + std::ptrdiff_t(i));
}

bool RunnerData::DropItem(const ItemPtr &item)
{
    // Compares pointers, so a different record with the same item id is not taken off.
    const auto it = std::find(equipped.begin(), equipped.end(), item);
    if (it == equipped.end())
        return false;
    equipped.erase(it);
    return true;
}

ItemPtr RunnerData::GetItemOfType(int type) const
{
    for (const ItemPtr &e : equipped)
        if (e->itemType == type)
            return e;
    return nullptr;
}

ItemPtr RunnerData::GetItemOfTypeOrCreate(int type)
{
    if (ItemPtr e = GetItemOfType(type))
        return e;
    auto item = std::make_shared<ItemData>();
    item->itemType = type;
    // A new saddle starts with the horse's own three saddle colours, which ParseItem may then
    // replace with those from the answer.
    if (type == ItemData::Saddle) {
        item->special1 = Utils::ColorToUInt(col3);
        item->special2 = Utils::ColorToUInt(col4);
        item->special3 = Utils::ColorToUInt(col5);
    }
    equipped.push_back(item);
    return item;
}

ItemPtr RunnerData::RemoveItemOfType(int type)
{
    const auto it = std::find_if(equipped.begin(), equipped.end(), [type](const ItemPtr &e) { return e->itemType == type; });
    if (it == equipped.end())
        return nullptr;
    // Copied before the erase, so the caller still gets the item after the list has let go of it.
    ItemPtr item = *it;
    equipped.erase(it);
    return item;
}

ItemPtr RunnerData::RemoveItem(int itemID)
{
    Utils::Log("REMOVE ITEM " + QString::number(itemID));
    // Matches the catalogue id instead of the type and takes off the first match; nullptr means
    // none was worn.
    const auto it = std::find_if(equipped.begin(), equipped.end(), [itemID](const ItemPtr &e) { return e->itemID == itemID; });
    if (it == equipped.end())
        return nullptr;
    ItemPtr item = *it;
    equipped.erase(it);
    return item;
}

void RunnerData::ResetCacheForTests() { cached.clear(); }

} // namespace qm
