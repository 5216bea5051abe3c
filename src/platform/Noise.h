#pragma once

#include <cstdint>

namespace qm {

// 2D gradient (Perlin) noise with a seeded permutation; values roughly in -1..1.
class GradientNoise
{
public:
    explicit GradientNoise(uint32_t seed = 0);
    float at(float x, float y) const;
    // Sum of octaves, normalised to about -1..1.
    float fractal(float x, float y, int octaves, float persistence = 0.5f) const;

private:
    uint8_t m_perm[512];
};

} // namespace qm
