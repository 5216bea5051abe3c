#pragma once

#include <QString>
#include <QtGlobal>

namespace qms {

class Db;
struct ServerContext;

// What a horse may be called, and names the game suggests.
namespace breeding {

inline constexpr int kMinNameLength = 3;
inline constexpr int kMaxNameLength = 20;

// Trims the ends and folds runs of white space into one space.
QString tidyName(const QString &raw);
// Why a tidied name cannot be used, apart from being taken; empty when it can.
QString nameProblem(const QString &name);
// Another living horse (in the stables, for sale or frozen) already has the name, in any case.
bool nameTaken(Db &db, const QString &name, qint64 exceptHorse);
// A suggestion from the game's own word lists that no living horse has yet.
QString suggestName(ServerContext &ctx);

} // namespace breeding
} // namespace qms
