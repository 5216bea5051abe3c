#include "model/RunnerData.h"

#include <algorithm>
#include <limits>

#include "model/FieldReader.h"
#include "model/RecordChanges.h"
#include "util/Utils.h"

namespace qm {

namespace {
const QString kGameOwner = QStringLiteral("Quellmare");
} // namespace

const std::array<int64_t, 32> RunnerData::StudMin = {
    0LL,
    400LL,
    1'000LL,
    2'500LL,
    6'200LL,
    16'000LL,
    40'000LL,
    100'000LL,
    250'000LL,
    600'000LL,
    1'500'000LL,
    3'800'000LL,
    9'700'000LL,
    25'000'000LL,
    64'000'000LL,
    160'000'000LL,
    410'000'000LL,
    1'000'000'000LL,
    2'700'000'000LL,
    6'800'000'000LL,
    17'000'000'000LL,
    45'000'000'000LL,
    115'000'000'000LL,
    310'000'000'000LL,
    870'000'000'000LL,
    2'500'000'000'000LL,
    7'600'000'000'000LL,
    24'000'000'000'000LL,
    75'000'000'000'000LL,
    250'000'000'000'000LL,
    850'000'000'000'000LL,
    3'000'000'000'000'000LL,
};

const std::array<int64_t, 32> RunnerData::StudMax = {
    0LL,
    999LL,
    2'499LL,
    6'199LL,
    15'999LL,
    39'999LL,
    99'999LL,
    249'999LL,
    599'999LL,
    1'499'999LL,
    3'799'999LL,
    9'699'999LL,
    24'999'999LL,
    63'999'999LL,
    159'999'999LL,
    409'999'999LL,
    999'999'999LL,
    2'699'999'999LL,
    6'799'999'999LL,
    16'999'999'999LL,
    44'999'999'999LL,
    114'999'999'999LL,
    309'999'999'999LL,
    869'999'999'999LL,
    2'499'999'999'999LL,
    7'599'999'999'999LL,
    23'999'999'999'999LL,
    74'999'999'999'999LL,
    249'999'999'999'999LL,
    849'999'999'999'999LL,
    3'000'000'000'000'000LL,
    10'000'000'000'000'000LL,
};

int64_t RunnerData::GetStudMin(int breeding) { return breeding >= 0 && breeding < 32 ? StudMin[size_t(breeding)] : 0; }

int64_t RunnerData::GetStudMax(int breeding) { return breeding >= 0 && breeding < 32 ? StudMax[size_t(breeding)] : 0; }

RunnerPtr RunnerData::GetCachedCreate(int64_t runnerID)
{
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
    if (noCache) {
        h = std::make_shared<RunnerData>();
        r.get("id", h->id);
    } else {
        int64_t id = 0;
        if (!r.get("id", id)) {
            Utils::Log("horse without id skipped: " + pre);
            return nullptr;
        }
        h = GetCachedCreate(id);
    }

    RunnerData &d = *h;
    r.get("name", d.name);
    r.get("horsename", d.name);
    r.get("hname", d.name);
    r.getColor("col1", d.col1);
    r.getColor("col2", d.col2);
    r.getColor("color1", d.col1);
    r.getColor("color2", d.col2);
    r.getColor("col3", d.col3);
    r.getColor("col4", d.col4);
    r.getColor("col5", d.col5);
    r.get("age", d.age);
    r.get("group", d.group);
    r.getMoney("prize", d.prize);
    r.get("wins", d.wins);
    r.get("places", d.places);
    r.get("shows", d.shows);
    r.get("races", d.races);
    r.get("cups", d.cups);
    r.getFlag("feed", d.feed);
    r.getFlag("train", d.train);
    r.getFlag("brush", d.brush);
    r.get("feedt", d.feedTime);
    r.get("salet", d.sellTime);
    r.get("purchaset", d.purchaseTime);
    r.get("traint", d.trainTime);
    r.get("brusht", d.brushTime);
    r.get("happy", d.happy);
    r.get("health", d.health);
    r.get("gender", d.gender);
    r.get("breeding", d.breeding);
    r.get("pqual", d.breeding);
    r.getIfNotEmpty("sire", d.sire);
    r.getIfNotEmpty("dam", d.dam);
    r.get("str", d.strength);
    r.get("end", d.endurance);
    r.get("sstr", d.startStrength);
    r.get("send", d.startEndurance);
    r.get("breeder", d.breederName);
    r.get("cform", d.form);
    r.get("colored", d.colored);
    r.get("stud", d.stud);
    r.get("studfarm", d.studFarm);
    if (r.has("cost") && !r.text("cost").isEmpty())
        r.getMoney("cost", d.studCost);
    r.get("breederId", d.breederId);
    r.get("alive", d.alive);
    r.get("boosters", d.boosters);
    r.get("owner", d.ownerName);
    r.getFlag("mine", d.mine);
    r.get("roid", d.roid);
    r.get("nbirth", d.nextBirth);
    d.ReadOwner(r, "uid", "uname");
    d.ReadOwner(r, "userid", "username");
    if (r.has("cond1")) {
        r.get("cond1", d.cond1);
        r.get("cond2", d.cond2);
        r.get("cond3", d.cond3);
        r.get("cond4", d.cond4);
        r.get("cond5", d.cond5);
    }
    r.get("entered", d.enteredIn);
    r.get("enteredshort", d.enteredInShort);
    if (r.get("rid", d.enteredIn) && d.enteredIn > 0 && r.has("srid"))
        d.enteredInShort = Utils::GetShortID(r.text("srid"));

    // Slot keys name the horse by id, whatever prefix the answer used for the rest.
    for (int slot = 1; slot <= 2; ++slot) {
        const QString stem = QStringLiteral("h") + QString::number(d.id) + QStringLiteral("itemslot") + QString::number(slot);
        if (AnswerIndex::Has(j, (stem + QStringLiteral("id")).toStdString())) {
            if (ItemPtr item = d.ParseItem(j, stem, slot))
                item->slot = slot;
        } else if (overwriteSlots) {
            d.RemoveItemOfType(slot);
        }
    }

    if (r.get("treat", d.treat)) {
        if (d.treat < 1) {
            d.RemoveItemOfType(ItemData::Treat);
        } else {
            r.get("treatleft", d.treatLeft);
            ItemPtr t = d.GetItemOfTypeOrCreate(ItemData::Treat);
            t->itemID = int(int64_t(d.treat) + 150);
            t->itemName = t->GetItemName();
            t->itemLevel = -1;
            t->treatLeft = d.treatLeft;
        }
    } else if (overwriteSlots && !r.has("treat")) {
        d.RemoveItemOfType(ItemData::Treat);
    }

    if (r.get("dna", d.dna) && d.dna >= 1) {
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
    for (int n = std::max(from, 0);; ++n) {
        const QString pre = stem + QString::number(n);
        if (!AnswerIndex::Has(j, (pre + QStringLiteral("id")).toStdString()))
            break;
        if (RunnerPtr h = Create(pre, j, noCache, overwriteSlots))
            list.push_back(std::move(h));
    }
    return list;
}

RunnerPtr RunnerData::CreateRunnerRaceData(const QString &pre, const Json &j, int64_t raceID, int barrier)
{
    const FieldReader r(j, pre);
    // Check the entry's format before touching the cached horse, so a broken entry changes nothing.
    int64_t id = 0;
    QString name;
    QColor cols[5];
    const char *colKeys[5] = {"col1", "col2", "col3", "col4", "col5"};
    bool ok = r.get("id", id) && r.get("name", name);
    for (int i = 0; ok && i < 5; ++i)
        ok = r.getColor(colKeys[i], cols[i]);
    float odds = 0;
    ok = ok && r.get("win", odds) && r.get("place", odds) && r.get("show", odds);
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
    h->saddle = 0;
    r.get("sad", h->saddle);
    Utils::Log("Saddled " + name);
    r.get("boosters", h->boosters);
    Utils::Log("Boosters " + name);
    h->ReadOwner(r, "uid", "uname");
    Utils::Log("Owned " + name);

    RunnerRaceDataPtr rd = h->GetRunnerRaceData(raceID);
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
    const bool ok = r.get("win", o1) && r.get("place", o2) && r.get("show", o3);
    if (ok) {
        odds1 = o1;
        odds2 = o2;
        odds3 = o3;
    }
    r.get("boosters", boosters);
    r.get("fx", fxID);
    r.get("scen", scenario);
    r.get("time", totalTime);
    return ok;
}

RunnerRaceDataPtr RunnerData::GetRunnerRaceData(int64_t raceID)
{
    RunnerRaceDataPtr &rd = runnerRaceData[raceID];
    if (!rd)
        rd = std::make_shared<RunnerRaceData>();
    return rd;
}

ItemPtr RunnerData::ParseItem(const Json &j, const QString &pre, int type)
{
    const FieldReader r(j, pre);
    int itemID = 0;
    if (!r.get("id", itemID))
        return GetItemOfType(type);
    if (itemID == 0) {
        RemoveItemOfType(type);
        return nullptr;
    }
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

void RunnerData::AddItem(const ItemPtr &item)
{
    if (!item)
        return;
    const ItemData *placed = nullptr;
    size_t at = equipped.size();
    for (size_t i = 0; i < equipped.size(); ++i)
        if (equipped[i]->itemType == item->itemType) {
            equipped[i] = item;
            at = i;
            break;
        }
    if (at == equipped.size())
        equipped.push_back(item);
    placed = equipped[at].get();
    // The same object never sits twice in the list (it may have been here under another type).
    for (size_t i = equipped.size(); i-- > 0;)
        if (i != at && equipped[i].get() == placed)
            equipped.erase(equipped.begin() + std::ptrdiff_t(i));
}

bool RunnerData::DropItem(const ItemPtr &item)
{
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
    ItemPtr item = *it;
    equipped.erase(it);
    return item;
}

ItemPtr RunnerData::RemoveItem(int itemID)
{
    Utils::Log("REMOVE ITEM " + QString::number(itemID));
    const auto it = std::find_if(equipped.begin(), equipped.end(), [itemID](const ItemPtr &e) { return e->itemID == itemID; });
    if (it == equipped.end())
        return nullptr;
    ItemPtr item = *it;
    equipped.erase(it);
    return item;
}

void RunnerData::ResetCacheForTests() { cached.clear(); }

} // namespace qm
