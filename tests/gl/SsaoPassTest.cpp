// The ambient-occlusion pass's own GL objects: the rotation tile's texture and the occlusion
// target, as built on the real context.
#include <vector>

#include <gtest/gtest.h>

#include "renderer/passes/SsaoPass.h"
#include "tests/gl/GlFixtures.h"
#include "tests/gl/PassPrograms.h"
#include "tests/gl/ProgramFolder.h"

namespace {

// Binds the texture, reads one parameter and binds 0 again, so the unit's 2D binding is 0
// afterwards whatever it held before.
GLint textureParameter(GLuint texture, GLenum name)
{
    GLint value = 0;
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
    glBindTexture(GL_TEXTURE_2D, 0);
    return value;
}

GLint integer(GLenum name)
{
    // Starts at -1 so a query that writes nothing cannot pass as a zero binding.
    GLint value = -1;
    glGetIntegerv(name, &value);
    return value;
}

class SsaoPassTest : public ::testing::Test {
protected:
    // Writes the programs in the fixture's constructor, before the test body runs, so any SsaoPass
    // built there finds them in the folder.
    SsaoPassTest() { writeSsaoPrograms(folder); }

    ProgramFolder folder;
};

} // namespace

TEST_F(SsaoPassTest, NoiseTextureHoldsTheRotationVectorsRowByRowUnfilteredAndRepeating)
{
    SsaoPass pass;
    const GLuint noise = pass.noiseTexture();
    EXPECT_EQ(levelParameter(GL_TEXTURE_2D, GL_TEXTURE_2D, noise, GL_TEXTURE_INTERNAL_FORMAT), GL_RGB16F);
    EXPECT_EQ(levelParameter(GL_TEXTURE_2D, GL_TEXTURE_2D, noise, GL_TEXTURE_WIDTH), 4);
    EXPECT_EQ(levelParameter(GL_TEXTURE_2D, GL_TEXTURE_2D, noise, GL_TEXTURE_HEIGHT), 4);
    EXPECT_EQ(textureParameter(noise, GL_TEXTURE_MIN_FILTER), GL_NEAREST);
    EXPECT_EQ(textureParameter(noise, GL_TEXTURE_MAG_FILTER), GL_NEAREST);
    EXPECT_EQ(textureParameter(noise, GL_TEXTURE_WRAP_S), GL_REPEAT);
    EXPECT_EQ(textureParameter(noise, GL_TEXTURE_WRAP_T), GL_REPEAT);

    // 16 texels of three floats, prefilled with -7 so any value the read leaves unwritten fails.
    std::vector<float> texels(16 * 3, -7.0f);
    glBindTexture(GL_TEXTURE_2D, noise);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_FLOAT, texels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    // Half floats keep about three decimal digits.
    for (std::size_t k = 0; k < 16; ++k) {
        EXPECT_NEAR(texels[3 * k + 0], pass.noise()[k].x(), 1e-3f) << "texel " << k;
        EXPECT_NEAR(texels[3 * k + 1], pass.noise()[k].y(), 1e-3f) << "texel " << k;
        // Only x and y come from the pass's vectors; the third channel must be exactly 0 in every
        // texel.
        EXPECT_EQ(texels[3 * k + 2], 0.0f) << "texel " << k;
    }
    // The first vector's values are also pinned, so a change in how the pass makes its vectors
    // shows here.
    EXPECT_NEAR(texels[0], -0.9099f, 1e-3f);
    EXPECT_NEAR(texels[1], -0.4803f, 1e-3f);
}

TEST_F(SsaoPassTest, OcclusionTargetIsAnEightBitRedTextureOfTheGBufferSize)
{
    // The window framebuffer is bound first, so the checks after construction show the pass leaves
    // the framebuffer and 2D texture bindings at 0.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    SsaoPass pass;
    EXPECT_EQ(integer(GL_FRAMEBUFFER_BINDING), 0);
    EXPECT_EQ(integer(GL_TEXTURE_BINDING_2D), 0);

    // The pass's target and its blur's target share one layout: 8-bit red, 1920 x 1080, nearest
    // filtering.
    for (const GLuint texture : {pass.texture(), pass.blur().texture()}) {
        EXPECT_EQ(levelParameter(GL_TEXTURE_2D, GL_TEXTURE_2D, texture, GL_TEXTURE_INTERNAL_FORMAT), GL_R8);
        EXPECT_EQ(levelParameter(GL_TEXTURE_2D, GL_TEXTURE_2D, texture, GL_TEXTURE_WIDTH), 1920);
        EXPECT_EQ(levelParameter(GL_TEXTURE_2D, GL_TEXTURE_2D, texture, GL_TEXTURE_HEIGHT), 1080);
        EXPECT_EQ(textureParameter(texture, GL_TEXTURE_MIN_FILTER), GL_NEAREST);
        EXPECT_EQ(textureParameter(texture, GL_TEXTURE_MAG_FILTER), GL_NEAREST);
    }
    EXPECT_NE(pass.texture(), pass.blur().texture());

    // The pass's framebuffer carries its texture as colour attachment 0 and no depth, and is
    // complete as built.
    glBindFramebuffer(GL_FRAMEBUFFER, pass.framebuffer());
    GLint attached = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
        GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &attached);
    EXPECT_EQ(static_cast<GLuint>(attached), pass.texture());
    GLint depthType = -1;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT,
        GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &depthType);
    EXPECT_EQ(depthType, GL_NONE);
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}
