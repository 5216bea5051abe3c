/*
 * Keeps a short history of finished runs per horse and serves it on request. recordForm copies a
 * race's results from race_entries and races into horse_form and trims each horse to its newest
 * kRunsKept rows; getHorseForm reads them back. The finishing places must already be stored when
 * recordForm runs, and migrateFormSchema must have created the table before either is used.
 */
#include "race/RaceForm.h"

#include <string>
#include <vector>

#include "Db.h"
#include "Router.h"
#include "ServerContext.h"
#include "protocol/FormKeys.h"
#include "protocol/StableScripts.h"

namespace qms::race {

namespace {

namespace fkey = qm::proto::form;

// Append new steps at the end; never edit a step that has shipped.
const std::vector<const char *> kFormSteps = {
    R"sql(
CREATE TABLE horse_form(
    id INTEGER PRIMARY KEY,
    horse_id INTEGER NOT NULL,
    race_id INTEGER NOT NULL,
    place INTEGER NOT NULL,
    field INTEGER NOT NULL,
    length INTEGER NOT NULL,
    going INTEGER NOT NULL,
    weather INTEGER NOT NULL,
    time REAL NOT NULL,
    prize INTEGER NOT NULL,
    start_ms INTEGER NOT NULL,
    UNIQUE(horse_id, race_id)
);
CREATE INDEX horse_form_horse ON horse_form(horse_id, id);
-- A horse that leaves the world takes its form with it.
CREATE TRIGGER horse_form_gone AFTER DELETE ON horses BEGIN
    DELETE FROM horse_form WHERE horse_id=old.id;
END;
)sql",
};

void getHorseForm(Request &req, Reply &out)
{
    const auto horse = req.id(QStringLiteral("h"));
    if (!horse || !req.ctx.db.value(0, "SELECT 1 FROM horses WHERE id=?", *horse)) {
        out.refuse(QStringLiteral("That horse could not be found."));
        return;
    }
    out.set("horseid", *horse);
    // Newest first, so run 0 in the reply is the row recorded last.
    Query q = req.ctx.db.query("SELECT race_id, place, field, length, going, weather, time, prize, start_ms "
                               "FROM horse_form WHERE horse_id=? ORDER BY id DESC LIMIT ?",
        *horse, fkey::kRunsKept);
    for (int i = 0; q.next(); ++i) {
        const std::string f = fkey::Run + std::to_string(i);
        out.set(f + fkey::RaceId, q.i64(0));
        out.set(f + fkey::Place, q.i64(1));
        out.set(f + fkey::Field, q.i64(2));
        out.set(f + fkey::Length, q.i64(3));
        out.set(f + fkey::Going, q.i64(4));
        out.set(f + fkey::Weather, q.i64(5));
        out.set(f + fkey::Time, q.f64(6), 2);
        out.set(f + fkey::Prize, q.i64(7));
        out.set(f + fkey::Date, q.i64(8) / 1000);
    }
}

} // namespace

bool migrateFormSchema(Db &db)
{
    return db.migrate(QStringLiteral("race-form"), kFormSteps);
}

void recordForm(ServerContext &ctx, qint64 raceId)
{
    Db &db = ctx.db;
    // The UNIQUE pair of horse and race makes a second call for the same race add nothing: OR
    // IGNORE keeps the first row, even if the results have changed since.
    db.exec("INSERT OR IGNORE INTO horse_form(horse_id, race_id, place, field, length, going, weather, time, "
            "prize, "
            "start_ms) SELECT e.horse_id, r.id, e.finish_place, r.runners, r.length, r.track_condition, "
            "r.weather, "
            "e.time, e.prize, r.start_ms FROM race_entries e JOIN races r ON r.id=e.race_id "
            "WHERE e.race_id=? AND e.barrier>0 AND e.finish_place>0",
        raceId);
    // Collected first so that the read is finished before the deletes start.
    std::vector<qint64> horses;
    {
        Query q = db.query("SELECT horse_id FROM race_entries WHERE race_id=? AND barrier>0", raceId);
        while (q.next())
            horses.push_back(q.i64(0));
    }
    // OFFSET skips the rows to keep and lands on the newest one to drop. With 10 kept and 12
    // stored, the two oldest go. With 10 or fewer stored the subquery is NULL, the comparison is
    // not true and nothing is deleted.
    for (qint64 h : horses)
        db.exec(
            "DELETE FROM horse_form WHERE horse_id=?1 AND id<=(SELECT id FROM horse_form WHERE horse_id=?1 "
            "ORDER BY id DESC LIMIT 1 OFFSET ?2)",
            h, fkey::kRunsKept);
}

void registerFormScripts(Router &router)
{
    router.add(qm::proto::stable::GetHorseForm, getHorseForm);
}

} // namespace qms::race
