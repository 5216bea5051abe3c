#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include <QColor>
#include <QString>

#include "model/ItemData.h"
#include "model/RunnerRaceData.h"
#include "platform/Json.h"

namespace qm {

class FieldReader;
class RunnerData;
using RunnerPtr = std::shared_ptr<RunnerData>;

// A horse: identity, looks, ratings, care state, career, breeding and sale status, the race it
// is entered in, its equipped items and its race-day data per race. One record per horse id for
// the run; every answer that mentions the horse updates the same object in place.
class RunnerData
{
public:
    int64_t id = 0;
    QString name;
    int age = 0;
    int group = 0;
    int gender = 0;       // 1 mare, 2 gelding, 3 stallion
    int breeding = 0;     // pedigree rating 0..31
    QColor col1, col2, col3, col4, col5;
    int saddle = 0;
    int races = 0, wins = 0, places = 0, shows = 0, cups = 0;
    int64_t prize = 0;
    bool feed = false, train = false, brush = false;
    int64_t feedTime = 0, trainTime = 0, brushTime = 0;
    int64_t sellTime = 0;
    int64_t purchaseTime = 0;
    int happy = 0;
    int health = 0;
    int strength = 0, endurance = 0;
    int startStrength = 0, startEndurance = 0;
    int cond1 = 0, cond2 = 0, cond3 = 0, cond4 = 0, cond5 = 0;
    QString form;
    int64_t enteredIn = 0;
    int enteredInShort = 0;
    int stud = 0;
    int studFarm = 0;
    int64_t studCost = 0;
    int alive = 1;
    int colored = 0;
    int dna = 0;
    int64_t owner = 0;
    QString ownerName;
    QString breederName;
    int64_t breederId = 0;
    int64_t sire = 0, dam = 0;
    int roid = 0;
    int boosters = 0;
    int treat = 0, treatLeft = 0;
    int nextBirth = 0;
    bool mine = false;
    std::map<int64_t, RunnerRaceDataPtr> runnerRaceData;
    std::vector<ItemPtr> equipped;

    static inline std::map<int64_t, RunnerPtr> cached;

    // Lowest and highest stud fee per pedigree rating (index 0..31).
    static const std::array<int64_t, 32> StudMin;
    static const std::array<int64_t, 32> StudMax;
    // The same with out-of-range ratings giving 0.
    static int64_t GetStudMin(int breeding);
    static int64_t GetStudMax(int breeding);

    // For 0 a fresh record that is not cached; otherwise the cached record, created when missing.
    static RunnerPtr GetCachedCreate(int64_t runnerID);
    // Announces a change of this horse to every view holding it (RecordChanges).
    void Changed() const;
    // Reads a horse under pre. Returns nullptr when a cached read lacks a usable "id".
    static RunnerPtr Create(const QString &pre, const Json &j, bool noCache = false, bool overwriteSlots = false);
    // One entry of a race card. Returns nullptr (touching nothing) when the entry's id, name,
    // colours or odds are missing or malformed.
    // Reads the list stem + N (N from `from`) while stem + N + "id" exists; broken entries are
    // skipped. Quicker than calling Create per entry on a long answer.
    static std::vector<RunnerPtr> CreateList(const QString &stem, const Json &j, bool noCache = false,
                                             bool overwriteSlots = false, int from = 0);
    static RunnerPtr CreateRunnerRaceData(const QString &pre, const Json &j, int64_t raceID, int barrier);

    RunnerRaceDataPtr GetRunnerRaceData(int64_t raceID);

    // Equipment. Items keep their identity as they move between horses and the inventory.
    ItemPtr ParseItem(const Json &j, const QString &pre, int type);
    void AddItem(const ItemPtr &item);
    ItemPtr GetItemOfType(int type) const;
    ItemPtr GetItemOfTypeOrCreate(int type);
    ItemPtr RemoveItemOfType(int type);
    ItemPtr RemoveItem(int itemID);
    // Removes this very object, wherever it sits; false when the horse does not wear it.
    bool DropItem(const ItemPtr &item);

    // Texts shown by the horse panels and lists (rich text where colours or stars appear).
    QString GetGender() const;
    QString GetAge() const;
    QString GetInfo() const;
    QString GetStatus() const;
    QString GetStatusShort() const;
    QString GetRating(int rating, bool showBoosters) const;
    QString GetRatingLong(int rating) const;
    QString GetPrefs() const;
    QString GetPrefsShort() const;
    QString ShowEffects() const;
    QString ShowShortEffects(const QString &sep) const;
    QString OutputHealth() const;
    QString OutputHappy() const;
    float GetSalePriceEvo() const;

    // Tests only: forget every cached horse.
    static void ResetCacheForTests();

private:
    void ReadOwner(const FieldReader &r, const char *idKey, const char *nameKey);
};

} // namespace qm
