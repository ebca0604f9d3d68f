/*
 * Checks the stored noise table, the blending helpers, valueNoise, turbulence and the terrain
 * height built on them. Most sampling tests use a table whose elements hold their own index, so
 * each result names the element it read. The cases show that integer point (x, y) reads row x - 1
 * and column y - 1, wrapping at 128 both ways: for example, 0 reads 127 and 129 reads 0. The
 * turbulence tests use a flat table to pin the octave weights, then pin one real terrain height
 * end to end.
 */
#include <cmath>
#include <numeric>
#include <vector>

#include <gtest/gtest.h>

#include "scene/NoiseTable.h"
#include "scene/Terrain.h"
#include "scene/ValueNoise.h"

namespace {

// Every element holds its own number, so a result names the element it was read from.
std::vector<float> numberedTable()
{
    // Length NOISE_TABLE_LENGTH, so valueNoise can index it exactly like the stored table.
    std::vector<float> table(NOISE_TABLE_LENGTH);
    std::iota(table.begin(), table.end(), 0.0f);
    return table;
}

float element(int row, int column)
{
    // Index of (row, column) in a row-major table of NOISE_SIZE columns, which numberedTable
    // stores as the element's value.
    return static_cast<float>(row * NOISE_SIZE + column);
}

} // namespace

TEST(NoiseTableTest, HoldsTheStoredValuesFromBeforeMain)
{
    const float firstEight[] = {0.032771483f, 0.53173363f, 0.7286713f, 0.56370986f,
                                0.6525231f,   0.2697138f,  0.021635052f, 0.30346715f};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(NOISE_TABLE[i], firstEight[i]) << "element " << i;
    }
    EXPECT_EQ(NOISE_TABLE[1 * NOISE_SIZE + 0], 0.56834334f);
    EXPECT_EQ(NOISE_TABLE[NOISE_TABLE_LENGTH - 1], 0.47780335f);
    // ASSERT stops at the first differing element instead of reporting thousands of them.
    for (int i = 0; i < NOISE_TABLE_LENGTH; ++i) {
        ASSERT_EQ(NOISE_TABLE[i], NOISE_TABLE_DATA[i]) << "element " << i;
    }
}

TEST(NoiseTableTest, SpreadsOverTheOpenUnitInterval)
{
    // Summed in double so that rounding over 16384 additions cannot move the mean by the
    // tolerance.
    double sum = 0.0;
    // Starts at the opposite bounds so that any element in [0, 1] replaces them.
    float smallest = 1.0f;
    float largest = 0.0f;
    int lowerHalf = 0;
    for (float v : NOISE_TABLE) {
        sum += v;
        smallest = std::fmin(smallest, v);
        largest = std::fmax(largest, v);
        lowerHalf += v < 0.5f ? 1 : 0;
    }
    EXPECT_EQ(smallest, 4.45183e-05f);
    EXPECT_EQ(largest, 0.9999801f);
    EXPECT_NEAR(sum / NOISE_TABLE_LENGTH, 0.498, 0.0005);
    // Evenly spread: about half below the middle (a uniform draw of 16384 is within 2%).
    EXPECT_NEAR(lowerHalf, NOISE_TABLE_LENGTH / 2, NOISE_TABLE_LENGTH / 50);
}

// With the arguments used here, interpolate moves from the second argument at weight 0 to the
// third at weight 1: 0.25 gives 8 + 0.25 * (4 - 8) = 5.
TEST(ValueNoiseTest, InterpolateAndBilinearWeightTheRightCorners)
{
    EXPECT_EQ(interpolate(0.0f, 8.0f, 4.0f), 4.0f);
    EXPECT_EQ(interpolate(1.0f, 8.0f, 4.0f), 8.0f);
    EXPECT_EQ(interpolate(0.25f, 8.0f, 4.0f), 5.0f);

    struct Case {
        float fx;
        float fy;
        float expected;
    };
    // Corners c11 = 1, c10 = 10, c01 = 100, c00 = 1000.
    const Case cases[] = {{1, 1, 1}, {1, 0, 10}, {0, 1, 100}, {0, 0, 1000}, {0.5f, 0.5f, 277.75f}};
    // At the centre every corner weighs a quarter: (1 + 10 + 100 + 1000) / 4 = 277.75.
    for (const Case& c : cases) {
        EXPECT_EQ(bilinear(c.fx, c.fy, 1.0f, 10.0f, 100.0f, 1000.0f), c.expected) << c.fx << ", " << c.fy;
    }
}

TEST(ValueNoiseTest, IntegerPointsReadTheElementOneRowAndColumnBefore)
{
    const std::vector<float> table = numberedTable();
    struct Case {
        float x;
        float y;
        float expected;
    };
    const Case cases[] = {
        {1, 1, element(0, 0)},     {5, 9, element(4, 8)},        {0, 3, element(127, 2)},
        {3, 0, element(2, 127)},   {0, 0, element(127, 127)},    {128, 128, element(127, 127)},
        {129, 130, element(0, 1)}, {1333, 2133, element(52, 84)}, {-1, -1, element(126, 126)},
        {-130, 2, element(125, 1)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(valueNoise(table.data(), c.x, c.y), c.expected) << c.x << ", " << c.y;
    }
}

TEST(ValueNoiseTest, NegativeFractionsBlendTheMaskedCellOutwards)
{
    const std::vector<float> table = numberedTable();
    // -0.5 truncates to 0 with fraction -0.5: the cell of (0, 0) and its wrapped neighbours,
    // weighted 1.5 and -0.5.
    const float c11 = element(0, 0);
    const float c10 = element(0, 127);
    const float c01 = element(127, 0);
    const float c00 = element(127, 127);
    const float expected = bilinear(-0.5f, -0.25f, c11, c10, c01, c00);
    EXPECT_EQ(valueNoise(table.data(), -0.5f, -0.25f), expected);
    // FLOAT_EQ because the expanded form rounds in a different order from bilinear.
    EXPECT_FLOAT_EQ(expected, 1.25f * (1.5f * c00 - 0.5f * c10) - 0.25f * (1.5f * c01 - 0.5f * c11));
}

TEST(ValueNoiseTest, StoredTableGivesTheKnownSamples)
{
    // The same element as the first stored value, since (1, 1) reads element (0, 0).
    EXPECT_EQ(valueNoise(NOISE_TABLE.data(), 1.0f, 1.0f), 0.032771483f);
    EXPECT_EQ(valueNoise(NOISE_TABLE.data(), 0.5f, 0.5f), 0.44747567f);
}

TEST(TurbulenceTest, ZeroOctavesTakeOneSampleAndHalveIt)
{
    const float* table = NOISE_TABLE.data();
    EXPECT_EQ(turbulence(table, 1.0f, 1.0f, 0), 0.032771483f / 2.0f);
    EXPECT_EQ(turbulence(table, 17.3f, 40.7f, 0), valueNoise(table, 17.3f, 40.7f) / 2.0f);
}

TEST(TurbulenceTest, WeightsSumToAllButTheLastPart)
{
    const std::vector<float> flat(NOISE_TABLE_LENGTH, 0.5f);
    // Weights 1/2, 1/4, ... over octaves + 1 samples. A flat 0.5 gives 0.5 * (1 - 2^-(octaves+1)),
    // so 9 octaves give 1023/1024 and 1 octave gives 3/4.
    EXPECT_EQ(turbulence(flat.data(), 1333.3334f, 2133.3335f, 9), 0.5f * 1023.0f / 1024.0f);
    EXPECT_EQ(turbulence(flat.data(), 3.0f, 5.0f, 1), 0.5f * 3.0f / 4.0f);
}

TEST(TurbulenceTest, FirstTerrainVertexHeight)
{
    const float nx = 80.0f * 2500.0f / 150.0f;
    const float nz = 80.0f * 3250.0f / 150.0f + 400.0f;
    // Pins the float rounding of the coordinates, because the expected heights depend on those
    // exact values.
    EXPECT_EQ(nx, 1333.3334f);
    EXPECT_EQ(nz, 2133.3335f);
    const float t = turbulence(NOISE_TABLE.data(), nx, nz, TERRAIN_OCTAVES);
    EXPECT_EQ(t, 0.58452785f);
    EXPECT_EQ(terrainHeight(t), 0.8137655f);
    // Equality ties groundHeight(80, 80) to this same turbulence-then-terrainHeight result.
    EXPECT_EQ(groundHeight(80.0f, 80.0f), 0.8137655f);
}
