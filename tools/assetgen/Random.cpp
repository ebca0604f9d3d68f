// SplitMix64 sequence and an integer-lattice hash built from the same finaliser.
#include "tools/assetgen/Random.h"

namespace {

std::uint64_t finalise(std::uint64_t z)
{
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

}

std::uint64_t Random::next()
{
    state_ += 0x9e3779b97f4a7c15ull;
    return finalise(state_);
}

float Random::uniform()
{
    // 24 bits fill a float's mantissa exactly, so the result never rounds up to 1.
    return static_cast<float>(next() >> 40) * (1.0f / 16777216.0f);
}

std::uint32_t hashCoordinates(std::uint32_t seed, std::int32_t x, std::int32_t y, std::int32_t z)
{
    // Odd multipliers spread each coordinate over all 64 bits before one finalising mix.
    const std::uint64_t key = static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) * 0x9e3779b97f4a7c15ull
        + static_cast<std::uint64_t>(static_cast<std::uint32_t>(y)) * 0xc2b2ae3d27d4eb4full
        + static_cast<std::uint64_t>(static_cast<std::uint32_t>(z)) * 0x165667b19e3779f9ull
        + static_cast<std::uint64_t>(seed) * 0xd6e8feb86659fd93ull;
    return static_cast<std::uint32_t>(finalise(key) >> 32);
}

float hashUnit(std::uint32_t seed, std::int32_t x, std::int32_t y, std::int32_t z)
{
    return static_cast<float>(hashCoordinates(seed, x, y, z) >> 8) * (1.0f / 16777216.0f);
}
