// The rewarded advert: one reward per due time, recognised by the check number both sides derive
// from the due time.
#include "Db.h"
#include "Router.h"
#include "ServerClock.h"
#include "ServerContext.h"
#include "platform/Random.h"
#include "protocol/ServicesScripts.h"
#include "social/SocialCommon.h"

namespace qms::social {

namespace {

namespace proto = qm::proto::services;

constexpr qint64 kAdInterval = 4 * 3600; // world seconds between two rewards
constexpr qint64 kRewardTokens = 1;

// The order of checks decides which message the player sees: repeated number, not yet due, wrong
// number. Only then is the claim stored and the token paid.
void adReward(Request &req, Reply &out)
{
    ServerContext &ctx = req.ctx;
    const qint64 due = ctx.db.value(0, "SELECT next_ad_reward FROM players WHERE id=?", req.playerId);
    const auto c = req.integer(QStringLiteral("c"), proto::kAdCheckMin, proto::kAdCheckMax);
    const qint64 now = ctx.clock.now();
    // Must come before the due check: a reward moves next_ad_reward ahead, so a repeat would
    // otherwise be told that nothing is due yet.
    if (c) {
        // A number that already earned its reward (the client sent it twice).
        Query q = ctx.db.query("SELECT due FROM ad_claims WHERE player_id=? ORDER BY due DESC LIMIT 5", req.playerId);
        while (q.next()) {
            if (adCheckNumber(q.i64(0)) == *c) {
                out.refuse(QStringLiteral("You have already collected the reward for that advert."));
                return;
            }
        }
    }
    // A due time of 0, also the result when the player has no row, counts as not due.
    if (due <= 0 || now < due) {
        out.refuse(QStringLiteral("No advert reward is due yet."));
        return;
    }
    if (!c || *c != adCheckNumber(due)) {
        out.refuse(QStringLiteral("That advert could not be confirmed, so no reward was given."));
        return;
    }
    // The claim is stored before paying, and a due time already claimed inserts nothing, so it
    // pays once.
    if (ctx.db.exec("INSERT OR IGNORE INTO ad_claims(player_id, due) VALUES(?,?)", req.playerId, due) != 1) {
        out.refuse(QStringLiteral("You have already collected the reward for that advert."));
        return;
    }
    // Counted from now and not from the old due time, so a late claim does not make further
    // rewards due at once.
    const qint64 next = now + qint64(ctx.scaled(double(kAdInterval)));
    // Changes the row only while it still holds the due time that was checked above.
    ctx.db.exec("UPDATE players SET hbucks=hbucks+?, next_ad_reward=? WHERE id=? AND next_ad_reward=?", kRewardTokens,
                next, req.playerId, due);
    out.notice(QStringLiteral("Thanks for watching! You earned %1 token.").arg(kRewardTokens));
    out.success();
}

} // namespace

// A fresh generator seeded with the low 32 bits of the due time, so the same time gives the same
// number on each call.
int adCheckNumber(qint64 nextAdReward)
{
    qm::MT19937 mt{uint32_t(quint64(nextAdReward) & 0xffffffffu)};
    return mt.MT_rand(proto::kAdCheckMin, proto::kAdCheckMax);
}

void registerAdRewardScripts(Router &router)
{
    router.add(QString::fromLatin1(proto::AdReward), adReward);
}

} // namespace qms::social
