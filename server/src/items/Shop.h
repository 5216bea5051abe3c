#pragma once

#include <vector>

#include <QString>
#include <QtGlobal>

#include "protocol/ItemRules.h"

namespace qms {

struct ServerContext;

namespace items {

inline constexpr int kMaxTreatsPerBuy = qm::proto::items::rules::kMaxTreatsPerBuy;

// One shelf of the shop on one day.
struct StockEntry
{
    qint64 sid = 0; // day * 100 + position: names the day it belongs to
    int catalogueId = 0;
    int level = 1;
    qint64 cost = 0; // dollars each; 0 is free (once a day)
    QString description;
    bool vipOnly = false; // saddles and licences
};

// The stock of a day (Unix day number), the same for every player and every call.
std::vector<StockEntry> shopStock(ServerContext &ctx, qint64 day);

} // namespace items
} // namespace qms
