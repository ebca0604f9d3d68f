// Seeded pseudo-random numbers (SplitMix64) that come out the same on every machine and library.
#pragma once

#include <cstdint>

class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next();
    // Uniform in [0, 1).
    float uniform();
    // Uniform in [low, high).
    float uniform(float low, float high) { return low + (high - low) * uniform(); }

private:
    std::uint64_t state_;
};

// Stateless mix of integer coordinates and a seed into 32 well-spread bits.
std::uint32_t hashCoordinates(std::uint32_t seed, std::int32_t x, std::int32_t y, std::int32_t z = 0);

// The hash mapped to [0, 1).
float hashUnit(std::uint32_t seed, std::int32_t x, std::int32_t y, std::int32_t z = 0);
