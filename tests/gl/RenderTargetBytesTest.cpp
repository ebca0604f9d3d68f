// What each render target says it takes against the storage the driver reports for what it made:
// a target whose format changes without its count fails here, instead of leaving the heap the
// scene prefaults for the targets short.
#include <cstddef>
#include <utility>

#include <gtest/gtest.h>

#include "renderer/targets/CubeShadowMap.h"
#include "renderer/targets/GBuffer.h"
#include "renderer/targets/OcclusionTexture.h"
#include "renderer/targets/ShadowMap.h"
#include "tests/gl/GlFixtures.h"

namespace {

// Bytes a texel of the bound level takes as the driver reports its sizes: the colour channels as
// they are, a depth value (24 bits or 32) in a whole 32-bit word, as drivers store it.
std::size_t texelBytes(GLenum target)
{
    GLint bits = 0;
    for (const GLenum channel :
        {GL_TEXTURE_RED_SIZE, GL_TEXTURE_GREEN_SIZE, GL_TEXTURE_BLUE_SIZE, GL_TEXTURE_ALPHA_SIZE}) {
        GLint size = 0;
        glGetTexLevelParameteriv(target, 0, channel, &size);
        bits += size;
    }
    GLint depth = 0;
    glGetTexLevelParameteriv(target, 0, GL_TEXTURE_DEPTH_SIZE, &depth);
    bits += depth > 0 ? 32 : 0;
    return static_cast<std::size_t>(bits) / 8;
}

// The storage of level 0 of a 2D texture.
std::size_t textureBytes(GLuint texture)
{
    glBindTexture(GL_TEXTURE_2D, texture);
    GLint width = 0;
    GLint height = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    const std::size_t bytes =
        static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * texelBytes(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
    return bytes;
}

} // namespace

TEST(RenderTargetBytesTest, AShadowMapCountsItsDepthTexture)
{
    for (const auto& [width, height] : {std::pair{64, 32}, std::pair{1, 1}, std::pair{300, 7}}) {
        const ShadowMap map(width, height);
        EXPECT_EQ(ShadowMap::bytes(width, height), textureBytes(map.texture())) << width << " x " << height;
    }
}

TEST(RenderTargetBytesTest, ACubeCountsItsSixFacesInEitherMode)
{
    for (const bool depth : {true, false}) {
        const CubeShadowMap cube(16, 16, depth);
        glBindTexture(GL_TEXTURE_CUBE_MAP, cube.texture());
        std::size_t faces = 0;
        for (int face = 0; face < 6; ++face) {
            faces += 16 * 16 * texelBytes(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face);
        }
        glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
        EXPECT_EQ(CubeShadowMap::bytes(16, 16, depth), faces) << (depth ? "depth" : "colour");
    }
}

TEST(RenderTargetBytesTest, AGBufferCountsItsTexturesAndItsDepthBuffer)
{
    const GBuffer gBuffer(3);
    std::size_t textures = 0;
    for (const GLuint texture : gBuffer.textures()) {
        textures += textureBytes(texture);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, gBuffer.depthBuffer());
    GLint depthBits = 0;
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_DEPTH_SIZE, &depthBits);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    ASSERT_GT(depthBits, 0);
    const std::size_t depth = static_cast<std::size_t>(GBUFFER_WIDTH) * GBUFFER_HEIGHT * 4;
    EXPECT_EQ(GBuffer::bytes(3), textures + depth);
}

TEST(RenderTargetBytesTest, AnOcclusionTextureCountsItsOneChannel)
{
    const GLuint texture = createOcclusionTexture();
    EXPECT_EQ(occlusionTextureBytes(), textureBytes(texture));
    glDeleteTextures(1, &texture);
}
