// Painters of the bark and leaf images.
#include "tools/assetgen/TreeTextures.h"

#include <cmath>
#include <vector>

#include "tools/assetgen/ImageFile.h"
#include "tools/assetgen/Random.h"
#include "tools/assetgen/TilePainting.h"

namespace {

constexpr float PI = 3.14159265f;

struct Leaf {
    float u;
    float v;
    float angle;
    float length;
    float width;
    Color color;
};

// Each card shows the image once, so no leaf may touch the border: a leaf cut there would end in
// a straight edge on the card.
constexpr float BORDER = 3.0f / TREE_TEXTURE_SIZE;

bool insideBorder(const Leaf& leaf)
{
    const float reach = 0.6f * leaf.width + BORDER;
    const float tipU = leaf.u + leaf.length * std::cos(leaf.angle);
    const float tipV = leaf.v + leaf.length * std::sin(leaf.angle);
    return std::fmin(leaf.u, tipU) >= reach && std::fmax(leaf.u, tipU) <= 1.0f - reach
        && std::fmin(leaf.v, tipV) >= reach && std::fmax(leaf.v, tipV) <= 1.0f - reach;
}

std::vector<Leaf> scatterLeaves()
{
    Random random(71);
    std::vector<Leaf> leaves;
    while (leaves.size() < 40) {
        Leaf leaf;
        leaf.u = random.uniform();
        leaf.v = random.uniform();
        leaf.angle = random.uniform(0.0f, 2.0f * PI);
        leaf.length = random.uniform(0.22f, 0.32f);
        leaf.width = leaf.length * random.uniform(0.34f, 0.44f);
        leaf.color = mix(rgb(0x2e6b1f), rgb(0x6b9a2c), random.uniform()) * random.uniform(0.8f, 1.05f);
        if (insideBorder(leaf)) {
            leaves.push_back(leaf);
        }
    }
    return leaves;
}

// How far inside the leaf outline a point lies, in image pixels (negative outside), with its
// position along the leaf (0 at the stem, 1 at the tip) and across it (-1 to 1).
struct LeafPoint {
    float inside;
    float along;
    float across;
};

LeafPoint onLeaf(const Leaf& leaf, float u, float v)
{
    const float du = u - leaf.u;
    const float dv = v - leaf.v;
    const float c = std::cos(leaf.angle);
    const float s = std::sin(leaf.angle);
    const float along = (du * c + dv * s) / leaf.length;
    const float side = -du * s + dv * c;
    // Round near the stem, pointed at the tip.
    const float t = std::fmin(std::fmax(along, 0.0f), 1.0f);
    // sin(PI) rounds below zero, and pow() of that would be NaN.
    const float profile = std::pow(std::fmax(std::sin(PI * t), 0.0f), 0.7f);
    const float halfWidth = 0.5f * leaf.width * profile * (1.15f - 0.3f * t);
    const float beyondEnds = std::fmax(-along, along - 1.0f) * leaf.length;
    const float inside = std::fmin(halfWidth - std::fabs(side), -beyondEnds) * TREE_TEXTURE_SIZE;
    return {inside, along, halfWidth > 0.0f ? side / halfWidth : 0.0f};
}

}

Image paintBark()
{
    const GradientNoise noise(81);
    // Furrows run along v: plates seven times longer than wide, their edges bent sideways.
    auto plates = [&](float u, float v) {
        const float bend = 0.35f * noise.fractal(onTile(u, v, {4, 2}, 3.37f), 3, {4, 2});
        return noise.ridged(onTile(u, v, {14, 2}, 0.37f) + Vec3{bend, 0.0f, 0.0f}, 4, {14, 2});
    };
    auto height = [&](float u, float v) {
        return 0.05f * plates(u, v) + 0.01f * noise.fractal(onTile(u, v, {32, 16}, 1.37f), 3, {32, 16});
    };
    return paintTile(TREE_TEXTURE_SIZE, [&](float u, float v) {
        const float moss = noise.fractal(onTile(u, v, 3, 2.37f), 4, 3);
        Color bark = mix(rgb(0x2a1f17), rgb(0x75634f), smoothstep(0.3f, 0.9f, plates(u, v)));
        bark = mix(bark, rgb(0x4d5a2c), 0.45f * smoothstep(0.3f, 0.8f, moss));
        const float light = relief(height, u, v, 20.0f, TREE_TEXTURE_SIZE);
        bark = bark * (light * (1.0f + 0.1f * pixelGrain(82, u, v, TREE_TEXTURE_SIZE)));
        bark.a = 1.0f;
        return bark;
    });
}

Image paintLeaves()
{
    const std::vector<Leaf> leaves = scatterLeaves();
    // Between leaves the colour stays leafy, so filtering does not draw dark fringes.
    const Color background{0.2f, 0.38f, 0.12f, 0.0f};
    return paintTile(TREE_TEXTURE_SIZE, [&](float u, float v) {
        Color pixel = background;
        // Later leaves lie on top of earlier ones.
        for (const Leaf& leaf : leaves) {
            const LeafPoint p = onLeaf(leaf, u, v);
            if (p.inside <= -0.5f) {
                continue;
            }
            const float coverage = clamp01(p.inside + 0.5f);
            const float vein = std::fabs(p.across) < 0.06f ? 1.0f : 0.0f;
            const float sideVeins = std::pow(std::fabs(std::sin((p.along * 7.0f + std::fabs(p.across) * 1.2f) * PI)), 24.0f);
            Color color = leaf.color * (0.85f + 0.25f * (1.0f - std::fabs(p.across)));
            color = mix(color, rgb(0x9fbf5a), std::fmax(vein, 0.35f * sideVeins));
            color.a = 1.0f;
            pixel = mix(pixel, color, coverage);
            pixel.a = std::fmax(pixel.a, coverage);
        }
        return pixel;
    });
}

void writeTreeTextures(const std::string& treeFolder)
{
    writePng(paintBark(), treeFolder + "bark.png", PixelDepth::Rgba32);
    writePng(paintLeaves(), treeFolder + "leaves.png", PixelDepth::Rgba32);
}
