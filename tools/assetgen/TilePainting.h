// What the painters of seamless images share: wrapping tile coordinates, per-pixel grain and
// light on a height field.
#pragma once

#include <cstdint>

#include "tools/assetgen/Image.h"
#include "tools/assetgen/Noise.h"

// A point of the tile at a lattice frequency: `frequency` cells across, wrapping after them.
// The layer (z) picks an independent slice; whole numbers would slice along lattice planes.
inline Vec3 onTile(float u, float v, Period frequency, float layer = 0.37f)
{
    return {u * static_cast<float>(frequency.x), v * static_cast<float>(frequency.y), layer};
}

// Brightness jitter in [-0.5, 0.5) of single pixels of a size x size tile.
float pixelGrain(std::uint32_t seed, float u, float v, int size);

// Light from the upper left on a height field over a size x size tile: 1 on flat ground,
// brighter on slopes that face the light, darker on those that turn away.
template <class Height>
float relief(const Height& height, float u, float v, float steepness, int size)
{
    const float step = 1.0f / static_cast<float>(size);
    const float du = (height(u + step, v) - height(u - step, v)) * steepness;
    const float dv = (height(u, v + step) - height(u, v - step)) * steepness;
    const Vec3 normal = Vec3{-du, dv, 1.0f}.normalized();
    const Vec3 light = Vec3{-0.5f, 0.5f, 0.7f}.normalized();
    return normal.dot(light) / light.z;
}

template <class Painter>
Image paintTile(int size, const Painter& painter)
{
    Image image(size, size);
    image.paint(painter);
    return image;
}
