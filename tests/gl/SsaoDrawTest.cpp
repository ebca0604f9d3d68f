// The occlusion program's draw over the G-buffer: the kernel, projection and units it receives,
// and the pass filling its target before the blur.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "renderer/SSAOShader.h"
#include "tests/gl/GlFixtures.h"
#include "tests/gl/PassPrograms.h"
#include "tests/gl/PassScene.h"
#include "tests/gl/ProgramFolder.h"
#include "tests/gl/GlReadback.h"
#include "tests/gl/UniformValues.h"

TEST(SsaoDrawTest, KernelProjectionAndUnitsOfTheOcclusionProgram)
{
    PassScene& scene = passScene();
    ProgramFolder folder;
    writeSsaoPrograms(folder);
    SSAOShader shader;
    ColourTarget target(4, 4);
    drainGlErrors();
    shader.draw(*scene.ssao, scene.deferred->gBuffer(), *scene.camera);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    const GLuint program = shader.program();
    for (int j = 0; j < SSAO_KERNEL_SIZE; ++j) {
        SCOPED_TRACE(j);
        expectNear(uniformVector3(program, "kernel[" + std::to_string(j) + "]"), scene.ssao->kernel()[static_cast<std::size_t>(j)], 0.0f);
    }
    expectNear(uniformVector3(program, "kernel[0]"), Vector4(0.04977f, -0.04471f, 0.04996f, 1), 1e-4f);
    expectNear(uniformVector3(program, "kernel[63]"), Vector4(-0.4427f, -0.6793f, 0.1865f, 1), 1e-4f);
    expectNear(uniformMatrix(program, "projection"), scene.camera->projection(), 0.0f);
    EXPECT_EQ(uniformInt(program, "positionTexture"), 0);
    EXPECT_EQ(uniformInt(program, "normalTexture"), 1);
    EXPECT_EQ(uniformInt(program, "noiseTexture"), 2);

    // Positions before normals: the reverse of their places in the G-buffer.
    const std::vector<GLuint> gBuffer = scene.deferred->gBuffer().textures();
    EXPECT_EQ(boundTexture(0, GL_TEXTURE_BINDING_2D), gBuffer[2]);
    EXPECT_EQ(boundTexture(1, GL_TEXTURE_BINDING_2D), gBuffer[1]);
    EXPECT_EQ(boundTexture(2, GL_TEXTURE_BINDING_2D), 0u) << "the noise unit is emptied after the draw";
    EXPECT_EQ(glInteger(GL_ACTIVE_TEXTURE), GL_TEXTURE2);
    EXPECT_EQ(glInteger(GL_CURRENT_PROGRAM), 0);
    EXPECT_EQ(glInteger(GL_VERTEX_ARRAY_BINDING), 0);
}

TEST(SsaoDrawTest, RenderClearsAndFillsTheOcclusionTargetThenReturnsToTheWindow)
{
    PassScene& scene = passScene();
    const GLuint raw = scene.ssao->texture();
    std::vector<unsigned char> texels(static_cast<std::size_t>(1920) * 1080, 0);
    glBindTexture(GL_TEXTURE_2D, raw);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 1920, 1080, GL_RED, GL_UNSIGNED_BYTE, texels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The viewport the shadow passes leave behind.
    glViewport(0, 0, 1920, 1080);

    scene.ssao->render(scene.deferred->gBuffer(), *scene.camera);
    EXPECT_EQ(glInteger(GL_FRAMEBUFFER_BINDING), 0);

    glBindTexture(GL_TEXTURE_2D, raw);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RED, GL_UNSIGNED_BYTE, texels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    std::size_t open = 0;
    for (const unsigned char t : texels) {
        open += t == 255 ? 1 : 0;
    }
    EXPECT_EQ(open, texels.size()) << "the stand-in program writes 1 over the whole target";
}
