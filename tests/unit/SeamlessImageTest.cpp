/*
 * Checks that procedurally painted textures tile without a visible seam. Each TiledImage case
 * names a paint function and the square size it must produce. The test paints the image and checks
 * both sides. Then, for rows and for columns, it compares the mean colour step across the wrap
 * with the mean step between neighbours inside the image.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "tools/assetgen/GroundTextures.h"
#include "tools/assetgen/TreeTextures.h"
#include "tools/assetgen/WaterNoise.h"

namespace {

struct TiledImage {
    const char* name;
    // Called afresh for each test run; it must return an image of size by size pixels.
    Image (*paint)();
    int size;
};

// Sums the absolute differences of all four channels, alpha included; identical colours give 0.
float difference(const Color& a, const Color& b)
{
    return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b) + std::fabs(a.a - b.a);
}

// Mean difference of neighbouring pixels one step apart, inside the image and across the wrap
// (the last pixel of a row or column next to the first one).
struct Neighbours {
    float inside = 0.0f;
    float acrossWrap = 0.0f;
};

// With alongRows each line is a row walked across its width; otherwise each line is a column
// walked down its height. inside averages lines * (length - 1) neighbour pairs, and acrossWrap
// averages one last-to-first pair per line, so a 4 by 4 image gives 12 pairs and 4 pairs. Each
// line needs at least two pixels.
Neighbours neighbours(const Image& image, bool alongRows)
{
    const int length = alongRows ? image.width() : image.height();
    const int lines = alongRows ? image.height() : image.width();
    // Swaps the arguments of at() so that the same loop walks either rows or columns.
    auto pixel = [&](int line, int i) -> const Color& { return alongRows ? image.at(i, line) : image.at(line, i); };
    Neighbours result;
    for (int line = 0; line < lines; ++line) {
        for (int i = 0; i + 1 < length; ++i) {
            result.inside += difference(pixel(line, i), pixel(line, i + 1));
        }
        result.acrossWrap += difference(pixel(line, length - 1), pixel(line, 0));
    }
    result.inside /= static_cast<float>(lines * (length - 1));
    result.acrossWrap /= static_cast<float>(lines);
    return result;
}

void PrintTo(const TiledImage& image, std::ostream* out) { *out << image.name; }

class SeamlessImageTest : public ::testing::TestWithParam<TiledImage> {};

TEST_P(SeamlessImageTest, ContinuesAcrossLeftRightAndTopBottomEdges)
{
    const Image image = GetParam().paint();
    ASSERT_EQ(image.width(), GetParam().size);
    ASSERT_EQ(image.height(), GetParam().size);
    for (const bool alongRows : {true, false}) {
        // Example: an inside mean of 0.1 lets the wrap mean reach 0.152. The 0.002 margin keeps a
        // near-flat image, whose inside mean is close to 0, from failing on rounding-sized steps.
        const Neighbours n = neighbours(image, alongRows);
        // A seam would stand out against the image's own pixel-to-pixel variation.
        EXPECT_LE(n.acrossWrap, 1.5f * n.inside + 0.002f) << (alongRows ? "left/right" : "top/bottom");
    }
}

// The name generator turns each case's name into the test suffix, so the names must be unique,
// valid identifiers.
INSTANTIATE_TEST_SUITE_P(Generated, SeamlessImageTest,
    ::testing::Values(TiledImage{"dirt", paintDirt, GROUND_TEXTURE_SIZE},
        TiledImage{"grass", paintGrass, GROUND_TEXTURE_SIZE}, TiledImage{"rocks", paintRocks, GROUND_TEXTURE_SIZE},
        TiledImage{"snow", paintSnow, GROUND_TEXTURE_SIZE},
        TiledImage{"terrainRock", paintTerrainRock, GROUND_TEXTURE_SIZE},
        TiledImage{"waterNoise", paintWaterNoise, WATER_NOISE_SIZE}, TiledImage{"bark", paintBark, TREE_TEXTURE_SIZE}),
    [](const ::testing::TestParamInfo<TiledImage>& tested) { return std::string(tested.param.name); });

}
