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
    std::uint64_t h = seed;
    h = finalise(h ^ static_cast<std::uint32_t>(x));
    h = finalise(h ^ (static_cast<std::uint64_t>(static_cast<std::uint32_t>(y)) << 21));
    h = finalise(h ^ (static_cast<std::uint64_t>(static_cast<std::uint32_t>(z)) << 42));
    return static_cast<std::uint32_t>(h >> 32);
}

float hashUnit(std::uint32_t seed, std::int32_t x, std::int32_t y, std::int32_t z)
{
    return static_cast<float>(hashCoordinates(seed, x, y, z) >> 8) * (1.0f / 16777216.0f);
}
