/*
 * Builds a shuffled table from a seed and blends the gradients it picks at a cell's four corners;
 * fractal() sums several scales of that.
 */
#include "platform/Noise.h"

#include "platform/Random.h"

#include <cmath>
#include <numeric>

namespace qm {

namespace {
// Maps 0, 0.5 and 1 to themselves with zero slope at both ends, so neighbouring cells join
// smoothly.
float fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }
float lerp(float a, float b, float t) { return a + t * (b - a); }
float grad(uint8_t h, float x, float y)
{
    switch (h & 7) {
    case 0: return x + y;
    case 1: return -x + y;
    case 2: return x - y;
    case 3: return -x - y;
    case 4: return x;
    case 5: return -x;
    case 6: return y;
    default: return -y;
    }
}
} // namespace

GradientNoise::GradientNoise(uint32_t seed)
{
    uint8_t p[256];
    std::iota(p, p + 256, 0);
    MT19937 rng(seed);
    // The order of draws decides the table, so changing it changes the noise of every seed.
    for (int i = 255; i > 0; --i) {
        const int j = rng.MT_rand(0, i);
        std::swap(p[i], p[j]);
    }
    // Stored twice, because at() reads up to index 255 + 255 + 1 = 511.
    for (int i = 0; i < 512; ++i)
        m_perm[i] = p[i & 255];
}

float GradientNoise::at(float x, float y) const
{
    const float fx = std::floor(x), fy = std::floor(y);
    // The pattern repeats every 256 units; cell -1 becomes 255.
    const int xi = int(fx) & 255, yi = int(fy) & 255;
    const float xf = x - fx, yf = y - fy;
    const float u = fade(xf), v = fade(yf);
    const uint8_t aa = m_perm[m_perm[xi] + yi], ab = m_perm[m_perm[xi] + yi + 1];
    const uint8_t ba = m_perm[m_perm[xi + 1] + yi], bb = m_perm[m_perm[xi + 1] + yi + 1];
    const float x1 = lerp(grad(aa, xf, yf), grad(ba, xf - 1, yf), u);
    const float x2 = lerp(grad(ab, xf, yf - 1), grad(bb, xf - 1, yf - 1), u);
    return lerp(x1, x2, v);
}

float GradientNoise::fractal(float x, float y, int octaves, float persistence) const
{
    float sum = 0, amp = 1, norm = 0, freq = 1;
    for (int i = 0; i < octaves; ++i) {
        sum += at(x * freq, y * freq) * amp;
        norm += amp;
        amp *= persistence;
        freq *= 2;
    }
    // Three octaves at persistence 0.5 divide by 1.75.
    return norm > 0 ? sum / norm : 0;
}

} // namespace qm
