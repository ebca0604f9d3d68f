// Painter of the water noise image.
#include "tools/assetgen/WaterNoise.h"

#include "tools/assetgen/ImageFile.h"
#include "tools/assetgen/TilePainting.h"

Image paintWaterNoise()
{
    const GradientNoise noise(61);
    // Each channel uses its own tile frequency (4, 8 or 16) and its own coordinate offset, so the
    // three noises stay independent and still tile.
    return paintTile(WATER_NOISE_SIZE, [&](float u, float v) {
        const float swell = noise.fractal(onTile(u, v, 4, 0.37f), 5, 4);
        const float ripples = noise.fractal(onTile(u, v, 8, 1.37f), 5, 8);
        const float fine = noise.fractal(onTile(u, v, 16, 2.37f), 4, 16);
        // Noise centred on zero is halved and shifted to centre on 0.5, then clamped so that
        // extremes settle at 0 or 1.
        return Color{clamp01(0.5f + 0.5f * swell), clamp01(0.5f + 0.5f * ripples), clamp01(0.5f + 0.5f * fine), 1.0f};
    });
}

void writeWaterNoise(const std::string& waterFolder)
{
    writePng(paintWaterNoise(), waterFolder + "noise.png", PixelDepth::Rgb24);
}
