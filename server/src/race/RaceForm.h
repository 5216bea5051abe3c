#pragma once

#include <QtGlobal>

namespace qms {

class Db;
class Router;
struct ServerContext;

// Each horse's last runs, kept apart from the race tables (run races are pruned after a few
// days, a horse's form is not): table horse_form, one row per horse and race, written when a
// race's results are settled and trimmed to the last runs kept per horse.
namespace race {

bool migrateFormSchema(Db &db);

// Writes the form rows of a race whose places are decided; part of the settling transaction.
void recordForm(ServerContext &ctx, qint64 raceId);

// "get-horse-form.php?h=": any horse's last runs, newest first.
void registerFormScripts(Router &router);

} // namespace race
} // namespace qms
