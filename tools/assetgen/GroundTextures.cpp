// Painters of the ground layers and the rock image; every noise wraps at the image edge.
#include "tools/assetgen/GroundTextures.h"

#include <cmath>

#include "tools/assetgen/ImageFile.h"
#include "tools/assetgen/Noise.h"
#include "tools/assetgen/TilePainting.h"

namespace {

// Fixes the image size, so each painter passes only its seed and coordinates.
float groundGrain(std::uint32_t seed, float u, float v) { return pixelGrain(seed, u, v, GROUND_TEXTURE_SIZE); }

template <class Height>
float groundRelief(const Height& height, float u, float v, float steepness)
{
    return relief(height, u, v, steepness, GROUND_TEXTURE_SIZE);
}

template <class Painter>
Image paintGround(const Painter& painter)
{
    return paintTile(GROUND_TEXTURE_SIZE, painter);
}

// A rounded stone around each cell's feature point: 1 at its top, 0 at its rim and beyond.
float stoneDome(const CellSample& cell, float radius)
{
    // Clamping makes every point at or beyond the radius 0. Halfway out the dome is sqrt(0.75),
    // about 0.87.
    const float r = clamp01(cell.nearest / radius);
    return std::sqrt(1.0f - r * r);
}

// Bends the tile coordinates by noise so that cells lose their straight edges.
Vec3 warped(const GradientNoise& noise, float u, float v, int frequency, float amount)
{
    // The x and y offsets sample the same noise at different z, so they vary independently, and z
    // passes through unchanged.
    const Vec3 p = onTile(u, v, frequency);
    return {p.x + amount * noise.fractal(onTile(u, v, 4, 8.37f), 3, 4),
        p.y + amount * noise.fractal(onTile(u, v, 4, 9.37f), 3, 4), p.z};
}

}

Image paintDirt()
{
    const GradientNoise noise(11);
    const CellularNoise pebbles(12);
    auto pebbleHeight = [&](float u, float v) {
        // The warp must match the one in the colour painter so that the stone heights line up with
        // the stone colours.
        const CellSample cell = pebbles.at(warped(noise, u, v, 20, 0.6f), 20);
        // Only cells whose value exceeds 0.6 get a pebble. Its radius grows from 0.2 at 0.6 to 0.2
        // + 0.35 * 0.4 = 0.34 at 1.0.
        return cell.cellValue > 0.6f ? stoneDome(cell, 0.2f + 0.35f * (cell.cellValue - 0.6f)) : 0.0f;
    };
    // Height feeds only the relief shading, not the colour.
    auto height = [&](float u, float v) {
        return 0.02f * noise.fractal(onTile(u, v, 16, 5.37f), 4, 16) + 0.03f * pebbleHeight(u, v);
    };
    return paintGround([&](float u, float v) {
        const float broad = noise.fractal(onTile(u, v, 4), 6, 4);
        const float damp = noise.fractal(onTile(u, v, 8, 2.37f), 4, 8);
        Color soil = mix(rgb(0x5a3d26), rgb(0x80603f), clamp01(0.5f + 0.7f * broad));
        soil = mix(soil, rgb(0x3b281a), clamp01(damp));
        // Computed here for the stone shade, while pebbleHeight recomputes the same cell itself.
        const CellSample cell = pebbles.at(warped(noise, u, v, 20, 0.6f), 20);
        if (pebbleHeight(u, v) > 0.0f) {
            // fmod of seven times the cell value gives each pebble its own shade between the two
            // stone colours.
            const Color stone = mix(rgb(0x8c7f70), rgb(0x5b534b), std::fmod(cell.cellValue * 7.0f, 1.0f));
            soil = mix(soil, stone, smoothstep(0.0f, 0.3f, pebbleHeight(u, v)));
        }
        // Colour times relief shading, with a slight per-pixel grain on top.
        return soil * (groundRelief(height, u, v, 40.0f) * (1.0f + 0.1f * groundGrain(13, u, v)));
    });
}

Image paintGrass()
{
    const GradientNoise noise(21);
    return paintGround([&](float u, float v) {
        const float patches = noise.fractal(onTile(u, v, 3), 5, 3);
        const float dryness = noise.fractal(onTile(u, v, 6, 3.37f), 4, 6);
        // Blades: noise stretched along v, so streaks run up the texture.
        const float blades = noise.fractal({u * 96.0f, v * 24.0f, 7.37f}, 3, {96, 24}) * 0.5f
            + noise.at({u * 192.0f, v * 40.0f, 9.37f}, {192, 40}) * 0.5f;
        Color grass = mix(rgb(0x2f5a1c), rgb(0x4f8a2a), clamp01(0.5f + 0.7f * patches));
        grass = mix(grass, rgb(0x8d9a3c), clamp01(dryness * 0.9f));
        // Blades darken or brighten around 0.78, so the streaks read as light and shadow and not
        // as a colour shift.
        return grass * (0.78f + 0.45f * blades + 0.08f * groundGrain(22, u, v));
    });
}

Image paintRocks()
{
    const GradientNoise noise(31);
    const CellularNoise boulders(32);
    auto height = [&](float u, float v) {
        const CellSample cell = boulders.at(warped(noise, u, v, 7, 0.5f), 7);
        // Radii from 0.55 to 0.9, so boulders nearly fill their cells, and where domes reach 0 the
        // gap colour shows.
        const float radius = 0.55f + 0.35f * cell.cellValue;
        return 0.05f * stoneDome(cell, radius) + 0.004f * noise.fractal(onTile(u, v, 32, 4.37f), 4, 32);
    };
    return paintGround([&](float u, float v) {
        const CellSample cell = boulders.at(warped(noise, u, v, 7, 0.5f), 7);
        const float radius = 0.55f + 0.35f * cell.cellValue;
        const float top = stoneDome(cell, radius);
        const float surface = noise.fractal(onTile(u, v, 8, 2.37f), 6, 8);
        Color rock = mix(rgb(0x6a6661), rgb(0x948d83), clamp01(0.5f + 0.6f * surface));
        // A per-boulder tint of up to 60% towards brown.
        rock = mix(rock, rgb(0x7d705f), std::fmod(cell.cellValue * 5.0f, 1.0f) * 0.6f);
        const Color gap = rgb(0x3a3128);
        const Color ground = mix(gap, rock, smoothstep(0.0f, 0.25f, top));
        return ground * (groundRelief(height, u, v, 25.0f) * (1.0f + 0.08f * groundGrain(33, u, v)));
    });
}

Image paintSnow()
{
    const GradientNoise noise(41);
    auto height = [&](float u, float v) { return 0.02f * noise.fractal(onTile(u, v, 6, 1.37f), 5, 6); };
    return paintGround([&](float u, float v) {
        const float drifts = noise.fractal(onTile(u, v, 4), 6, 4);
        const float crust = noise.fractal(onTile(u, v, 32, 6.37f), 3, 32);
        Color snow = mix(rgb(0xc5d3e6), rgb(0xf4f7fb), clamp01(0.6f + 0.6f * drifts));
        // Relief shading is only half applied, which keeps snow bright.
        snow = snow * ((0.97f + 0.04f * crust) * mix(1.0f, groundRelief(height, u, v, 20.0f), 0.5f));
        // Pixels whose grain passes the threshold are set to pure white as sparkles.
        if (groundGrain(42, u, v) > 0.496f) {
            snow = {1.0f, 1.0f, 1.0f, 1.0f};
        }
        return snow;
    });
}

Image paintTerrainRock()
{
    const GradientNoise noise(51);
    // The sixth power keeps only the ridge crests: 0.9 gives about 0.53, while 0.5 gives about
    // 0.016.
    auto cracks = [&](float u, float v) { return std::pow(noise.ridged(warped(noise, u, v, 5, 0.5f), 3, 5), 6.0f); };
    auto height = [&](float u, float v) {
        // Subtracting the cracks makes them grooves in the relief, so they shade as well as
        // darken.
        return 0.03f * noise.fractal(onTile(u, v, 6, 3.37f), 7, 6) + 0.012f * noise.ridged(onTile(u, v, 12, 4.37f), 4, 12)
            - 0.012f * cracks(u, v);
    };
    return paintGround([&](float u, float v) {
        const float strata = noise.fractal(onTile(u, v, 4, 1.37f), 3, 4);
        // Faint bands across v, bent by the noise; whole bands keep the tile.
        const float bands = 0.5f + 0.5f * std::sin((v * 5.0f + strata * 0.8f) * 6.2831853f);
        const float stain = noise.fractal(onTile(u, v, 6, 2.37f), 4, 6);
        // The band weight stays between 0.2 and 0.8, so neither rock colour is reached fully.
        Color rock = mix(rgb(0x6a645b), rgb(0x858074), bands * 0.6f + 0.2f);
        rock = mix(rock, rgb(0x77654f), clamp01(stain * 1.2f));
        rock = mix(rock, rgb(0x26221e), 0.85f * cracks(u, v));
        return rock * (groundRelief(height, u, v, 30.0f) * (1.0f + 0.08f * groundGrain(53, u, v)));
    });
}

// Names are appended directly, so the folder must end with a separator.
void writeGroundTextures(const std::string& landscapeFolder)
{
    writeJpeg(paintDirt(), landscapeFolder + "dirt.jpg");
    writeJpeg(paintGrass(), landscapeFolder + "grass.jpg");
    writeJpeg(paintRocks(), landscapeFolder + "rocks.jpg");
    writeJpeg(paintSnow(), landscapeFolder + "snow.jpg");
    // A PNG without alpha, since the rock image is fully opaque.
    writePng(paintTerrainRock(), landscapeFolder + "Rock_6_d.png", PixelDepth::Rgb24);
}
