#pragma once

#include <cstdint>
#include <utility>

#include <QString>

namespace qm {

// One row of a score table.
class ScoreData
{
public:
    ScoreData(int rank, QString score, QString name, int64_t linkID)
        : rank(rank), score(std::move(score)), name(std::move(name)), linkID(linkID)
    {
    }

    int rank = 0;
    QString score;
    QString name;
    int64_t linkID = 0;
};

} // namespace qm
