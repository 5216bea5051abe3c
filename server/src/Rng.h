#pragma once

#include <cstdint>
#include <random>

namespace qms {

// The world's one random source (horses, weather, results). Seeded, so a seed replays a world.
// Never used for secrets: tokens and salts come from the system generator.
class Rng
{
public:
    explicit Rng(uint32_t seed = 5489u) : m_engine(seed) {}
    void seed(uint32_t s) { m_engine.seed(s); }
    uint32_t next() { return uint32_t(m_engine()); }
    // Inclusive bounds; lo > hi yields lo.
    int range(int lo, int hi)
    {
        if (hi <= lo)
            return lo;
        return std::uniform_int_distribution<int>(lo, hi)(m_engine);
    }
    double unit() { return std::uniform_real_distribution<double>(0.0, 1.0)(m_engine); }
    double normal(double mean, double sd) { return std::normal_distribution<double>(mean, sd)(m_engine); }
    bool chance(double p) { return unit() < p; }
    std::mt19937 &engine() { return m_engine; }

private:
    std::mt19937 m_engine;
};

} // namespace qms
