// The passes driving the show's own GLSL programs: what those programs receive, read back from
// them, and the occlusion of an empty G-buffer through the real occlusion and blur programs.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/ViewBroadcaster.h"
#include "renderer/drawables/Model.h"
#include "renderer/passes/SsaoPass.h"
#include "renderer/programs/ComputeShader.h"
#include "renderer/programs/DeferredShader.h"
#include "renderer/programs/ForwardShader.h"
#include "renderer/programs/InstancedForwardShader.h"
#include "renderer/programs/SSAOShader.h"
#include "tests/gl/GlFixtures.h"
#include "tests/gl/GlReadback.h"
#include "tests/gl/ImageFiles.h"
#include "tests/gl/PassScene.h"
#include "tests/gl/PixelTriangles.h"
#include "tests/gl/ProgramFolder.h"
#include "tests/gl/ProgramFromFiles.h"
#include "tests/gl/UniformValues.h"
#include "tests/support/OutputCapture.h"

namespace {

// The passes take the sun's transforms from the last directional shadow render.
PassScene& renderedPassScene()
{
    // The directional render runs with an empty model list, only for the light transforms it
    // leaves behind.
    PassScene& scene = passScene();
    std::vector<Light*> lights = scene.lights;
    scene.directional->render({}, lights);
    return scene;
}

// The point-light inputs both lighting programs take: the scene's four, in view space.
void expectScenePointLights(GLuint program, const PassScene& scene)
{
    // Point light i is scene.lights[i + 2]; positions are compared in view space within 1e-5,
    // colours exactly and ranges at 100.
    ASSERT_EQ(uniformInt(program, "numPointLights"), 4);
    for (int i = 0; i < 4; ++i) {
        Light* light = scene.lights[static_cast<std::size_t>(i) + 2];
        const std::string index = "[" + std::to_string(i) + "]";
        expectNear(uniformVector3(program, "pointLightPositions" + index), scene.camera->view().transform(light->position()),
            1e-5f);
        expectNear(uniformVector3(program, "pointLightColors" + index), light->colour(), 0.0f);
        EXPECT_NEAR(uniformFloat(program, "pointLightRanges" + index), 100.0f, 1e-3f);
    }
    EXPECT_EQ(uniformInt(program, "shadowLightIndex"), 0) << "light 2, the first point light, casts the shadow";
    // The directional input is expected at (0, -1, 0, 1), and viewToModelMatrix at the camera
    // view's inverse.
    expectNear(uniformVector3(program, "light"), Vector4(0, -1, 0, 1), 1e-6f);
    expectNear(uniformMatrix(program, "viewToModelMatrix"), scene.camera->view().inverse(), 1e-6f);
}

// Each sampler uniform must hold the integer texture unit listed with it.
void expectUnits(GLuint program, const std::vector<std::pair<const char*, int>>& units)
{
    for (const auto& [sampler, unit] : units) {
        EXPECT_EQ(uniformInt(program, sampler), unit) << sampler;
    }
}

// The SourceTreeShaders object lives only while the shader is built, so everything the shader
// needs from it must be taken in the constructor; any output fails the test.
template <typename T, typename... Args>
std::unique_ptr<T> fromSourceTree(Args... args)
{
    OutputCapture output;
    std::unique_ptr<T> shader;
    {
        const SourceTreeShaders sources;
        shader = std::make_unique<T>(args...);
    }
    EXPECT_EQ(output.finish(), "") << "the show's program builds without a word";
    return shader;
}

} // namespace

TEST(ShowProgramInputsTest, LightingProgram)
{
    PassScene& scene = renderedPassScene();
    const auto shader = fromSourceTree<DeferredShader>("deferredShader");
    // The draws go into a 4 x 4 colour target.
    ColourTarget target(4, 4);
    for (int index = 0; index < 8; ++index) {
        // Keys '1' to '8' must give a views value of 0 to 7, in both the lighting and the sky
        // program.
        scene.camera->keyPressed('1' + index, 0, 0);
        shader->draw(*scene.directional, scene.lights, *scene.camera, scene.deferred->gBuffer(), *scene.point,
            *scene.ssao);
        EXPECT_EQ(uniformInt(shader->program(), "views"), index);
        EXPECT_EQ(uniformInt(shader->skyProgram(), "views"), index);
    }
    // Puts the camera back on the '1' view, index 0.
    scene.camera->keyPressed('1', 0, 0);

    const GLuint program = shader->program();
    expectScenePointLights(program, scene);
    expectUnits(program, {{"diffuseTexture", 0}, {"normalTexture", 1}, {"positionTexture", 2},
                             {"cameraDepthTexture", 3}, {"mapDepthTexture", 4}, {"depthMap", 5},
                             {"ssaoTexture", 8}});
    // A location of -1 means the linked program has no active uniform of that name.
    EXPECT_EQ(glGetUniformLocation(program, "environmentMapTexture"), -1) << "never set, so never sampled";
    // The quad's depth pre-pass and sky draw read the rest.
    const GLuint depth = shader->depthProgram();
    // The depth program's inverseProjection must match the camera projection's inverse within
    // 1e-6.
    expectNear(uniformMatrix(depth, "inverseProjection"), scene.camera->projection().inverse(), 1e-6f);
    expectUnits(depth, {{"diffuseTexture", 0}, {"positionTexture", 2}});
    const GLuint sky = shader->skyProgram();
    expectNear(uniformMatrix(sky, "inverseView"), scene.camera->view().inverse(), 1e-6f);
    expectNear(uniformMatrix(sky, "inverseProjection"), scene.camera->projection().inverse(), 1e-6f);
    expectUnits(sky, {{"skyboxDayTexture", 6}, {"skyboxNightTexture", 7}});
}

TEST(ShowProgramInputsTest, ForwardPrograms)
{
    PassScene& scene = renderedPassScene();
    ProgramFolder folder;
    // The model loads its texture from "../assets/...", so the image is written into the folder's
    // assets directory as a 64 x 32 PNG.
    saveBitmap(solidBitmap(64, 32, {90, 160, 60, 100}), FIF_PNG, folder.file("assets/show-forward-leaf.png"));
    ViewBroadcaster broadcaster;
    MeshData mesh = pixelTriangles(1, 4, 4);
    // Stays registered in the process-wide lists, so it is never destroyed.
    auto* model = new Model(&broadcaster, mesh, nullptr);
    model->addTexture("../assets/show-forward-leaf.png", 3);
    std::vector<Vector4> offsets;
    // Offset i is (0.5 i, 0, -0.25 i, 1); the last, i = 109, is (54.5, 0, -27.25, 1).
    for (int i = 0; i < 110; ++i) {
        offsets.emplace_back(0.5f * i, 0.0f, -0.25f * i, 1.0f);
    }
    model->setInstanceOffsets(offsets);

    const auto plain = fromSourceTree<ForwardShader>("forwardShader", "");
    const auto instanced = fromSourceTree<InstancedForwardShader>("instancedShader");
    ColourTarget target(4, 4);
    // Both forward programs draw the same model with the same camera and lights.
    plain->draw(*model, *scene.camera, *scene.directional, scene.lights, *scene.point);
    instanced->draw(*model, *scene.camera, *scene.directional, scene.lights, *scene.point);

    for (const GLuint program : {plain->program(), instanced->program()}) {
        SCOPED_TRACE(program);
        expectScenePointLights(program, scene);
        expectUnits(program, {{"textureMap", 0}, {"cameraDepthTexture", 1}, {"mapDepthTexture", 2}, {"depthMap", 3}});
    }
    // The last of the 110 offsets sent must arrive exactly; the next slot must stay at zero, so
    // nothing is written past the vector's end.
    expectNear(uniformVector3(instanced->program(), "offsets[109]"), offsets[109], 0.0f);
    expectNear(uniformVector3(instanced->program(), "offsets[110]"), Vector4(0, 0, 0, 1), 0.0f);
}

// The cube holds the depth of the last shadow-casting point light in list order, so that light's
// place among the point lights is the one the programs shadow; -1 when none casts.
TEST(ShowProgramInputsTest, TheShadowedPointLightIsTheOneWhoseDepthTheCubeHolds)
{
    PassScene& scene = passScene();
    TransformBlock block;
    block.setProjection(Matrix::perspective(10, 1, 1, 100));
    block.setModel(Matrix::translation(1, 2, 3));
    // Stays registered in the process-wide lists, so it is never destroyed.
    Light* alsoCasting = new Light(scene.camera->broadcaster(), block, LIGHT_TYPE_POINT, EFFECT_MODE_FIRE,
        Vector4(1, 1, 1, 1), true);
    // Cases, counted among the point lights only: light 2 at place 1 gives 1; no caster gives -1;
    // light 2, light 3, then alsoCasting puts the last caster at place 2; only the first two
    // lights gives -1.
    Light* const* l = scene.lights.data();
    const struct {
        std::vector<Light*> lights;
        int index;
    } cases[] = {
        {{l[0], l[1], l[3], l[2], l[4]}, 1},
        {{l[0], l[1], l[3], l[4]}, -1},
        {{l[0], l[1], l[2], l[3], alsoCasting, l[4]}, 2},
        {{l[0], l[1]}, -1},
    };
    const auto forward = fromSourceTree<ForwardShader>("forwardShader", "");
    const auto lighting = fromSourceTree<DeferredShader>("deferredShader");
    ProgramFolder folder;
    saveBitmap(solidBitmap(64, 32, {90, 160, 60, 100}), FIF_PNG, folder.file("assets/show-shadow-index.png"));
    ViewBroadcaster broadcaster;
    MeshData mesh = pixelTriangles(1, 4, 4);
    auto* model = new Model(&broadcaster, mesh, nullptr);
    model->addTexture("../assets/show-shadow-index.png", 3);
    ColourTarget target(4, 4);
    // Each case runs the forward and the lighting program with the same list, so both must agree
    // on the index.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        forward->draw(*model, *scene.camera, *scene.directional, c.lights, *scene.point);
        EXPECT_EQ(uniformInt(forward->program(), "shadowLightIndex"), c.index);
        lighting->draw(*scene.directional, c.lights, *scene.camera, scene.deferred->gBuffer(), *scene.point,
            *scene.ssao);
        EXPECT_EQ(uniformInt(lighting->program(), "shadowLightIndex"), c.index);
    }
}

TEST(ShowProgramInputsTest, OcclusionProgram)
{
    PassScene& scene = passScene();
    const auto shader = fromSourceTree<SSAOShader>();
    ColourTarget target(4, 4);
    // One draw of the occlusion program must upload the pass's kernel and the camera projection.
    shader->draw(*scene.ssao, scene.deferred->gBuffer(), *scene.camera);
    const GLuint program = shader->program();
    // Every one of the SSAO_KERNEL_SIZE kernel entries must equal the pass's own, exactly.
    for (int j = 0; j < SSAO_KERNEL_SIZE; ++j) {
        SCOPED_TRACE(j);
        const std::string name = "kernel[" + std::to_string(j) + "]";
        expectNear(uniformVector3(program, name), scene.ssao->kernel()[static_cast<std::size_t>(j)], 0.0f);
    }
    expectNear(uniformMatrix(program, "projection"), scene.camera->projection(), 0.0f);
    expectUnits(program, {{"positionTexture", 0}, {"normalTexture", 1}, {"noiseTexture", 2}});
}

// Sky everywhere (an all-zero G-buffer) is open: occlusion 1 before and after the blur.
TEST(ShowProgramInputsTest, AnEmptyGBufferIsOpenThroughTheShowsOcclusionAndBlur)
{
    PassScene& scene = passScene();
    std::unique_ptr<SsaoPass> pass = fromSourceTree<SsaoPass>();
    const GLuint gBufferFramebuffer = scene.deferred->gBuffer().framebuffer();
    // glClear reaches only the enabled draw buffers, so all three G-buffer attachments are enabled
    // before clearing them to zero.
    glBindFramebuffer(GL_FRAMEBUFFER, gBufferFramebuffer);
    const GLenum all[3] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1, GL_COLOR_ATTACHMENT2};
    glDrawBuffers(3, all);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The occlusion pass works at 1920 x 1080; the viewport covers that whole area.
    glViewport(0, 0, 1920, 1080);

    pass->render(scene.deferred->gBuffer(), *scene.camera);
    // The textures are read back with glGetTexImage after the pass, so this barrier is placed
    // before the reads.
    glMemoryBarrier(GL_TEXTURE_UPDATE_BARRIER_BIT);

    for (const GLuint texture : {pass->texture(), pass->blur().texture()}) {
        // One byte per texel, with pack alignment 1 so rows are packed; 255 is occlusion 1.0, the
        // open value.
        std::vector<unsigned char> texels(static_cast<std::size_t>(1920) * 1080, 0);
        glBindTexture(GL_TEXTURE_2D, texture);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RED, GL_UNSIGNED_BYTE, texels.data());
        glBindTexture(GL_TEXTURE_2D, 0);
        std::size_t open = 0;
        for (const unsigned char t : texels) {
            open += t == 255 ? 1 : 0;
        }
        EXPECT_EQ(open, texels.size()) << (texture == pass->texture() ? "raw" : "blurred");
    }
}
