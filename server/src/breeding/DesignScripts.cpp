// The horse designer (naming and colouring, renaming for a token) and the stable painter.
#include <array>

#include "Db.h"
#include "Router.h"
#include "ServerClock.h"
#include "ServerContext.h"
#include "breeding/BreedingModule.h"
#include "breeding/HorseNames.h"
#include "protocol/BreedingScripts.h"

namespace qms::breeding {

namespace {

constexpr qint64 kMaxColour = 0xFFFFFF;
// Patterns run from 1 to this; 0 is not accepted, since stables treats it as unpainted.
constexpr int kMaxStablePattern = 32;

// Takes one token and says whether it could. The balance is tested in the UPDATE itself, so at 0
// no row changes and the result is false.
bool spendToken(Db &db, qint64 pid)
{
    return db.exec("UPDATE players SET hbucks=hbucks-1 WHERE id=? AND hbucks>=1", pid) == 1;
}

// Names an unnamed horse or renames a named one. The checks on horse, name and colours all come
// before spendToken, so a request refused by them costs nothing.
void nameHorse(Request &req, Reply &out)
{
    ServerContext &ctx = req.ctx;
    Db &db = ctx.db;
    const auto id = req.id(QStringLiteral("h"));
    Query q;
    if (id)
        q = db.query("SELECT owner_id, alive, colored, age, studfarm_until, name, col1, col2, col3, col4 FROM horses WHERE id=?",
                     *id);
    // The order matters: without an id there is no query to step, and without a row there is
    // nothing to read. A missing horse, another player's horse and one not at alive 1 get the same
    // answer.
    if (!id || !q.next() || q.i64(0) != req.playerId || q.i32(1) != 1) {
        out.refuse(QStringLiteral("That horse is not in your stables."));
        return;
    }
    const bool named = q.i32(2) != 0;
    // insertFoal stores the birth time in studfarm_until, so a foal of age 0 or less with that
    // time still ahead is unborn.
    const bool unborn = q.i32(3) <= 0 && q.i64(4) > ctx.clock.now();
    const QString oldName = q.str(5);
    // Starts from the stored colours, so a colour the request leaves out stays as it was.
    std::array<qint64, 4> colours{q.i64(6), q.i64(7), q.i64(8), q.i64(9)};
    q = Query();
    if (unborn) {
        out.refuse(QStringLiteral("Your foal is not born yet. You can name it once it is."));
        return;
    }
    const bool rename = req.param(QStringLiteral("rename")) == QLatin1String("1");
    if (named && !rename) {
        out.refuse(QStringLiteral("%1 already has a name. Horses are renamed at the City Hall for 1 token.").arg(oldName));
        return;
    }
    const QString name = tidyName(req.param(QStringLiteral("name")));
    if (const QString why = nameProblem(name); !why.isEmpty()) {
        out.refuse(why);
        return;
    }
    if (nameTaken(db, name, *id)) {
        out.refuse(QStringLiteral("There is already a horse called %1. Please choose another name.").arg(name));
        return;
    }
    for (int c = 0; c < 4; ++c) {
        const QString key = QStringLiteral("col%1").arg(c + 1);
        if (!req.has(key))
            continue;
        const auto v = req.integer(key, 0, kMaxColour);
        if (!v) {
            out.refuse(QStringLiteral("That colour could not be used. Please pick it again."));
            return;
        }
        colours[size_t(c)] = *v;
    }
    // The first name is free wherever it is given; changing a name costs the token.
    if (named && !spendToken(db, req.playerId)) {
        out.refuse(QStringLiteral("You need 1 token to rename your horse."));
        return;
    }
    // Setting colored to 1 marks the horse as named; from then on this function asks for rename=1
    // and a token.
    db.exec("UPDATE horses SET name=?, colored=1, col1=?, col2=?, col3=?, col4=? WHERE id=?", name, colours[0], colours[1],
            colours[2], colours[3], *id);
    out.success();
    out.set("hname", name);
}

// Only suggests a name; nothing is stored until nameHorse receives it.
void randomName(Request &req, Reply &out)
{
    out.set("hname", suggestName(req.ctx));
}

// Needs the pattern and all four colours, unlike nameHorse, where colours may be left out. The
// token is taken once all five values are valid.
void paintStables(Request &req, Reply &out)
{
    Db &db = req.ctx.db;
    const auto pattern = req.integer(QStringLiteral("p"), 1, kMaxStablePattern);
    std::array<qint64, 4> c{};
    bool ok = pattern.has_value();
    for (int i = 0; i < 4 && ok; ++i) {
        const auto v = req.integer(QStringLiteral("c%1").arg(i + 1), 0, kMaxColour);
        ok = v.has_value();
        c[size_t(i)] = v.value_or(0);
    }
    if (!ok) {
        out.refuse(QStringLiteral("Please choose a pattern and four colours for your stables."));
        return;
    }
    if (!spendToken(db, req.playerId)) {
        out.refuse(QStringLiteral("You need 1 token to renovate your stables."));
        return;
    }
    db.exec("UPDATE players SET stable_pattern=?, scol1=?, scol2=?, scol3=?, scol4=? WHERE id=?", *pattern, c[0], c[1], c[2],
            c[3], req.playerId);
    out.success();
    // Echoes the new look under the same keys that stables sends.
    out.set("pattern", *pattern);
    for (int i = 0; i < 4; ++i)
        out.set("scol" + std::to_string(i + 1), c[size_t(i)]);
}

} // namespace

void registerDesignScripts(Router &router)
{
    namespace p = qm::proto::breeding;
    router.add(QString::fromLatin1(p::NameHorse), nameHorse);
    router.add(QString::fromLatin1(p::RandomName), randomName);
    router.add(QString::fromLatin1(p::PaintStables), paintStables);
}

} // namespace qms::breeding
