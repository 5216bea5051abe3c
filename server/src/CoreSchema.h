#pragma once

namespace qms {

class Db;

// Players, sessions, countries, horses and items: the tables every module reads.
bool migrateCoreSchema(Db &db);

} // namespace qms
