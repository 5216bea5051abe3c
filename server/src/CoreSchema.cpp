/*
 * Builds and upgrades the core tables from an ordered list of SQL steps, which Db::migrate() runs
 * by position. Deleting a player also deletes that player's sessions and items through ON DELETE
 * CASCADE, which works because Db::open() turns foreign keys on. horses.owner_id is a plain
 * integer with no reference, so the same delete leaves horse rows behind. The CHECK on players
 * refuses any write that would take a balance below zero: with cash 50, subtracting 80 fails as a
 * constraint, changes no row and makes Db::exec() return -1.
 */
#include "CoreSchema.h"

#include "Db.h"

namespace qms {

// Append new steps at the end; never edit a step that has shipped.
static const std::vector<const char *> kSteps = {
    R"sql(
CREATE TABLE players(
    id INTEGER PRIMARY KEY,
    username TEXT NOT NULL UNIQUE COLLATE NOCASE,
    email TEXT NOT NULL DEFAULT '',
    pw_hash TEXT NOT NULL DEFAULT '',
    cash INTEGER NOT NULL DEFAULT 0,
    cash2 INTEGER NOT NULL DEFAULT 0,
    hbucks INTEGER NOT NULL DEFAULT 0,
    country_id INTEGER NOT NULL DEFAULT 0,
    vip INTEGER NOT NULL DEFAULT 0,
    agerest INTEGER NOT NULL DEFAULT 0,
    next_ad_reward INTEGER NOT NULL DEFAULT 0,
    newbie INTEGER NOT NULL DEFAULT 1,
    stable_size INTEGER NOT NULL DEFAULT 3,
    brush_type INTEGER NOT NULL DEFAULT 1,
    equips INTEGER NOT NULL DEFAULT 3,
    team_admin INTEGER NOT NULL DEFAULT 0,
    races INTEGER NOT NULL DEFAULT 0,
    wins INTEGER NOT NULL DEFAULT 0,
    places INTEGER NOT NULL DEFAULT 0,
    shows INTEGER NOT NULL DEFAULT 0,
    cups INTEGER NOT NULL DEFAULT 0,
    prize INTEGER NOT NULL DEFAULT 0,
    wagered INTEGER NOT NULL DEFAULT 0,
    stable_pattern INTEGER NOT NULL DEFAULT 1,
    scol1 INTEGER NOT NULL DEFAULT 9127187,
    scol2 INTEGER NOT NULL DEFAULT 15787660,
    scol3 INTEGER NOT NULL DEFAULT 3355545,
    scol4 INTEGER NOT NULL DEFAULT 16777215,
    created INTEGER NOT NULL DEFAULT 0,
    last_active INTEGER NOT NULL DEFAULT 0,
    deletion_requested INTEGER NOT NULL DEFAULT 0,
    CHECK (cash >= 0 AND cash2 >= 0 AND hbucks >= 0)
);
CREATE TABLE sessions(
    token_hash BLOB PRIMARY KEY,
    player_id INTEGER NOT NULL REFERENCES players(id) ON DELETE CASCADE,
    created INTEGER NOT NULL
);
CREATE INDEX sessions_player ON sessions(player_id);
CREATE TABLE countries(
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL UNIQUE,
    creq INTEGER NOT NULL,
    ctab INTEGER NOT NULL
);
CREATE TABLE horses(
    id INTEGER PRIMARY KEY,
    owner_id INTEGER NOT NULL DEFAULT 0,
    name TEXT NOT NULL,
    colored INTEGER NOT NULL DEFAULT 1,
    age INTEGER NOT NULL DEFAULT 0,
    group_no INTEGER NOT NULL DEFAULT 3,
    gender INTEGER NOT NULL,
    breeding INTEGER NOT NULL,
    col1 INTEGER NOT NULL, col2 INTEGER NOT NULL, col3 INTEGER NOT NULL,
    col4 INTEGER NOT NULL, col5 INTEGER NOT NULL,
    saddle INTEGER NOT NULL DEFAULT 0,
    races INTEGER NOT NULL DEFAULT 0,
    wins INTEGER NOT NULL DEFAULT 0,
    places INTEGER NOT NULL DEFAULT 0,
    shows INTEGER NOT NULL DEFAULT 0,
    cups INTEGER NOT NULL DEFAULT 0,
    prize INTEGER NOT NULL DEFAULT 0,
    feed_at INTEGER NOT NULL DEFAULT 0,
    train_at INTEGER NOT NULL DEFAULT 0,
    brush_at INTEGER NOT NULL DEFAULT 0,
    sale_at INTEGER NOT NULL DEFAULT 0,
    purchased INTEGER NOT NULL DEFAULT 0,
    happy INTEGER NOT NULL DEFAULT 70,
    health INTEGER NOT NULL DEFAULT 3,
    strength INTEGER NOT NULL,
    endurance INTEGER NOT NULL,
    start_strength INTEGER NOT NULL,
    start_endurance INTEGER NOT NULL,
    cond1 INTEGER NOT NULL DEFAULT 2, cond2 INTEGER NOT NULL DEFAULT 2, cond3 INTEGER NOT NULL DEFAULT 2,
    cond4 INTEGER NOT NULL DEFAULT 2, cond5 INTEGER NOT NULL DEFAULT 2,
    form TEXT NOT NULL DEFAULT '',
    stud INTEGER NOT NULL DEFAULT 0,
    studfarm_until INTEGER NOT NULL DEFAULT 0,
    cost INTEGER NOT NULL DEFAULT 0,
    alive INTEGER NOT NULL DEFAULT 1,
    breeder_id INTEGER NOT NULL DEFAULT 0,
    breeder_name TEXT NOT NULL DEFAULT 'Quellmare',
    sire INTEGER NOT NULL DEFAULT 0,
    dam INTEGER NOT NULL DEFAULT 0,
    roid INTEGER NOT NULL DEFAULT 0,
    boosters INTEGER NOT NULL DEFAULT 0,
    treat INTEGER NOT NULL DEFAULT 0,
    treat_left INTEGER NOT NULL DEFAULT 0,
    nbirth INTEGER NOT NULL DEFAULT 0,
    dna INTEGER NOT NULL DEFAULT 0,
    entered_race INTEGER NOT NULL DEFAULT 0,
    created INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX horses_owner ON horses(owner_id);
CREATE INDEX horses_breeding ON horses(owner_id, breeding);
CREATE TABLE items(
    id INTEGER PRIMARY KEY,
    owner_id INTEGER NOT NULL REFERENCES players(id) ON DELETE CASCADE,
    horse_id INTEGER NOT NULL DEFAULT 0,
    item_id INTEGER NOT NULL,
    slot INTEGER NOT NULL DEFAULT 0,
    level INTEGER NOT NULL DEFAULT 1,
    cond INTEGER NOT NULL DEFAULT 100,
    special1 INTEGER NOT NULL DEFAULT 0,
    special2 INTEGER NOT NULL DEFAULT 0,
    special3 INTEGER NOT NULL DEFAULT 0,
    quantity INTEGER NOT NULL DEFAULT 1
);
CREATE INDEX items_owner ON items(owner_id);
CREATE TABLE world_meta(key TEXT PRIMARY KEY, value TEXT NOT NULL);
)sql",
    "CREATE INDEX items_horse ON items(horse_id);",
};

// Needs a successful Db::open() first, as that creates the schema_versions table the steps are
// counted in. With the two steps above, a new database runs both and ends at version 2, one at
// version 1 gets only the items_horse index, and one at version 2 is left alone. On false the
// steps before the failing one stay committed, db.lastError() holds the cause, and a later call
// resumes at the failed step.
bool migrateCoreSchema(Db &db)
{
    // "core" is the key under which the version is stored, so it must stay the same for databases
    // that already exist. Under another key such a database would count as version 0 and run the
    // first step again, where CREATE TABLE players fails because the table is there. Inserting or
    // reordering steps breaks the count in the same way, since only a step's place in the list
    // identifies it.
    return db.migrate(QStringLiteral("core"), kSteps);
}

} // namespace qms
