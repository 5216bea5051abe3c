/*
 * Fills an empty database with countries and game-owned horses, creates horses for players, and
 * turns a stored horse into the flat keys the client reads. seedWorld and the two give functions
 * describe a horse in NewHorse and hand it to makeHorse, which rolls what is left open and inserts
 * the row. On the way out, writeHorse reads a row by position, so its query has to select
 * kHorseColumns with the aliases h and o. tabFor turns a requirement code into an airport tab, and
 * bandFor builds on that tab.
 */
#include "World.h"

#include <algorithm>
#include <array>

#include "Db.h"
#include "Rng.h"
#include "ServerClock.h"
#include "ServerContext.h"
#include "protocol/HorseKeys.h"

namespace qms::world {

namespace {

// creq is the requirement code; the tab is not listed here because seedWorld derives it through
// tabFor.
struct CountrySeed
{
    const char *name;
    int creq;
};

// At least one country for every requirement code; the busiest classes get two.
constexpr std::array<CountrySeed, 28> kCountries{{
    {"Ambervale", 4},      {"Tessaly Downs", 4},  {"Korrin", 1},        {"Lowmarsh", 9},
    {"Brightwater", 0},    {"Ostmere", 7},        {"Calloway Isles", 14}, {"Ferro Plains", 15},
    {"Quillhaven", 16},    {"Redfen", 2},         {"Marrowgate", 8},    {"Sunder Coast", 2},
    {"Highcairn", 3},      {"Vell", 5},           {"Dunmore Flats", 5}, {"Orrin Reach", 10},
    {"Casket Bay", 11},    {"Silverlea", 12},     {"Tor Amund", 13},    {"Windholm", 17},
    {"Nyx Hollow", 6},     {"Ardent Vale", 18},   {"Solmark", 19},      {"Prism Fields", 20},
    {"Zenith Ridge", 21},  {"Greyhaven", 7},      {"Pellmoor", 1},      {"Kestrel Heath", 0},
}};

// Coats (col1) with a mane (col2) that suits each.
constexpr std::array<std::pair<quint32, quint32>, 10> kCoats{{
    {0x8B5A2B, 0x2B1A0E}, {0x5C3317, 0x1A0F08}, {0xC19A6B, 0xF2E6C9}, {0x2E2A28, 0x121010},
    {0xA0522D, 0x3B1F0E}, {0xD9CBB3, 0xF5F0E6}, {0x6E6259, 0x2A2622}, {0xB5651D, 0xE8D3A8},
    {0x3F2A1E, 0x0E0A08}, {0x9E8E7E, 0x4A423B},
}};

// makeHorse draws from these for col3 and col5; col4 between them is fixed white.
constexpr std::array<quint32, 12> kSaddleColours{{
    0xC0392B, 0x2471A3, 0x229954, 0xF1C40F, 0x8E44AD, 0xE67E22,
    0x17202A, 0xFDFEFE, 0x1ABC9C, 0xD35400, 0x7B241C, 0x5DADE2,
}};

// 24 first and 24 second words give 576 pairs; with no suffix, II or III that makes 1728 names.
constexpr std::array<const char *, 24> kFirst{{
    "Amber", "Brisk", "Copper", "Dusk", "Ember", "Flint", "Gale", "Hollow", "Iron", "Juniper", "Kestrel", "Lark",
    "Midnight", "Nimble", "Oak", "Pepper", "Quiet", "Rowan", "Storm", "Thistle", "Umber", "Velvet", "Willow", "Zephyr",
}};
constexpr std::array<const char *, 24> kSecond{{
    "Arrow", "Blaze", "Comet", "Dancer", "Echo", "Flyer", "Glory", "Harbour", "Imp", "Jest", "Knight", "Legend",
    "Meadow", "Note", "Oracle", "Prince", "Quest", "Runner", "Spark", "Tempest", "Union", "Vow", "Whisper", "Yarn",
}};

// seedWorld makes this many for each of the 32 ratings 0 to 31, so 448 horses in all.
constexpr int kHorsesPerRating = 14;

} // namespace

// Several codes share a tab and bandFor keys on the tab, so moving a code here also changes which
// horses may enter its countries.
int tabFor(int creq)
{
    switch (creq) {
    case 4: return 0;
    case 1: case 9: return 1;
    case 0: case 7: case 14: case 15: case 16: return 2;
    case 2: case 8: return 3;
    case 3: case 5: return 4;
    case 10: case 11: return 5;
    case 12: case 13: case 17: return 6;
    case 18: case 19: case 20: case 21: return 7;
    // Code 6 is in kCountries but has no case, so it lands here; seedWorld then files it under tab
    // 2.
    default: return -1;
    }
}

// Both ends are inclusive and neighbouring bands overlap: a horse rated 9 fits tab 1 (0 to 10) and
// tab 3 (8 to 15).
Band bandFor(int creq)
{
    switch (tabFor(creq)) {
    case 1: return {0, 10};
    case 3: return {8, 15};
    case 4: return {13, 20};
    case 5: return {18, 25};
    case 6: return {23, 30};
    case 7: return {31, 31}; // the client knows ratings up to 31
    // Tabs 0 and 2 and codes without a tab set no limit; changeCountry skips its pedigree check
    // for the full range.
    default: return {0, 31};
    }
}

QString randomHorseName(ServerContext &ctx)
{
    const int a = ctx.rng.range(0, int(kFirst.size()) - 1);
    const int b = ctx.rng.range(0, int(kSecond.size()) - 1);
    QString name = QString::fromLatin1(kFirst[size_t(a)]) + QLatin1Char(' ') + QString::fromLatin1(kSecond[size_t(b)]);
    // About 35 in 100 names get a suffix, split evenly between II and III.
    if (ctx.rng.chance(0.35))
        name += ctx.rng.chance(0.5) ? QStringLiteral(" II") : QStringLiteral(" III");
    return name;
}

// Breeding is clamped, and a gender or age left open is rolled. The row goes in with one INSERT,
// and the new id comes back, or 0 when the insert did not add exactly one row.
qint64 makeHorse(ServerContext &ctx, const NewHorse &want)
{
    Rng &r = ctx.rng;
    const int breeding = std::clamp(want.breeding, 0, 31);
    // Anything outside 1 to 3, including the default 0, means a random gender.
    const int gender = want.gender >= 1 && want.gender <= 3 ? want.gender : r.range(1, 3);
    // 0 is a real age, a newborn; only a negative value asks for a random one.
    const int age = want.age >= 0 ? want.age : r.range(3, 40);
    // Ratings grow with the pedigree: about 12 at rating 0 to about 55 at 31, with spread.
    auto rating = [&](double base) { return std::clamp(int(base + r.normal(0, 4)), 10, 59); };
    // Start ratings centre 3 below this: breeding 10 gives 25.5, so sstr and send fall around 22
    // before the clamp to 10..59.
    const double base = 12.0 + breeding * 1.35;
    const int sstr = rating(base - 3), send = rating(base - 3);
    // Age stands for training already done: a horse of 30 days gains 30 / 6 = 5 plus 0 to 3 over
    // its start rating, capped at 59.
    const int str = std::clamp(sstr + age / 6 + r.range(0, 3), 10, 59);
    const int end = std::clamp(send + age / 6 + r.range(0, 3), 10, 59);
    // 2 is neutral, 3 a liked and 1 a disliked condition.
    std::array<int, 5> cond{2, 2, 2, 2, 2};
    const int likes = r.range(0, 2), dislikes = r.range(0, 1);
    // Two likes can hit the same slot, so a horse that rolled two may end up with one.
    for (int i = 0; i < likes; ++i)
        cond[size_t(r.range(0, 4))] = 3;
    for (int i = 0; i < dislikes; ++i) {
        const size_t c = size_t(r.range(0, 4));
        // A like wins: a dislike that lands on a liked slot is dropped.
        if (cond[c] == 2)
            cond[c] = 1;
    }
    const auto &coat = kCoats[size_t(r.range(0, int(kCoats.size()) - 1))];
    auto saddle = [&] { return qint64(kSaddleColours[size_t(r.range(0, int(kSaddleColours.size()) - 1))]); };
    const int group = breeding >= 20 ? 1 : breeding >= 10 ? 2 : 3;
    const qint64 now = ctx.clock.now();
    QString form;
    // Horses of up to 4 days have not raced: no form digits here and no races below.
    for (int i = 0; i < 3 && age > 4; ++i)
        form += QString::number(r.range(1, 9));
    const int races = age > 4 ? r.range(0, age / 2) : 0;
    // Each result is drawn from what the earlier ones left, so wins, places and shows never add up
    // to more than races. With 12 races and 3 wins, places is at most 9 / 3 = 3, and with 3 places
    // shows is at most 6 / 3 = 2.
    const int wins = races ? r.range(0, races / 4) : 0;
    const int places = races ? r.range(0, (races - wins) / 3) : 0;
    const int shows = races ? r.range(0, (races - wins - places) / 3) : 0;
    // Values are matched by position, so a new column needs its name, its question mark and its
    // value at the same place in each list. Prize follows from the wins: 2 wins at breeding 10
    // store 2 * 4500 = 9000.
    const int ok = ctx.db.exec(
        "INSERT INTO horses(owner_id, name, colored, age, group_no, gender, breeding, col1, col2, col3, col4, col5, "
        "saddle, races, wins, places, shows, prize, happy, health, strength, endurance, start_strength, start_endurance, "
        "cond1, cond2, cond3, cond4, cond5, form, created) "
        "VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
        want.owner, want.named ? randomHorseName(ctx) : QStringLiteral("Unnamed"), want.named ? 1 : 0, age, group, gender,
        breeding, qint64(coat.first), qint64(coat.second), saddle(), qint64(0xFFFFFF), saddle(), r.range(0, 5), races, wins,
        places, shows, qint64(wins) * (500 + breeding * 400), r.range(55, 95), 3, str, end, sstr, send, cond[0], cond[1],
        cond[2], cond[3], cond[4], form, now);
    return ok == 1 ? ctx.db.lastInsertId() : 0;
}

// A single existing country counts as a finished seed. Countries and horses share one transaction,
// and commit is reached only after every insert has succeeded.
bool seedWorld(ServerContext &ctx)
{
    if (ctx.db.value(0, "SELECT COUNT(*) FROM countries") > 0)
        return true;
    Db::Transaction tx(ctx.db);
    // Ids are given out by hand from 1 in table order; getCountries sorts by id, so the order of
    // kCountries is the order the client receives.
    qint64 id = 1;
    for (const CountrySeed &c : kCountries) {
        // A country of no airport tab is still listed by the server; it files under "Open".
        const int tab = tabFor(c.creq) < 0 ? 2 : tabFor(c.creq);
        if (ctx.db.exec("INSERT INTO countries(id, name, creq, ctab) VALUES(?,?,?,?)", id++, QString::fromUtf8(c.name),
                        c.creq, tab)
            != 1)
            return false;
    }
    for (int breeding = 0; breeding <= 31; ++breeding)
        for (int i = 0; i < kHorsesPerRating; ++i) {
            NewHorse h;
            h.breeding = breeding;
            // The genders rotate, so the 14 horses of a rating are 5 mares, 5 geldings and 4
            // stallions; the newborn at i = 0 is a mare.
            h.gender = 1 + i % 3;
            h.age = i == 0 ? 0 : -1; // a newborn in every rating
            if (!makeHorse(ctx, h))
                return false;
        }
    return tx.commit();
}

// The gender is left to chance. At 3 days makeHorse gives it no form and no races, and being
// unnamed stores colored 0, which lets nameHorse name it for free.
void giveStarterHorse(ServerContext &ctx, qint64 playerId)
{
    NewHorse h;
    h.owner = playerId;
    h.breeding = ctx.rng.range(1, 3);
    h.age = 3;
    h.named = false; // the player names it in the tutorial
    makeHorse(ctx, h);
}

// Ratings 2, 5, 9 and 14 come at ages 6, 9, 12 and 15 as mare, gelding, stallion and mare. All are
// over 4 days, so they have form digits and may have past races.
void giveDemoHorses(ServerContext &ctx, qint64 playerId)
{
    const int ratings[] = {2, 5, 9, 14};
    for (int i = 0; i < 4; ++i) {
        NewHorse h;
        h.owner = playerId;
        h.breeding = ratings[i];
        h.gender = 1 + i % 3;
        h.age = 6 + 3 * i;
        makeHorse(ctx, h);
    }
}

// writeHorse reads these by index, and stables takes the id from index 0. Add new columns at the
// end, or the later indexes in writeHorse shift.
const char *const kHorseColumns =
    "h.id, h.owner_id, o.username, h.name, h.colored, h.age, h.group_no, h.gender, h.breeding, "          // 0-8
    "h.col1, h.col2, h.col3, h.col4, h.col5, h.saddle, h.races, h.wins, h.places, h.shows, h.cups, h.prize, " // 9-20
    "h.feed_at, h.train_at, h.brush_at, h.sale_at, h.purchased, h.happy, h.health, "                        // 21-27
    "h.strength, h.endurance, h.start_strength, h.start_endurance, h.cond1, h.cond2, h.cond3, h.cond4, h.cond5, " // 28-36
    "h.form, h.stud, h.studfarm_until, h.cost, h.alive, h.breeder_id, h.breeder_name, h.sire, h.dam, "      // 37-45
    "h.roid, h.boosters, h.treat, h.treat_left, h.nbirth, h.dna, h.entered_race";                           // 46-52

// q must already stand on a row; nothing here advances it. Numbers go out as strings too.
void writeHorse(qm::Json &out, const std::string &p, const Query &q, qint64 viewerId, qint64 now)
{
    namespace key = qm::proto::horse;
    // Keys under a fresh prefix are new: append instead of searching for a key to replace.
    auto put = [&](const char *key, const QString &v) { out.add(p + key, qm::Json(v)); };
    auto num = [&](const char *key, qint64 v) { out.add(p + key, qm::Json(std::to_string(v))); };
    // Seconds left until the given time, never below 0.
    auto wait = [&](qint64 at) { return std::max<qint64>(0, at - now); };
    const qint64 id = q.i64(0), owner = q.i64(1);
    num(key::Id, id);
    put(key::Name, q.str(3));
    num(key::Colored, q.i64(4));
    num(key::Age, q.i64(5));
    num(key::Group, q.i64(6));
    num(key::Gender, q.i64(7));
    num(key::Breeding, q.i64(8));
    for (int c = 0; c < 5; ++c)
        num(key::kColours[c], q.i64(9 + c));
    num(key::Saddle, q.i64(14));
    num(key::Races, q.i64(15));
    num(key::Wins, q.i64(16));
    num(key::Places, q.i64(17));
    num(key::Shows, q.i64(18));
    num(key::Cups, q.i64(19));
    num(key::Prize, q.i64(20));
    // A timer at 0 or in the past means ready: flag 1 here and 0 seconds in the matching time key
    // below.
    num(key::Feed, q.i64(21) <= now ? 1 : 0);
    num(key::Train, q.i64(22) <= now ? 1 : 0);
    num(key::Brush, q.i64(23) <= now ? 1 : 0);
    num(key::FeedTime, wait(q.i64(21)));
    num(key::TrainTime, wait(q.i64(22)));
    num(key::BrushTime, wait(q.i64(23)));
    num(key::SaleTime, wait(q.i64(24)));
    num(key::PurchaseTime, q.i64(25));
    num(key::Happy, q.i64(26));
    // Health is 1 poor, 2 fair, 3 good; older saves fed it past good.
    num(key::Health, std::clamp<qint64>(q.i64(27), 1, 3));
    num(key::Strength, q.i64(28));
    num(key::Endurance, q.i64(29));
    num(key::StartStrength, q.i64(30));
    num(key::StartEndurance, q.i64(31));
    for (int c = 0; c < 5; ++c)
        num(key::kConditions[c], q.i64(32 + c));
    put(key::Form, q.str(37));
    num(key::Stud, q.i64(38));
    // Minutes left, rounded up: 61 seconds give (61 + 59) / 60 = 2, and 1 second still gives 1, so
    // 0 is sent only once the time has come.
    num(key::StudFarm, q.i64(39) > now ? (q.i64(39) - now + 59) / 60 : 0);
    num(key::Cost, q.i64(40));
    num(key::Alive, q.i64(41));
    num(key::BreederId, q.i64(42));
    put(key::Breeder, q.str(43));
    num(key::Sire, q.i64(44));
    num(key::Dam, q.i64(45));
    num(key::Roid, q.i64(46));
    num(key::Boosters, q.i64(47));
    num(key::Treat, q.i64(48));
    num(key::TreatLeft, q.i64(49));
    num(key::NextBirth, q.i64(50));
    num(key::Dna, q.i64(51));
    num(key::OwnerId, owner);
    // Owner 0 is the game itself, not a player, so a fixed name takes the place of the joined
    // username.
    put(key::OwnerName, owner == 0 ? QStringLiteral("Quellmare") : q.str(2));
    // The viewerId > 0 test keeps a viewer id of 0 from matching the game's own horses, whose
    // owner is also 0.
    num(key::Mine, viewerId > 0 && owner == viewerId ? 1 : 0);
    const qint64 race = q.i64(52);
    num(key::EnteredRace, race);
    if (race > 0)
        num(key::EnteredRaceShort, race);
}

// Slot 1 of horse 7 becomes h7itemslot1id and so on. These keys are the same wherever the horse is
// listed, so they are written with set rather than add. An empty slot writes nothing.
void writeHorseItems(ServerContext &ctx, qm::Json &out, qint64 horseId)
{
    Query q = ctx.db.query("SELECT slot, item_id, level, cond, special1, special2, special3 FROM items "
                           "WHERE horse_id=? AND slot IN (1,2) ORDER BY slot",
                           horseId);
    while (q.next()) {
        const std::string s = "h" + std::to_string(horseId) + "itemslot" + std::to_string(q.i64(0));
        out.set(s + "id", qm::Json(std::to_string(q.i64(1))));
        out.set(s + "level", qm::Json(std::to_string(q.i64(2))));
        out.set(s + "cond", qm::Json(std::to_string(q.i64(3))));
        // The three special columns go out under the names col3 to col5.
        out.set(s + "col3", qm::Json(std::to_string(q.i64(4))));
        out.set(s + "col4", qm::Json(std::to_string(q.i64(5))));
        out.set(s + "col5", qm::Json(std::to_string(q.i64(6))));
    }
}

// Nothing is written to out when the horse is missing.
bool writeHorseById(ServerContext &ctx, qm::Json &out, const std::string &prefix, qint64 horseId, qint64 viewerId)
{
    const std::string sql = std::string("SELECT ") + kHorseColumns
                            + " FROM horses h LEFT JOIN players o ON o.id=h.owner_id WHERE h.id=?";
    Query q = ctx.db.query(sql.c_str(), horseId);
    if (!q.next())
        return false;
    writeHorse(out, prefix, q, viewerId, ctx.clock.now());
    // Lets go of the horse row before the item query starts; q must not be read after this.
    q = Query();
    writeHorseItems(ctx, out, horseId);
    return true;
}

} // namespace qms::world
