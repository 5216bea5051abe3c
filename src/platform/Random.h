#pragma once

#include <cstdint>
#include <random>

namespace qm {

// The published 32-bit Mersenne Twister, seeded per use so generated things are reproducible.
class MT19937
{
public:
    explicit MT19937(uint32_t seed = 5489u) : m_engine(seed) {}
    void seed(uint32_t s) { m_engine.seed(s); }
    uint32_t next() { return uint32_t(m_engine()); }

    // min + floor(u * (max - min + 1) / 4294967295), inclusive bounds; u = 4294967295 yields max.
    int MT_rand(int min, int max);
    static int MT_rand(uint32_t u, int min, int max);

private:
    std::mt19937 m_engine;
};

// Uniform random numbers for things that need no reproducibility (request cache busters).
double randomUnit();
int randomInt(int minInclusive, int maxInclusive);

} // namespace qm
