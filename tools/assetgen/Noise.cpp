// Gradient and cellular lattice noise on hashed lattice points, with optional wrapping.
#include "tools/assetgen/Noise.h"

#include <cmath>
#include <limits>

#include "tools/assetgen/Random.h"

namespace {

// A period of zero or less leaves i as it is. Otherwise negative remainders are lifted into [0,
// period), for example wrap(-1, 4) = 3.
int wrap(int i, int period)
{
    if (period <= 0) {
        return i;
    }
    const int m = i % period;
    return m < 0 ? m + period : m;
}

// The quintic 6t^5 - 15t^4 + 10t^3 has zero slope and curvature at 0 and 1, so cells join
// smoothly. For example, fade(0.5) = 0.5.
float fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

// The twelve cube-edge directions: evenly spread and cheap to pick from a hash.
float gradientDot(std::uint32_t hash, float x, float y, float z)
{
    switch (hash % 12u) {
    case 0: return x + y;
    case 1: return -x + y;
    case 2: return x - y;
    case 3: return -x - y;
    case 4: return x + z;
    case 5: return -x + z;
    case 6: return x - z;
    case 7: return -x - z;
    case 8: return y + z;
    case 9: return -y + z;
    case 10: return y - z;
    default: return -y - z;
    }
}

// Weighted mean of shaped octaves; the period doubles with the frequency so the sum still wraps.
template <class Shape>
float octaveSum(const GradientNoise& noise, const Vec3& p, int octaves, Period period, Shape shape)
{
    // Dividing by total normalises the sum. For example, three octaves give a total of 1 + 0.5 +
    // 0.25 = 1.75.
    float sum = 0.0f;
    float weight = 1.0f;
    float total = 0.0f;
    Vec3 q = p;
    for (int octave = 0; octave < octaves; ++octave) {
        // A shift along the unwrapped z keeps the octaves from lining up at the origin.
        sum += weight * shape(noise.at({q.x, q.y, q.z + 31.7f * static_cast<float>(octave)}, period));
        total += weight;
        weight *= 0.5f;
        q = q * 2.0f;
        // q doubles, so each tile holds twice as many lattice cells. Doubling the period keeps the
        // wrap at the same place on the tile.
        period = period.doubled();
    }
    return sum / total;
}

}

float GradientNoise::at(const Vec3& p, Period period) const
{
    const float fx = std::floor(p.x);
    const float fy = std::floor(p.y);
    const float fz = std::floor(p.z);
    // Taking the floor before the cast sends negative coordinates down. For example, -0.3 gives
    // cell -1, where truncation would give 0.
    const int ix = static_cast<int>(fx);
    const int iy = static_cast<int>(fy);
    const int iz = static_cast<int>(fz);
    const float dx = p.x - fx;
    const float dy = p.y - fy;
    const float dz = p.z - fz;

    // Corner c takes its x offset from bit 0, its y offset from bit 1 and its z offset from bit 2.
    float corners[8];
    for (int c = 0; c < 8; ++c) {
        const int ox = c & 1;
        const int oy = (c >> 1) & 1;
        const int oz = (c >> 2) & 1;
        // Only x and y are wrapped before hashing, so z never repeats.
        const std::uint32_t h = hashCoordinates(seed_, wrap(ix + ox, period.x), wrap(iy + oy, period.y), iz + oz);
        corners[c] = gradientDot(h, dx - static_cast<float>(ox), dy - static_cast<float>(oy), dz - static_cast<float>(oz));
    }
    const float u = fade(dx);
    const float v = fade(dy);
    const float w = fade(dz);
    auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };
    // In xYZ, Y and Z name the corners' y and z offsets, and u blends along x.
    const float x00 = lerp(corners[0], corners[1], u);
    const float x10 = lerp(corners[2], corners[3], u);
    const float x01 = lerp(corners[4], corners[5], u);
    const float x11 = lerp(corners[6], corners[7], u);
    // Each corner's dot product is zero at its own lattice point, so at() returns 0 on every
    // integer point.
    return lerp(lerp(x00, x10, v), lerp(x01, x11, v), w);
}

float GradientNoise::fractal(const Vec3& p, int octaves, Period period) const
{
    // Plain sums of this kind rarely reach their bound: the factor widens them to about [-1, 1].
    return 1.4f * octaveSum(*this, p, octaves, period, [](float n) { return n; });
}

float GradientNoise::ridged(const Vec3& p, int octaves, Period period) const
{
    return octaveSum(*this, p, octaves, period, [](float n) {
        // For example, n = 0 gives 1 on the crest, and |n| = 0.5 gives 0.25.
        const float crest = 1.0f - std::fabs(n);
        return crest * crest;
    });
}

CellSample CellularNoise::at(const Vec3& p, Period period) const
{
    const float fx = std::floor(p.x);
    const float fy = std::floor(p.y);
    const int ix = static_cast<int>(fx);
    const int iy = static_cast<int>(fy);
    CellSample sample;
    // Both distances start at the float maximum, so the first cell checked always becomes the
    // nearest.
    sample.nearest = std::numeric_limits<float>::max();
    sample.second = std::numeric_limits<float>::max();
    // Searches the 3x3 block of cells around the cell that holds p.
    for (int oy = -1; oy <= 1; ++oy) {
        for (int ox = -1; ox <= 1; ++ox) {
            const int cx = wrap(ix + ox, period.x);
            const int cy = wrap(iy + oy, period.y);
            // The wrapped cell seeds the hash, while the unwrapped cell places the point. As a
            // result the layout repeats one period along.
            const float px = static_cast<float>(ix + ox) + hashUnit(seed_, cx, cy, 0);
            const float py = static_cast<float>(iy + oy) + hashUnit(seed_, cx, cy, 1);
            const float d = std::hypot(px - p.x, py - p.y);
            if (d < sample.nearest) {
                // The old nearest moves down to second place, so the two distances stay in order.
                sample.second = sample.nearest;
                sample.nearest = d;
                // Uses hash channel 2, so the value is independent of the point's position, which
                // comes from channels 0 and 1.
                sample.cellValue = hashUnit(seed_, cx, cy, 2);
            } else if (d < sample.second) {
                sample.second = d;
            }
        }
    }
    return sample;
}
