// The player's inventory: every item the player owns, worn or not.
#include "Db.h"
#include "Modules.h"
#include "Router.h"
#include "ServerContext.h"
#include "protocol/ItemsScripts.h"

namespace qms {

namespace {

// Saddles and shoes sit in the slot of their type; anything else in the bag is a treat.
int itemType(qint64 slot)
{
    return slot == 1 || slot == 2 ? int(slot) : 3;
}

void allUserItems(Request &req, Reply &out)
{
    Query q = req.ctx.db.query("SELECT id, item_id, horse_id, slot, level, cond, special1, special2, special3, "
                               "quantity FROM items WHERE owner_id=? ORDER BY id",
                               req.playerId);
    int n = 0;
    while (q.next()) {
        const std::string p = "itm" + std::to_string(n++);
        const bool stack = q.i64(9) > 1;
        out.add(p + (stack ? "sid" : "eid"), QString::number(q.i64(0)));
        out.add(p + "id", QString::number(q.i64(1)));
        out.add(p + "type", QString::number(itemType(q.i64(3))));
        out.add(p + "hid", QString::number(q.i64(2)));
        out.add(p + "level", QString::number(q.i64(4)));
        out.add(p + "cond", QString::number(q.i64(5)));
        out.add(p + "spec1", QString::number(q.i64(6)));
        out.add(p + "spec2", QString::number(q.i64(7)));
        out.add(p + "spec3", QString::number(q.i64(8)));
        out.add(p + "qty", QString::number(q.i64(9)));
    }
    out.set("itemcount", n);
}

// The science lab keeps no frozen horses yet: the horse picker's search finds an empty list ("myh").
void frozenHorses(Request &, Reply &) {}

} // namespace

bool registerItemsModule(Router &router, ServerContext &)
{
    router.add(qm::proto::items::GetAllUserItems, allUserItems);
    router.add(qm::proto::items::GetFrozenHorses, frozenHorses);
    return true;
}

} // namespace qms
