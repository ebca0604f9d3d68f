// The night sky: a dark gradient, a field of stars, a faint milky band and the moon.
#pragma once

#include <vector>

#include "tools/assetgen/Noise.h"
#include "tools/assetgen/Sky.h"

class NightSky : public Sky {
public:
    NightSky();
    Color colour(const Vec3& direction) const override;

private:
    struct Star {
        Vec3 direction;
        float brightness;
        Color tint;
    };

    // Stars are kept in cells of a grid over the cube [-1, 1]^3 so that a direction only looks
    // at the few stars near it.
    static constexpr int GRID = 48;
    static int cellIndex(int x, int y, int z) { return (z * GRID + y) * GRID + x; }
    static int cellCoordinate(float v);

    Color starlight(const Vec3& direction) const;
    Color moon(const Vec3& direction) const;

    std::vector<std::vector<Star>> cells_;
    Vec3 moon_;
    Vec3 moonRight_;
    Vec3 moonUp_;
    Vec3 bandNormal_;
    GradientNoise noise_;
};
