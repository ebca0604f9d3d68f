// The sampler that replaces a 2D texture's anisotropic state for explicit-level look-ups: it must
// read every level, wrap and filter as the texture's own state does without the anisotropy.
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "model/src/texture/Texture.h"
#include "renderer/textures/IsotropicSampler.h"
#include "tests/gl/GlFixtures.h"
#include "tests/gl/ImageFiles.h"
#include "tests/support/TempDirectory.h"

namespace {

constexpr int IMAGE_SIZE = 64;
constexpr GLint UNIT = 2;

// Red and green ramps with a blue checker of single texels, so that every level and every
// filter gives a different colour.
std::string writePatternImage(const TempDirectory& folder)
{
    FIBITMAP* bitmap = FreeImage_Allocate(IMAGE_SIZE, IMAGE_SIZE, 24);
    for (int y = 0; y < IMAGE_SIZE; ++y) {
        for (int x = 0; x < IMAGE_SIZE; ++x) {
            RGBQUAD texel{};
            texel.rgbRed = static_cast<BYTE>(x * 4);
            texel.rgbGreen = static_cast<BYTE>(y * 4);
            texel.rgbBlue = ((x ^ y) & 1) != 0 ? 255 : 0;
            FreeImage_SetPixelColor(bitmap, static_cast<unsigned>(x), static_cast<unsigned>(y), &texel);
        }
    }
    const std::string path = folder.file("pattern.png");
    saveBitmap(bitmap, FIF_PNG, path);
    return path;
}

// Draws one pixel: the texture on UNIT read at a coordinate and an explicit level.
class LevelProbe {
public:
    Rgba read(GLuint texture, float u, float v, float level) const
    {
        glProgramUniform1i(probe_.program(), probe_.uniform("image"), UNIT);
        glProgramUniform3f(probe_.program(), probe_.uniform("at"), u, v, level);
        glActiveTexture(GL_TEXTURE0 + UNIT);
        glBindTexture(GL_TEXTURE_2D, texture);
        return probe_.draw();
    }

private:
    PixelProgram probe_{"#version 430 core\n"
                        "uniform sampler2D image;\n"
                        "uniform vec3 at;\n"
                        "out vec4 colour;\n"
                        "void main() { colour = textureLod(image, at.xy, at.z); }\n"};
};

} // namespace

TEST(IsotropicSamplerTest, ReadsExplicitLevelsAsTheTextureWithoutAnisotropyDoes)
{
    const TempDirectory folder;
    const Texture texture(writePatternImage(folder), false);
    ASSERT_NE(texture.id(), 0u);
    const IsotropicSampler sampler;
    const LevelProbe probe;

    const struct {
        float u, v, level;
    } cases[] = {
        {0.31f, 0.72f, 0.0f},    // between texels of level 0
        {1.37f, -0.21f, 0.0f},   // repeated, not clamped
        {20.5f / IMAGE_SIZE, 41.5f / IMAGE_SIZE, 0.5f}, // a texel's centre, between levels 0 and 1
        {-0.8f, 2.6f, 1.75f},    // repeated, between levels 1 and 2
        {0.1f, 0.9f, 3.25f},     // a coarse level
        {0.47f, 0.53f, -1.0f},   // magnified
    };
    Rgba isotropic[std::size(cases)];
    sampler.bind(UNIT);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        isotropic[i] = probe.read(texture.id(), cases[i].u, cases[i].v, cases[i].level);
    }
    IsotropicSampler::unbind(UNIT);
    glBindTexture(GL_TEXTURE_2D, texture.id());
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, 1.0f);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE("at (" + std::to_string(c.u) + ", " + std::to_string(c.v) + ") level " + std::to_string(c.level));
        const Rgba own = probe.read(texture.id(), c.u, c.v, c.level);
        EXPECT_NEAR(isotropic[i].r, own.r, 1);
        EXPECT_NEAR(isotropic[i].g, own.g, 1);
        EXPECT_NEAR(isotropic[i].b, own.b, 1);
    }
    GLint bound = -1;
    glGetIntegerv(GL_SAMPLER_BINDING, &bound);
    EXPECT_EQ(bound, 0) << "the unit samples by the texture's own state again";
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
}
