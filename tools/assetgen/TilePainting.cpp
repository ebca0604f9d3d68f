// Per-pixel grain for the tile painters.
#include "tools/assetgen/TilePainting.h"

#include "tools/assetgen/Random.h"

float pixelGrain(std::uint32_t seed, float u, float v, int size)
{
    // Pixel centres only: u * size lands inside the pixel, so truncation names it.
    const auto x = static_cast<std::int32_t>(u * static_cast<float>(size));
    const auto y = static_cast<std::int32_t>(v * static_cast<float>(size));
    return hashUnit(seed, x, y) - 0.5f;
}
