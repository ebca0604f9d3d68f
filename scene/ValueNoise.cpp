/*
 * Samples value noise from a wrapping 128 x 128 table and sums several scales of it into a fractal
 * height. Every step rounds to float.
 */
#include "scene/ValueNoise.h"

#include <cmath>
#include <cstdint>

#include "scene/NoiseTable.h"

float interpolate(float t, float b, float a)
{
    // Note the argument order: t = 0 returns a and t = 1 returns b.
    const float weightedA = (1.0f - t) * a;
    const float weightedB = t * b;
    return weightedA + weightedB;
}

float bilinear(float fx, float fy, float c11, float c10, float c01, float c00)
{
    return interpolate(fy, interpolate(fx, c11, c01), interpolate(fx, c10, c00));
}

float valueNoise(const float* table, float x, float y)
{
    constexpr std::int64_t mask = NOISE_SIZE - 1;
    const float fx = x - std::trunc(x);
    const float fy = y - std::trunc(y);
    // Masking a 64-bit integer wraps negatives into the table, so -1 & 127 gives 127.
    const std::int64_t ix = static_cast<std::int64_t>(x) & mask;
    const std::int64_t iy = static_cast<std::int64_t>(y) & mask;
    const std::int64_t ix0 = (ix - 1) & mask;
    const std::int64_t iy0 = (iy - 1) & mask;
    const auto at = [table](std::int64_t r, std::int64_t c) { return table[r * NOISE_SIZE + c]; };
    return bilinear(fx, fy, at(ix, iy), at(ix, iy0), at(ix0, iy), at(ix0, iy0));
}

float turbulence(const float* table, float x, float y, int octaves)
{
    float sum = 0.0f;
    // The unsigned divisor ends the loop when 1 / 2 reaches 0. With 9 octaves the weights 512 .. 1
    // sum to 1023, and dividing by 1024 keeps the result below the table's largest value.
    for (std::uint64_t d = std::uint64_t{1} << octaves; d >= 1; d /= 2) {
        const float scale = static_cast<float>(d);
        sum = sum + valueNoise(table, x / scale, y / scale) * scale;
    }
    return sum / std::ldexp(1.0f, octaves + 1);
}
