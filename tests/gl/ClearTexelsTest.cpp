// Which textures the forward pass must cut out: read back on the real context.
#include <vector>

#include <gtest/gtest.h>

#include "renderer/textures/ClearTexels.h"
#include "tests/gl/UniformValues.h"

namespace {

// Uploads the bytes as a one-level 2D texture whose height is derived: texels.size() / channels /
// width, so 12 RGBA bytes give one row at width 3 and three rows at width 1.
GLuint texture(GLenum format, const std::vector<unsigned char>& texels, int width)
{
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // Alignment 1 lets the three-byte RGB rows be read tightly; 4 is put back afterwards so later
    // uploads see the default.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const int channels = format == GL_RGBA ? 4 : 3;
    const int height = static_cast<int>(texels.size()) / channels / width;
    glTexImage2D(GL_TEXTURE_2D, 0, format == GL_RGBA ? GL_RGBA8 : GL_RGB8, width, height, 0, format, GL_UNSIGNED_BYTE,
        texels.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glBindTexture(GL_TEXTURE_2D, 0);
    return id;
}

} // namespace

// Alpha 128 is kept and 127 is cut, so the boundary lies between them; the 127 case uses width 1,
// which puts its clear texel in the middle of three rows.
TEST(ClearTexelsTest, AnyTexelWithAlphaBelowOneHalfNeedsTheCutOut)
{
    const struct {
        const char* name;
        GLenum format;
        std::vector<unsigned char> texels;
        int width;
        bool clear;
    } cases[] = {
        {"opaque", GL_RGBA, {9, 9, 9, 255, 9, 9, 9, 255, 9, 9, 9, 255}, 3, false},
        {"alpha 128, just kept", GL_RGBA, {9, 9, 9, 128, 9, 9, 9, 200, 9, 9, 9, 255}, 3, false},
        {"one texel at 127", GL_RGBA, {9, 9, 9, 255, 9, 9, 9, 127, 9, 9, 9, 255}, 1, true},
        {"the last texel clear", GL_RGBA, {9, 9, 9, 255, 9, 9, 9, 255, 9, 9, 9, 0}, 3, true},
        {"no alpha channel", GL_RGB, {9, 9, 9, 9, 9, 9}, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const GLuint id = texture(c.format, c.texels, c.width);
        EXPECT_EQ(hasClearTexels(id), c.clear);
        // Reading the texture back must leave no 2D texture bound.
        EXPECT_EQ(glInteger(GL_TEXTURE_BINDING_2D), 0);
        glDeleteTextures(1, &id);
    }
    // A texture object without an image has no texels at all.
    GLuint empty = 0;
    // Generated but never bound or given an image, so it has no level 0 to read.
    glGenTextures(1, &empty);
    EXPECT_FALSE(hasClearTexels(empty));
    glDeleteTextures(1, &empty);
}
