/*
 * Scales 32-bit draws to inclusive integer ranges, and takes unseeded numbers from Qt's global
 * generator.
 */
#include "platform/Random.h"

#include <QRandomGenerator>

namespace qm {

int MT19937::MT_rand(uint32_t u, int min, int max)
{
    if (max < min)
        return min;
    const int64_t span = int64_t(max) - int64_t(min) + 1;
    const int64_t v = int64_t(min) + int64_t((uint64_t(u) * uint64_t(span)) / 4294967295ull);
    // Only u = 4294967295 overshoots: for 0..9 it gives 10, cut back to 9.
    return int(v > max ? max : v);
}

int MT19937::MT_rand(int min, int max)
{
    return MT_rand(next(), min, max);
}

double randomUnit()
{
    return QRandomGenerator::global()->generateDouble();
}

int randomInt(int minInclusive, int maxInclusive)
{
    if (maxInclusive <= minInclusive)
        return minInclusive;
    // In 64 bits, the + 1 cannot overflow at the largest int.
    return int(QRandomGenerator::global()->bounded(qint64(minInclusive), qint64(maxInclusive) + 1));
}

} // namespace qm
