// The ambient-occlusion kernel and rotation tile: known figures, repeatability and bounds.
#include <gtest/gtest.h>

#include "renderer/passes/SsaoSamples.h"

namespace {

// Checks x, y and z to within 1e-4 and requires w to be exactly 1.
void expectNear(const Vector4& v, float x, float y, float z)
{
    EXPECT_NEAR(v.x(), x, 1e-4f);
    EXPECT_NEAR(v.y(), y, 1e-4f);
    EXPECT_NEAR(v.z(), z, 1e-4f);
    EXPECT_EQ(v.w(), 1.0f);
}

} // namespace

TEST(SsaoSamplesTest, KnownSamplesOfTheDefaultSeed)
{
    // Reference figures: any change to the generator's seed, random sequence or scaling shifts
    // them.
    const SsaoSamples samples = generateSsaoSamples();
    expectNear(samples.kernel[0], 0.04977f, -0.04471f, 0.04996f);
    expectNear(samples.kernel[63], -0.4427f, -0.6793f, 0.1865f);
    expectNear(samples.noise[0], -0.9099f, -0.4803f, 0.0f);
}

TEST(SsaoSamplesTest, EveryCallGivesTheSameSamples)
{
    // Exact equality: two calls must produce bit-identical samples, not merely close ones.
    const SsaoSamples first = generateSsaoSamples();
    const SsaoSamples second = generateSsaoSamples();
    for (int j = 0; j < SSAO_KERNEL_SIZE; ++j) {
        EXPECT_EQ(first.kernel[j].x(), second.kernel[j].x()) << j;
        EXPECT_EQ(first.kernel[j].y(), second.kernel[j].y()) << j;
        EXPECT_EQ(first.kernel[j].z(), second.kernel[j].z()) << j;
    }
    for (std::size_t i = 0; i < first.noise.size(); ++i) {
        EXPECT_EQ(first.noise[i].x(), second.noise[i].x()) << i;
        EXPECT_EQ(first.noise[i].y(), second.noise[i].y()) << i;
    }
}

TEST(SsaoSamplesTest, KernelLiesInTheUpperHemisphereWithinTheGrowingRadius)
{
    const SsaoSamples samples = generateSsaoSamples();
    for (int j = 0; j < SSAO_KERNEL_SIZE; ++j) {
        const Vector4& v = samples.kernel[j];
        // The bound is 0.1 + 0.9 * fraction squared. For j = 32 it is 0.325, and for j = 63 about
        // 0.9721, which the last check rounds down to 0.972. The 1e-6 absorbs rounding.
        const float fraction = j / 64.0f;
        EXPECT_GE(v.z(), 0.0f) << j;
        EXPECT_LE(v.length(), 0.1f + 0.9f * fraction * fraction + 1e-6f) << j;
    }
    EXPECT_LE(samples.kernel[0].length(), 0.1f);
    EXPECT_LE(samples.kernel[63].length(), 0.972f);
}

TEST(SsaoSamplesTest, RotationVectorsLieInTheUnitSquareOfTheImagePlane)
{
    const SsaoSamples samples = generateSsaoSamples();
    // Sixteen rotation vectors; a z of 0 keeps them in the image plane, with x and y in [-1, 1).
    ASSERT_EQ(samples.noise.size(), 16u);
    for (const Vector4& n : samples.noise) {
        EXPECT_EQ(n.z(), 0.0f);
        EXPECT_EQ(n.w(), 1.0f);
        EXPECT_GE(n.x(), -1.0f);
        EXPECT_LT(n.x(), 1.0f);
        EXPECT_GE(n.y(), -1.0f);
        EXPECT_LT(n.y(), 1.0f);
    }
}

TEST(SsaoSamplesTest, LerpRunsFromTheFirstValueToTheSecond)
{
    // The endpoints come back exactly. In between, the results match a + t * (b - a): 0.1 + 0.25 *
    // 0.9 = 0.325, and halfway from 2 to -2 is 0.
    EXPECT_EQ(lerp(0.1f, 1.0f, 0.0f), 0.1f);
    EXPECT_EQ(lerp(0.1f, 1.0f, 1.0f), 1.0f);
    EXPECT_FLOAT_EQ(lerp(0.1f, 1.0f, 0.25f), 0.325f);
    EXPECT_FLOAT_EQ(lerp(2.0f, -2.0f, 0.5f), 0.0f);
}
