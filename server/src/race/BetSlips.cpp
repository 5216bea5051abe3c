/*
 * Lists a player's own bets on one race and, for settled ones, explains what was paid. The handler
 * gathers the finishing order, the two race dividends and the card's odds once, then turns each
 * stored bet back into a Bet and lets the functions of Betting.h write its texts. The paid sum is
 * the stored one, while the dividend lines are worked out again from the race. The odds column
 * read here is added by migrateBetSlips, which has to run before the script is used.
 */
#include "race/BetSlips.h"

#include <string>

#include "Db.h"
#include "Router.h"
#include "ServerContext.h"
#include "race/Betting.h"
#include "protocol/RaceKeys.h"
#include "protocol/RaceScripts.h"

namespace qms::race {

namespace key = qm::proto::race::key;

namespace {

// No field size is at hand here, so a wide upper limit is passed. An empty column gives an empty
// list.
std::vector<int> picksOf(const QString &text)
{
    std::vector<int> v;
    if (!text.isEmpty())
        parsePicks(text.toStdString(), 1 << 20, v);
    return v;
}

void getBetSlips(Request &req, Reply &out)
{
    Db &db = req.ctx.db;
    const auto raceId = req.id(QStringLiteral("r"));
    if (!raceId) {
        out.refuse(QStringLiteral("That race could not be found."));
        return;
    }
    // A race no longer kept has no slips left: said quietly, the client asks in the background.
    // The finish and the dividends, once the race is decided (its bets are settled with it).
    std::vector<int> finish;
    double quin = 0, tri = 0;
    {
        // The barrier serves as the horse's number. Sorting by place puts the winner at index 0,
        // as paidCombinations expects.
        Query q = db.query("SELECT barrier FROM race_entries WHERE race_id=? AND barrier>0 AND finish_place>0 "
                           "ORDER BY finish_place",
            *raceId);
        while (q.next())
            finish.push_back(q.i32(0));
        Query r = db.query("SELECT quin, tri FROM races WHERE id=?", *raceId);
        if (r.next()) {
            quin = r.f64(0);
            tri = r.f64(1);
        }
    }
    const std::vector<Odds> odds = cardOdds(db, *raceId);
    Query q = db.query("SELECT id, bet_type, unit, picks1, picks2, picks3, cost, payout, settled, odds FROM bets "
                       "WHERE race_id=? AND player_id=? ORDER BY id",
        *raceId, req.playerId);
    int n = 0;
    while (q.next()) {
        Bet bet;
        bet.type = q.i32(1);
        bet.unit = q.i64(2);
        for (int i = 0; i < 3; ++i)
            bet.picks[i] = picksOf(q.str(3 + i));
        const std::string p = key::Slip + std::to_string(n++);
        const qint64 cost = q.i64(6);
        out.set(p + key::BetId, q.i64(0));
        // Only the last three digits of the race id are shown: race 12345 reads as Race #345.
        out.set(p + key::SlipDesc, QString::fromStdString(slipLine(int(*raceId % 1000), bet, cost)));
        out.set(p + key::SlipCost, cost);
        out.set(p + key::SlipOdds, q.str(9));
        // An open bet gets neither a paid sum nor dividends, so the client must look at the
        // settled flag first.
        const bool settled = q.i32(8) >= 1;
        out.set(p + key::SlipSettled, settled ? "1" : "0");
        if (settled) {
            out.set(p + key::SlipPaid, q.i64(7));
            out.set(p + key::SlipDividends,
                QString::fromStdString(paidText(bet, paidCombinations(bet, finish, odds, quin, tri))));
        }
    }
    out.set(key::Slips, n);
}

} // namespace

bool migrateBetSlips(Db &db)
{
    // Append new steps at the end; never edit a step that has shipped.
    static const std::vector<const char *> kSteps = {
        "ALTER TABLE bets ADD COLUMN odds TEXT NOT NULL DEFAULT '';",
    };
    return db.migrate(QStringLiteral("race-bets"), kSteps);
}

// Readers look up horse n at index n - 1, so the barriers above 0 must run from 1 without gaps:
// with 1, 2 and 4, horse 4 would land at index 2.
std::vector<Odds> cardOdds(Db &db, qint64 raceId)
{
    std::vector<Odds> odds;
    Query q = db.query("SELECT win, place, show FROM race_entries WHERE race_id=? AND barrier>0 ORDER BY barrier",
        raceId);
    while (q.next())
        odds.push_back(Odds {q.f64(0), q.f64(1), q.f64(2)});
    return odds;
}

void registerBetSlipScripts(Router &router)
{
    router.add(qm::proto::race::GetBetSlips, getBetSlips);
}

} // namespace qms::race
