// Lattice noises for the painters: gradient noise with its fractal sums, and cellular noise.
// Both can wrap around a period of whole cells, which makes the images they paint tile.
#pragma once

#include <cstdint>

#include "tools/assetgen/Vec3.h"

// Lattice cells after which a noise repeats along x and along y; 0 means never.
struct Period {
    int x = 0;
    int y = 0;

    Period() = default;
    Period(int both) : x(both), y(both) {}
    Period(int alongX, int alongY) : x(alongX), y(alongY) {}

    Period doubled() const { return {x * 2, y * 2}; }
};

class GradientNoise {
public:
    explicit GradientNoise(std::uint32_t seed) : seed_(seed) {}

    // Roughly in [-1, 1]; z never wraps.
    float at(const Vec3& p, Period period = {}) const;
    // Octaves of doubling frequency and halving weight, scaled back to roughly [-1, 1]. The
    // period doubles with the frequency, so the sum wraps where its first octave does.
    float fractal(const Vec3& p, int octaves, Period period = {}) const;
    // Sharp crests where the noise crosses zero (1 on a crest, falling towards 0).
    float ridged(const Vec3& p, int octaves, Period period = {}) const;

private:
    std::uint32_t seed_;
};

// Distances from a point to the nearest and second-nearest of one feature point per lattice
// cell (in cell units), and a value in [0, 1) that tells the nearest cell apart.
struct CellSample {
    float nearest = 0.0f;
    float second = 0.0f;
    float cellValue = 0.0f;
};

class CellularNoise {
public:
    explicit CellularNoise(std::uint32_t seed) : seed_(seed) {}

    // Only x and y are used.
    CellSample at(const Vec3& p, Period period = {}) const;

private:
    std::uint32_t seed_;
};
