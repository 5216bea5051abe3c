/*
 * Drives the readers with whatever answer it is given, valid or damaged, and then checks the state
 * they leave behind. Numbered records are tried one by one until an id key is missing, and those
 * that come back are asked for their texts so that odd field values reach the formatting code too.
 * The results are thrown away; what remains is the shared caches, which the closing check walks
 * for broken links between ids and objects. A caller that wants a fault tied to one answer must
 * empty the caches before each run.
 */
#pragma once

// Runs every record reader over one answer with the prefixes the answers use, then asks every
// record read for all of its texts. Shared by the mutation test and the fuzz target.

#include <string>

#include <QString>

#include "model/CountryData.h"
#include "model/ItemData.h"
#include "model/PlayerData.h"
#include "model/RaceData.h"
#include "model/RunnerData.h"
#include "model/TeamData.h"
#include "platform/Json.h"

namespace qm::fuzz {

// The texts are not compared with anything. The calls matter because they turn unchecked numbers
// from the answer into table lookups and formatted text.
inline void TouchTexts(const RunnerData &h)
{
    (void)h.GetGender();
    (void)h.GetAge();
    (void)h.GetInfo();
    (void)h.GetStatus();
    (void)h.GetStatusShort();
    (void)h.GetRating(h.strength, true);
    (void)h.GetRating(h.endurance, false);
    (void)h.GetRatingLong(h.strength);
    (void)h.GetPrefs();
    (void)h.GetPrefsShort();
    (void)h.ShowEffects();
    (void)h.ShowShortEffects(QStringLiteral("\n"));
    (void)h.OutputHealth();
    (void)h.OutputHappy();
    (void)h.GetSalePriceEvo();
    (void)RunnerData::GetStudMin(h.breeding);
    (void)RunnerData::GetStudMax(h.breeding);
    // Equipment is reached through the horse, so items read as part of a horse are covered too.
    for (const ItemPtr &item : h.equipped) {
        (void)item->GetItemInfo();
        (void)item->GetItemNamePlusLevel();
        (void)item->GetItemTypeName();
        (void)item->GetHayValue();
    }
}

inline void TouchTexts(const RaceData &r)
{
    (void)r.GetRaceLongDescription();
    (void)r.GetRaceBetDescription();
    (void)r.GetRaceEntryShortDescription();
    (void)r.GetRaceShortDescription();
    (void)r.GetRaceInfoLines();
    (void)r.OutputShortSpecials();
}

// Calls read with each prefix in turn. For stem "myh" and id key "id" it looks for myh0id, myh1id
// and so on, and passes on "myh0", "myh1". The cap of 1000 keeps a huge answer from taking over
// the run.
template<typename F>
void EachListed(const Json &j, const char *stem, const char *idKey, F read, int from = 0)
{
    // Bounded like the readers' own lists: stop at the first missing id.
    for (int n = from; n < 1000; ++n) {
        const QString pre = QString::fromLatin1(stem) + QString::number(n);
        // Only the key's presence is tested. An id that cannot be read still goes to the reader,
        // which is then expected to return null, so each callback has to check its result.
        if (!j.has((pre + QLatin1String(idKey)).toStdString()))
            break;
        read(pre);
    }
}

inline void ReadEverything(const Json &j)
{
    // The two flags go straight to the reader: whether to stay out of the cache, and whether to
    // overwrite a horse already there.
    auto runner = [&](const QString &pre, bool noCache, bool overwrite) {
        if (RunnerPtr h = RunnerData::Create(pre, j, noCache, overwrite))
            TouchTexts(*h);
    };
    EachListed(j, "myh", "id", [&](const QString &p) { runner(p, false, true); });
    // The same keys again, now without overwriting. The horses from the pass above are already
    // cached, so this takes the path for known horses.
    EachListed(j, "myh", "id", [&](const QString &p) { runner(p, false, false); });
    EachListed(j, "h", "id", [&](const QString &p) { runner(p, false, false); });
    EachListed(j, "mh", "id", [&](const QString &p) { runner(p, true, false); });
    EachListed(j, "sth", "id", [&](const QString &p) { runner(p, false, false); });
    // The text built for the stem is a temporary, but it lives until the whole call has ended, so
    // the pointer stays valid throughout the loop. The stems are l1h, l2h and l3h.
    for (int level = 1; level <= 3; ++level)
        EachListed(j, ("l" + std::to_string(level) + "h").c_str(), "id", [&](const QString &p) { runner(p, false, false); });
    // A single horse has no number in its keys, so the prefix is "h" alone and the id key is hid.
    runner(QStringLiteral("h"), false, false);
    // The list reader covers the same horses as the single reads above, but by its own loop and
    // key lookup.
    for (const RunnerPtr &h : RunnerData::CreateList(QStringLiteral("myh"), j, false, true, 0))
        TouchTexts(*h);
    (void)RunnerData::CreateList(QStringLiteral("mh"), j, true, false, 1);
    for (const RacePtr &r : RaceData::CreateShortList(QStringLiteral("r"), j))
        TouchTexts(*r);
    (void)ItemData::CreateList(QStringLiteral("itm"), j, true);
    (void)CountryData::CreateList(QStringLiteral("c"), j);

    // An empty prefix reads the answer as one race card. Its horses are visited from the race,
    // since they are filled in by the race reader and not by the loops above.
    if (RacePtr r = RaceData::Create(QString(), j)) {
        TouchTexts(*r);
        for (const RunnerPtr &h : r->horses)
            TouchTexts(*h);
    }
    EachListed(j, "r", "raceid", [&](const QString &p) {
        if (RacePtr r = RaceData::Create(p, j))
            TouchTexts(*r);
    });
    if (RacePtr r = RaceData::CreateShort(QStringLiteral("r0"), j))
        TouchTexts(*r);

    EachListed(j, "si", "id", [&](const QString &p) {
        if (ItemPtr i = ItemData::Create(p, j, false))
            (void)i->GetItemInfo();
    });
    // A player of its own, outside the cache, so reading the inventory needs no signed-in player.
    auto player = std::make_shared<PlayerData>();
    player->GetItems(j);

    if (PlayerPtr p = PlayerData::Create(QString(), j))
        for (const RunnerPtr &h : p->runners)
            TouchTexts(*h);
    (void)TeamData::Create(QString(), j);
    EachListed(j, "ivt", "teamid", [&](const QString &p) { (void)TeamData::Create(p, j); });
    EachListed(j, "c", "cid", [&](const QString &p) {
        if (CountryPtr c = CountryData::Create(p, j)) {
            (void)c->OutputRequirements();
            (void)c->OutputExtendedRequirements();
        }
    });
}

// Checks that the caches still hold one consistent object per id; returns a description of
// the first fault found, or an empty text.
inline std::string CacheFault()
{
    // A null entry is tested before its id is read, here and in the loops below, so a damaged
    // cache gives a message instead of a crash.
    for (const auto &[id, h] : RunnerData::cached) {
        if (!h || h->id != id)
            return "horse cached under the wrong id " + std::to_string(id);
        for (size_t a = 0; a < h->equipped.size(); ++a) {
            if (!h->equipped[a])
                return "empty equipment entry on horse " + std::to_string(id);
            // Compares each pair of items once. The later item is tested for null here because the
            // outer loop has not reached it yet; if it is null, the outer loop reports it on a
            // later turn.
            for (size_t b = a + 1; b < h->equipped.size(); ++b)
                if (h->equipped[b] && h->equipped[a]->itemType == h->equipped[b]->itemType)
                    return "two items of one type on horse " + std::to_string(id);
        }
    }
    // An item has two ids, so each cache is checked against its own: stacks by stack id, the rest
    // by equip id.
    for (const auto &[id, i] : ItemData::cachedStack)
        if (!i || i->stackItemID != id)
            return "stack cached under the wrong id " + std::to_string(id);
    for (const auto &[id, i] : ItemData::cachedEquip)
        if (!i || i->equipItemID != id)
            return "item cached under the wrong equip id " + std::to_string(id);
    for (const auto &[id, r] : RaceData::cached)
        if (!r || r->raceID != id)
            return "race cached under the wrong id " + std::to_string(id);
    for (const auto &[id, p] : PlayerData::cached)
        if (!p || p->id != id)
            return "player cached under the wrong id " + std::to_string(id);
    for (const auto &[id, t] : TeamData::cached)
        if (!t || t->teamID != id)
            return "team cached under the wrong id " + std::to_string(id);
    return {};
}

} // namespace qm::fuzz
