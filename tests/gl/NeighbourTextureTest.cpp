// The texture that holds each texel of a source's red channel beside its right and upper
// neighbours: the water reads its ripples from one look-up of it.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "renderer/textures/NeighbourTexture.h"
#include "tests/gl/GlFixtures.h"
#include "tests/gl/GlScope.h"

TEST(NeighbourTextureTest, EachTexelHoldsItselfAndItsRightAndUpperNeighboursWrappingRound)
{
    GlScope gl;
    // Three texels wide, so that rows are not a multiple of four bytes in either texture.
    constexpr int WIDTH = 3;
    constexpr int HEIGHT = 2;
    const unsigned char red[HEIGHT][WIDTH] = {{10, 20, 30}, {40, 50, 60}};
    const GLuint source = gl.texture2D(GL_R8, WIDTH, HEIGHT, GL_RED, GL_UNSIGNED_BYTE, red);

    const GLuint neighbours = makeNeighbourTexture(source);
    ASSERT_NE(neighbours, 0u);
    GLint bound = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, 0);

    const std::vector<Rgba> texels = texelsOf(GL_TEXTURE_2D, GL_TEXTURE_2D, neighbours);
    ASSERT_EQ(texels.size(), static_cast<std::size_t>(WIDTH * HEIGHT));
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            SCOPED_TRACE("texel " + std::to_string(x) + ", " + std::to_string(y));
            const Rgba& texel = texels[static_cast<std::size_t>(y * WIDTH + x)];
            EXPECT_EQ(texel.r, red[y][x]);
            EXPECT_EQ(texel.g, red[y][(x + 1) % WIDTH]) << "right";
            EXPECT_EQ(texel.b, red[(y + 1) % HEIGHT][x]) << "upper";
        }
    }

    // Read like the source images: repeating, trilinear over a full set of levels.
    glBindTexture(GL_TEXTURE_2D, neighbours);
    GLint value = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &value);
    EXPECT_EQ(value, GL_REPEAT);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &value);
    EXPECT_EQ(value, GL_REPEAT);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &value);
    EXPECT_EQ(value, GL_LINEAR_MIPMAP_LINEAR);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &value);
    EXPECT_EQ(value, 1) << "mipmaps";
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteTextures(1, &neighbours);
}

TEST(NeighbourTextureTest, NothingIsMadeFromATextureWithoutAnImage)
{
    EXPECT_EQ(makeNeighbourTexture(0), 0u);
    GLuint empty = 0;
    glGenTextures(1, &empty);
    EXPECT_EQ(makeNeighbourTexture(empty), 0u);
    glDeleteTextures(1, &empty);
}
