// Night sky colours: gradient, stars from a seeded field, a milky band and a lit moon.
#include "tools/assetgen/NightSky.h"

#include <algorithm>
#include <cmath>

#include "tools/assetgen/Random.h"

namespace {

const Color ZENITH = rgb(0x03060f);
const Color HORIZON = rgb(0x142238);
const Color BELOW = rgb(0x070b13);
const Color MOONLIGHT = rgb(0xe8ecf4);

constexpr int STAR_COUNT = 5000;
constexpr float MOON_RADIUS = 0.045f;
// Angular spread of the faintest star; brighter ones spread up to twice as far.
constexpr float STAR_SPREAD = 0.0022f;

}

// Maps [-1, 1] onto the GRID cells and clamps the ends. For example, v = 0 gives cell 24, and v =
// 1 gives 48, which is clamped to 47.
int NightSky::cellCoordinate(float v)
{
    const int c = static_cast<int>((v + 1.0f) * 0.5f * GRID);
    return c < 0 ? 0 : (c >= GRID ? GRID - 1 : c);
}

// Makes GRID^3 = 110592 empty star lists. The moon and band axes are normalised here, and the
// later dot products rely on that.
NightSky::NightSky() :
    cells_(static_cast<std::size_t>(GRID * GRID * GRID)),
    moon_(Vec3{-0.55f, 0.45f, 0.7f}.normalized()),
    bandNormal_(Vec3{0.3f, 0.25f, 0.92f}.normalized()),
    noise_(101)
{
    // Builds a unit frame around the moon. moonRight_ is perpendicular to world up, and moonUp_
    // completes the frame. Both are unit length because moon_ and moonRight_ are orthogonal unit
    // vectors.
    moonRight_ = Vec3{0.0f, 1.0f, 0.0f}.cross(moon_).normalized();
    moonUp_ = moon_.cross(moonRight_);

    // A fixed seed, separate from noise_'s 101, so the same stars come out on every run.
    Random random(102);
    for (int i = 0; i < STAR_COUNT; ++i) {
        // Uniform over the sphere: uniform height, uniform angle around the axis.
        const float y = random.uniform(-1.0f, 1.0f);
        const float angle = random.uniform(0.0f, 6.2831853f);
        // The ring radius keeps each direction at unit length.
        const float ring = std::sqrt(1.0f - y * y);
        Star star;
        star.direction = {ring * std::cos(angle), y, ring * std::sin(angle)};
        const float magnitude = random.uniform();
        // The fourth power keeps most stars dim. For example, magnitude 0.5 gives 0.15 + 0.85 *
        // 0.0625 ≈ 0.20.
        star.brightness = 0.15f + 0.85f * magnitude * magnitude * magnitude * magnitude;
        star.tint = mix(rgb(0xffd9b0), rgb(0xc8d8ff), random.uniform());
        cells_[static_cast<std::size_t>(cellIndex(cellCoordinate(star.direction.x), cellCoordinate(star.direction.y),
            cellCoordinate(star.direction.z)))]
            .push_back(star);
    }
}

Color NightSky::starlight(const Vec3& direction) const
{
    Color light{0.0f, 0.0f, 0.0f, 1.0f};
    const int cx = cellCoordinate(direction.x);
    const int cy = cellCoordinate(direction.y);
    const int cz = cellCoordinate(direction.z);
    // A cell is wider than the farthest reach of a star, so the 27 cells around suffice.
    for (int z = std::max(cz - 1, 0); z <= std::min(cz + 1, GRID - 1); ++z) {
        for (int y = std::max(cy - 1, 0); y <= std::min(cy + 1, GRID - 1); ++y) {
            for (int x = std::max(cx - 1, 0); x <= std::min(cx + 1, GRID - 1); ++x) {
                for (const Star& star : cells_[static_cast<std::size_t>(cellIndex(x, y, z))]) {
                    const float spread = STAR_SPREAD * (1.0f + star.brightness);
                    // The straight-line distance in units of the star's spread. The cutoff at 4
                    // drops a Gaussian tail of exp(-8) ≈ 0.0003.
                    const float apart = (direction - star.direction).length() / spread;
                    if (apart < 4.0f) {
                        light = light + star.tint * (star.brightness * std::exp(-0.5f * apart * apart));
                    }
                }
            }
        }
    }
    return light;
}

Color NightSky::moon(const Vec3& direction) const
{
    Color light{0.0f, 0.0f, 0.0f, 1.0f};
    // Clamped so that directions facing away from the moon get no halo. The two powers make a
    // tight glow and a wide one.
    const float towards = std::fmax(direction.dot(moon_), 0.0f);
    light = light + MOONLIGHT * (0.08f * std::pow(towards, 400.0f) + 0.04f * std::pow(towards, 20.0f));
    // For the hemisphere facing away from the moon, only the halo is returned and the disc is
    // skipped.
    if (towards <= 0.0f) {
        return light;
    }
    // Projects the direction onto the plane across the moon, measured in moon radii.
    const float x = direction.dot(moonRight_) / MOON_RADIUS;
    const float y = direction.dot(moonUp_) / MOON_RADIUS;
    const float r = std::sqrt(x * x + y * y);
    const float edge = smoothstep(1.0f, 0.94f, r);
    if (edge <= 0.0f) {
        return light;
    }
    // The lit side faces the sun: a waning gibbous moon.
    const float depth = std::sqrt(std::fmax(0.0f, 1.0f - r * r));
    const Vec3 lightFrom = Vec3{0.55f, 0.25f, 0.8f}.normalized();
    const float lit = smoothstep(-0.05f, 0.25f, Vec3{x, y, depth}.dot(lightFrom));
    const float seas = smoothstep(-0.1f, 0.5f, noise_.fractal({x * 1.6f, y * 1.6f, 5.37f}, 5));
    // The 0.03 floor keeps the dark side faintly visible.
    const Color surface = MOONLIGHT * ((0.55f + 0.45f * depth) * (1.0f - 0.35f * seas) * (0.03f + 0.97f * lit));
    return mix(light, surface, edge);
}

Color NightSky::colour(const Vec3& direction) const
{
    const float up = direction.y;
    // The square root makes the zenith colour arrive early. For example, up = 0.25 already goes
    // halfway from horizon to zenith.
    Color sky = up >= 0.0f ? mix(HORIZON, ZENITH, std::pow(up, 0.5f)) : mix(HORIZON, BELOW, smoothstep(0.0f, 0.2f, -up));

    // Stars and the band fade into the haze near the horizon.
    const float clear = smoothstep(-0.05f, 0.2f, up);
    // A Gaussian in the distance from the great circle whose normal is bandNormal_. A dot product
    // of 0.18 gives exp(-1) ≈ 0.37.
    const float band = std::exp(-std::pow(direction.dot(bandNormal_) / 0.18f, 2.0f));
    const float clumps = clamp01(0.5f + 0.7f * noise_.fractal(direction * 5.0f, 5));
    sky = sky + rgb(0x2c3550) * (0.5f * band * clumps * clear);
    sky = sky + starlight(direction) * clear;
    // The moon is added outside the horizon haze, so `clear` does not dim it.
    return sky + moon(direction);
}
