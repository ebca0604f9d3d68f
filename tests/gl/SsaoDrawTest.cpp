// The occlusion program's draw over the G-buffer: the kernel, projection and units it receives,
// and the pass filling its target before the blur.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "renderer/passes/SsaoPass.h"
#include "renderer/programs/SSAOShader.h"
#include "renderer/targets/GBuffer.h"
#include "tests/gl/GlFixtures.h"
#include "tests/gl/GlReadback.h"
#include "tests/gl/PassPrograms.h"
#include "tests/gl/PassScene.h"
#include "tests/gl/ProgramFolder.h"
#include "tests/gl/UniformValues.h"

// The pass's kernel must reach the program unchanged: every entry is compared with zero tolerance,
// and the first and last entries are also pinned to fixed values, so a change in how the pass
// builds its kernel shows here even when the upload still matches it.
TEST(SsaoDrawTest, KernelProjectionAndUnitsOfTheOcclusionProgram)
{
    PassScene& scene = passScene();
    ProgramFolder folder;
    writeSsaoPrograms(folder);
    SSAOShader shader;
    ColourTarget target(4, 4);
    // Clears errors left by earlier calls, so the check after the draw reports only errors the
    // draw itself raised.
    drainGlErrors();
    shader.draw(*scene.ssao, scene.deferred->gBuffer(), *scene.camera);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    const GLuint program = shader.program();
    for (int j = 0; j < SSAO_KERNEL_SIZE; ++j) {
        SCOPED_TRACE(j);
        const std::string name = "kernel[" + std::to_string(j) + "]";
        expectNear(uniformVector3(program, name), scene.ssao->kernel()[static_cast<std::size_t>(j)], 0.0f);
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
    // The draw leaves unit 2, the last unit it set, active, and unbinds its program and vertex
    // array.
    EXPECT_EQ(glInteger(GL_ACTIVE_TEXTURE), GL_TEXTURE2);
    EXPECT_EQ(glInteger(GL_CURRENT_PROGRAM), 0);
    EXPECT_EQ(glInteger(GL_VERTEX_ARRAY_BINDING), 0);
}

TEST(SsaoDrawTest, RenderClearsAndFillsTheOcclusionTargetThenReturnsToTheWindow)
{
    PassScene& scene = passScene();
    const GLuint raw = scene.ssao->texture();
    // One byte per texel for the 1920 x 1080 red target, all zero, so every 255 read back
    // afterwards was written by the render.
    std::vector<unsigned char> texels(static_cast<std::size_t>(1920) * 1080, 0);
    glBindTexture(GL_TEXTURE_2D, raw);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 1920, 1080, GL_RED, GL_UNSIGNED_BYTE, texels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The viewport the shadow passes leave behind.
    glViewport(0, 0, 1920, 1080);

    // The window framebuffer is bound beforehand, so the check below shows that render rebinds it
    // after drawing into its own target.
    scene.ssao->render(scene.deferred->gBuffer(), *scene.camera);
    EXPECT_EQ(glInteger(GL_FRAMEBUFFER_BINDING), 0);

    glBindTexture(GL_TEXTURE_2D, raw);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RED, GL_UNSIGNED_BYTE, texels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    // Counts texels at 255, the 8-bit form of the occlusion 1.0 the program writes; all 2,073,600
    // of them must be.
    std::size_t open = 0;
    for (const unsigned char t : texels) {
        open += t == 255 ? 1 : 0;
    }
    EXPECT_EQ(open, texels.size()) << "the stand-in program writes 1 over the whole target";
}

// The fragment program writes 0 everywhere, so a texel still at 255 afterwards was never shaded:
// the left half, where the G-buffer depth is 0.5, must read 0, and the right half, left at depth
// 1.0, must read 255.
TEST(SsaoDrawTest, PixelsWithoutGeometryAreOpenWithoutBeingShadedAndTheDepthStateIsRestored)
{
    PassScene& scene = passScene();
    ProgramFolder folder;
    writeSsaoPrograms(folder);
    // The real vertex stage's depth with a program that finds everything occluded.
    folder.writeStage("ssaoShader", "vert",
        "#version 430 core\n"
        "void main() { gl_Position = vec4(vec2(gl_VertexID & 1, gl_VertexID >> 1) * 2.0 - 1.0, 1.0, 1.0); }\n");
    folder.writeStage("ssaoShader", "frag", "#version 430 core\nout float occlusion;\nvoid main() { occlusion = 0.0; }\n");
    SsaoPass pass;
    GBuffer gBuffer(3);
    // Geometry on the left half of the G-buffer's depth; the right half keeps the cleared 1.0.
    glBindFramebuffer(GL_FRAMEBUFFER, gBuffer.framebuffer());
    glClearDepth(1.0);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Clearing with the scissor on limits the 0.5 depth to columns 0 to 959.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 960, 1080);
    glClearDepth(0.5);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    // Back to 1.0, so later depth clears in the process get the usual far value.
    glClearDepth(1.0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, 1920, 1080);
    // Depth test on with GL_LESS, so the checks after the render show that the pass restores the
    // function and the write mask.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);

    pass.render(gBuffer, *scene.camera);

    EXPECT_EQ(glInteger(GL_DEPTH_FUNC), GL_LESS);
    EXPECT_EQ(glInteger(GL_DEPTH_WRITEMASK), GL_TRUE);
    glBindFramebuffer(GL_FRAMEBUFFER, pass.framebuffer());
    GLint depthType = -1;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT,
        GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &depthType);
    EXPECT_EQ(depthType, GL_NONE) << "the G-buffer's depth is only lent to the target for the draw";
    glBindFramebuffer(GL_FRAMEBUFFER, gBuffer.framebuffer());
    float depth[2] = {-1.0f, -1.0f};
    // One pixel from each half: x 100 in the 0.5 region, x 1800 in the 1.0 region.
    glReadPixels(100, 500, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth[0]);
    glReadPixels(1800, 500, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth[1]);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    EXPECT_NEAR(depth[0], 0.5f, 1e-6f) << "the G-buffer's depth is not written";
    EXPECT_EQ(depth[1], 1.0f);

    // Filled with 7, a value neither expected result has, so a read that writes nothing fails.
    std::vector<unsigned char> texels(static_cast<std::size_t>(1920) * 1080, 7);
    glBindTexture(GL_TEXTURE_2D, pass.texture());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RED, GL_UNSIGNED_BYTE, texels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    for (const int y : {0, 540, 1079}) {
        // Columns 959 and 960 sit on each side of the scissor edge, so a shift of one column
        // fails.
        for (const int x : {0, 959, 960, 1919}) {
            EXPECT_EQ(texels[static_cast<std::size_t>(y) * 1920 + static_cast<std::size_t>(x)], x < 960 ? 0 : 255)
                << x << ", " << y;
        }
    }
}
