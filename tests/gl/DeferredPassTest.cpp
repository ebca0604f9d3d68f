// The lighting pass on the real context: the inputs its program receives, the units it binds,
// the full-screen quad, and the G-buffer's bind and clear.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/src/texture/TextureManager.h"
#include "renderer/passes/DeferredPass.h"
#include "renderer/programs/DeferredShader.h"
#include "tests/gl/GlFixtures.h"
#include "tests/gl/GlReadback.h"
#include "tests/gl/PassPrograms.h"
#include "tests/gl/PassScene.h"
#include "tests/gl/ProgramFolder.h"
#include "tests/gl/UniformValues.h"
#include "tests/support/OutputCapture.h"

namespace {

// Side of the square colour target each lighting draw renders into: 16 pixels.
constexpr int TARGET = 4;
// A quarter of the lights' day; four of them make a whole day and bring lightDayTime back to 0.
constexpr int QUARTER_DAY_TICK_MS = 15000;

// A fixed world point pushed through the shadow matrices to compare them.
const Vector4 WORLD_POINT(1.5f, 2.0f, -3.0f, 1.0f);

// scene refers to the shared pass scene, so changes to its lights' clocks or its camera's debug
// key carry over into later tests; the tests that make such changes undo them.
class DeferredShaderTest : public ::testing::Test {
protected:
    DeferredShaderTest() : scene(passScene())
    {
        // The program files are written before the DeferredShader is built from them.
        writeDeferredProgram(folder);
        shader = std::make_unique<DeferredShader>("deferredShader");
    }

    // A frame's order: the directional maps of the lights, then the lighting over a small target
    // of its own with the probe showing one thing.
    void draw(const std::vector<Light*>& lights, int probe = 0)
    {
        std::vector<Light*> shadowLights = lights;
        scene.directional->render({}, shadowLights);
        drawLighting(lights, probe);
    }

    // The lighting alone, with the maps as the last shadow pass left them.
    void drawLighting(const std::vector<Light*>& lights, int probe = 0)
    {
        // The probe is set with the program made current, then the program is unbound again, so
        // GL_CURRENT_PROGRAM reads 0 unless the draw leaves a program in use.
        glUseProgram(program());
        glUniform1i(glGetUniformLocation(program(), "probe"), probe);
        glUseProgram(0);
        // The old target unbinds itself when it goes, so it goes first.
        target.reset();
        target = std::make_unique<ColourTarget>(TARGET, TARGET);
        glDisable(GL_DEPTH_TEST);
        // Drained first so the check after the draw sees only errors raised by shader->draw.
        drainGlErrors();
        // The G-buffer comes from the shared deferred pass, and the point-light cube and SSAO pass
        // from the scene, so whatever those left in their textures is what this draw samples.
        shader->draw(*scene.directional, lights, *scene.camera, scene.deferred->gBuffer(), *scene.point, *scene.ssao);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }

    GLuint program() const { return shader->program(); }

    PassScene& scene;
    ProgramFolder folder;
    std::unique_ptr<DeferredShader> shader;
    std::unique_ptr<ColourTarget> target;
};

} // namespace

TEST_F(DeferredShaderTest, PointLightsGoUpInListOrderInViewSpaceWithTheirColoursAndRanges)
{
    draw(scene.lights);
    // The count stays 4 whatever the other tests leave behind, because every test passes the same
    // shared light list.
    ASSERT_EQ(uniformInt(program(), "numPointLights"), 4);
    const Matrix& view = scene.camera->view();
    for (int i = 0; i < 4; ++i) {
        // The point lights are entries 2 to 5 of scene.lights and go up as indices 0 to 3, in list
        // order.
        Light* light = scene.lights[static_cast<std::size_t>(i) + 2];
        const std::string index = "[" + std::to_string(i) + "]";
        // Compared after the camera's view transform, with a small tolerance for the matrix
        // product.
        expectNear(uniformVector3(program(), "pointLightPositions" + index), view.transform(light->position()), 1e-5f);
        // Colours go up exactly, so the tolerance is zero.
        expectNear(uniformVector3(program(), "pointLightColors" + index), light->colour(), 0.0f);
        EXPECT_NEAR(uniformFloat(program(), "pointLightRanges" + index), 100.0f, 1e-3f);
    }
    // Light 2 stands in front of the camera's start: view space, not world space.
    EXPECT_LT(uniformVector3(program(), "pointLightPositions[0]").z(), 0.0f);
    expectNear(uniformVector3(program(), "pointLightColors[3]"), Vector4(0.2f, 0.2f, 0.2f, 1), 0.0f);
}

TEST_F(DeferredShaderTest, WithoutPointLightsTheCountIsZero)
{
    // Only the directional lights, so nothing goes into the point-light arrays.
    draw(scene.directionalLights);
    EXPECT_EQ(uniformInt(program(), "numPointLights"), 0);
}

TEST_F(DeferredShaderTest, TheShadowLightIndexIsThePlaceOfTheCubesLightAmongThePointLights)
{
    // Expected indices: 0 in the original order; 1 with lights 2 and 3 swapped; -1 once light 2 is
    // dropped; -1 with only directional lights.
    const std::vector<Light*>& all = scene.lights;
    // Light 2 casts the cube shadow; moved behind light 3 it takes the second place.
    const struct {
        std::vector<Light*> lights;
        int index;
    } cases[] = {
        {all, 0},
        {{all[0], all[1], all[3], all[2], all[4], all[5]}, 1},
        {{all[0], all[1], all[3], all[4], all[5]}, -1},
        {scene.directionalLights, -1},
    };
    for (const auto& c : cases) {
        // Each case redraws, shadow pass included, so the index comes from that case's list alone.
        draw(c.lights);
        EXPECT_EQ(uniformInt(program(), "shadowLightIndex"), c.index) << "expected place " << c.index;
    }
}

TEST_F(DeferredShaderTest, CameraMatricesAndFarPlane)
{
    draw(scene.lights);
    // Both viewToModelMatrix and inverseView must equal the inverse view.
    const Matrix inverseView = scene.camera->view().inverse();
    expectNear(uniformMatrix(program(), "viewToModelMatrix"), inverseView, 1e-6f);
    expectNear(uniformMatrix(program(), "inverseView"), inverseView, 1e-6f);
    expectNear(uniformMatrix(program(), "inverseProjection"), scene.camera->projection().inverse(), 1e-6f);
    // The far-plane formula in single precision gives a little over 1000.
    EXPECT_NEAR(uniformFloat(program(), "farPlane"), 1000.0f, 1.0f);
}

// The clock turns the lights between the shadow pass and the lighting pass: the look-ups and the
// light direction follow the maps, not the lights.
TEST_F(DeferredShaderTest, ShadowMatricesTakeViewSpaceToTheClipSpaceTheMapsWereRenderedIn)
{
    // The maps are drawn and their transforms saved before the lights turn, so expected is the
    // map's clip space and not the lights' current one.
    std::vector<Light*> lights = scene.lights;
    scene.directional->render({}, lights);
    const TransformBlock maps[] = {scene.directional->cameraLightShadow(), scene.directional->mapLightShadow()};
    for (Light* light : {lights[0], lights[1]}) {
        // 5000 ms: a third of a quarter day, for lights 0 and 1 only.
        light->update(QUARTER_DAY_TICK_MS / 3);
    }
    drawLighting(lights);

    const Vector4 viewSpace = scene.camera->view().transform(WORLD_POINT);
    const char* const uniforms[] = {"lightViewMatrix", "lightMapViewMatrix"};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(uniforms[i]);
        const TransformBlock& map = maps[i];
        // The uniform applied to the view-space point must give the map's projection times view
        // applied to the world point; the uniform therefore equals that product times the inverse
        // camera view.
        const Vector4 expected = map.projection().multiply(map.view()).transform(WORLD_POINT);
        expectNear(uniformMatrix(program(), uniforms[i]).transform(viewSpace), expected, 1e-4f);
        const TransformBlock now = lights[static_cast<std::size_t>(i)]->shadowTransform();
        const Vector4 moved = now.projection().multiply(now.view()).transform(WORLD_POINT);
        // Guards the test itself: if the lights had not visibly turned, a uniform built from the
        // current lights would pass as well.
        EXPECT_GT(std::abs(moved.z() - expected.z()) + std::abs(moved.y() - expected.y()), 0.05f)
            << "the light has turned since the maps were drawn";
    }
    // Still straight down, as at day time 0 when the maps were drawn, although light 0 has turned
    // since.
    expectNear(uniformVector3(program(), "light"), Vector4(0, -1, 0, 1), 1e-6f);

    // Back to day time 0 for the other tests.
    for (Light* light : {lights[0], lights[1]}) {
        // 60000 - 5000 = 55000 ms completes the day: 5000 + 55000 = 4 × 15000.
        light->update(4 * QUARTER_DAY_TICK_MS - QUARTER_DAY_TICK_MS / 3);
    }
    ASSERT_EQ(lights[0]->lightDayTime(), 0u);
}

TEST_F(DeferredShaderTest, LightDirectionFollowsLightZerosDay)
{
    // One direction per quarter day: down, +z, up, -z.
    const Vector4 expected[] = {{0, -1, 0, 1}, {0, 0, 1, 1}, {0, 1, 0, 1}, {0, 0, -1, 1}};
    for (int quarter = 0; quarter < 4; ++quarter) {
        SCOPED_TRACE(quarter);
        draw(scene.lights);
        expectNear(uniformVector3(program(), "light"), expected[quarter], 1e-6f);
        // Only light 0 advances; the expected direction follows it alone.
        scene.lights[0]->update(QUARTER_DAY_TICK_MS);
    }
    ASSERT_EQ(scene.lights[0]->lightDayTime(), 0u) << "a whole day later";
}

TEST_F(DeferredShaderTest, ViewsFollowTheDebugIndex)
{
    for (int index = 0; index < 8; ++index) {
        // Keys '1' to '8' select views 0 to 7; '1' is pressed again at the end so later tests draw
        // view 0.
        scene.camera->keyPressed('1' + index, 0, 0);
        draw(scene.lights);
        EXPECT_EQ(uniformInt(program(), "views"), index);
        // Changing the debug view leaves the point-light count alone.
        EXPECT_EQ(uniformInt(program(), "numPointLights"), 4);
    }
    scene.camera->keyPressed('1', 0, 0);
}

TEST_F(DeferredShaderTest, SamplerUnitsAndWhatEachUnitHoldsAfterTheDraw)
{
    // Unit 0 is made active first, so the GL_TEXTURE8 checked below is what the draw leaves
    // active.
    glActiveTexture(GL_TEXTURE0);
    draw(scene.lights);
    const struct {
        const char* sampler;
        int unit;
    } units[] = {
        {"diffuseTexture", 0}, {"normalTexture", 1}, {"positionTexture", 2}, {"cameraDepthTexture", 3},
        {"mapDepthTexture", 4}, {"depthMap", 5}, {"skyboxDayTexture", 6}, {"skyboxNightTexture", 7},
        {"ssaoTexture", 8}, {"environmentMapTexture", 0},
    };
    for (const auto& u : units) {
        // The environment-map sampler reads unit 0, the same unit as diffuseTexture.
        EXPECT_EQ(uniformInt(program(), u.sampler), u.unit) << u.sampler;
    }

    const std::vector<GLuint> gBuffer = scene.deferred->gBuffer().textures();
    // The sky boxes are looked up through the TextureManager under their folders, so the ids
    // checked are those the manager holds.
    TextureManager* cache = TextureManager::instance();
    const struct {
        int unit;
        GLenum binding;
        GLuint texture;
    } bindings[] = {
        {0, GL_TEXTURE_BINDING_2D, gBuffer[0]},
        {1, GL_TEXTURE_BINDING_2D, gBuffer[1]},
        {2, GL_TEXTURE_BINDING_2D, gBuffer[2]},
        {3, GL_TEXTURE_BINDING_2D, scene.directional->staticTexture()},
        {4, GL_TEXTURE_BINDING_2D, scene.directional->secondLightTexture()},
        {5, GL_TEXTURE_BINDING_CUBE_MAP, scene.point->cubeMap().texture()},
        {6, GL_TEXTURE_BINDING_CUBE_MAP, cache->get(SKYBOX_DAY_FOLDER)->id()},
        {7, GL_TEXTURE_BINDING_CUBE_MAP, cache->get(SKYBOX_NIGHT_FOLDER)->id()},
        // The occlusion unit is emptied after the draw.
        {8, GL_TEXTURE_BINDING_2D, 0},
        {8, GL_TEXTURE_BINDING_CUBE_MAP, 0},
    };
    for (const auto& b : bindings) {
        EXPECT_EQ(boundTexture(b.unit, b.binding), b.texture) << "unit " << b.unit;
    }
    EXPECT_NE(cache->get(SKYBOX_DAY_FOLDER)->id(), 0u);
    EXPECT_NE(cache->get(SKYBOX_DAY_FOLDER)->id(), cache->get(SKYBOX_NIGHT_FOLDER)->id());
    // Unit 8, the last unit the draw touches, is left active.
    EXPECT_EQ(glInteger(GL_ACTIVE_TEXTURE), GL_TEXTURE8);
    EXPECT_EQ(glInteger(GL_CURRENT_PROGRAM), 0);
    // The quad's vertex array is unbound again after the draw.
    EXPECT_EQ(glInteger(GL_VERTEX_ARRAY_BINDING), 0);
    // The quad's draws set their depth state and colour writes and restore them.
    EXPECT_EQ(glInteger(GL_DEPTH_FUNC), GL_LESS);
    EXPECT_EQ(glInteger(GL_DEPTH_WRITEMASK), GL_TRUE);
    GLboolean colourWrites[4] = {};
    glGetBooleanv(GL_COLOR_WRITEMASK, colourWrites);
    for (const GLboolean write : colourWrites) {
        EXPECT_EQ(write, GL_TRUE);
    }
}

TEST_F(DeferredShaderTest, TheBlurredOcclusionIsWhatUnitEightSamplesDuringTheDraw)
{
    // Values 10, 25, ..., 235 (10 + 15 × 15) fit a byte and all differ, so any pixel that samples
    // a neighbour's texel fails.
    std::vector<unsigned char> texels(TARGET * TARGET);
    for (int i = 0; i < TARGET * TARGET; ++i) {
        texels[static_cast<std::size_t>(i)] = static_cast<unsigned char>(10 + 15 * i);
    }
    // The blur texture's red channel is overwritten with the known values; unpack alignment is set
    // to 1 for the upload and put back to 4 after it.
    glBindTexture(GL_TEXTURE_2D, scene.ssao->blur().texture());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, TARGET, TARGET, GL_RED, GL_UNSIGNED_BYTE, texels.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glBindTexture(GL_TEXTURE_2D, 0);

    // Probe 1 outputs the occlusion sample, so pixel (i % 4, i / 4) must equal texel i, one to one
    // with no filtering between texels.
    draw(scene.lights, 1);
    for (int i = 0; i < TARGET * TARGET; ++i) {
        EXPECT_EQ(readPixel(i % TARGET, i / TARGET).r, texels[static_cast<std::size_t>(i)]) << "texel " << i;
    }
}

TEST_F(DeferredShaderTest, QuadCornersCarryTheirScreenTextureCoordinates)
{
    // Probe 0 outputs the quad's texture coordinates; pixel centres give (x + 0.5) / 4, e.g. x = 0
    // gives 0.125 × 255 ≈ 31.9 and x = 3 gives ≈ 223.1.
    draw(scene.lights, 0);
    for (int y = 0; y < TARGET; ++y) {
        for (int x = 0; x < TARGET; ++x) {
            const Rgba p = readPixel(x, y);
            EXPECT_NEAR(p.r, (x + 0.5) / TARGET * 255.0, 1.0) << x << ", " << y;
            EXPECT_NEAR(p.g, (y + 0.5) / TARGET * 255.0, 1.0) << x << ", " << y;
        }
    }
}

namespace {

// Attachment k's texel (0, 0), or the depth there.
float attachmentValue(GLuint framebuffer, int attachment)
{
    // A negative attachment reads the depth; the buffer starts at -1, so a read that writes
    // nothing shows as -1. Only the first component is returned, and the read buffer and read
    // binding are put back.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    float value[4] = {-1, -1, -1, -1};
    if (attachment < 0) {
        glReadPixels(0, 0, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, value);
    } else {
        glReadBuffer(GL_COLOR_ATTACHMENT0 + static_cast<GLenum>(attachment));
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_FLOAT, value);
        glReadBuffer(GL_COLOR_ATTACHMENT0);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return value[0];
}

// Fills every attachment with 0.5 and puts the draw buffers back as a new frame buffer has them.
void fillAttachments(GLuint framebuffer)
{
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    const GLenum all[3] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1, GL_COLOR_ATTACHMENT2};
    // glClearBufferfv's index selects a draw buffer, so all three attachments must be draw buffers
    // before they can be cleared one by one; depth is then filled with 0.5 as well.
    glDrawBuffers(3, all);
    const float half[4] = {0.5f, 0.5f, 0.5f, 0.5f};
    for (int k = 0; k < 3; ++k) {
        glClearBufferfv(GL_COLOR, k, half);
    }
    glClearBufferfv(GL_DEPTH, 0, half);
    const GLenum first = GL_COLOR_ATTACHMENT0;
    // Back to the single draw buffer a new frame buffer starts with, so the first bind starts from
    // the state it would meet at startup.
    glDrawBuffers(1, &first);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

} // namespace

TEST(DeferredPassTest, BindingClearsBeforeSelectingTheThreeAttachments)
{
    // Called for the shared scene it sets up; the result is not used here.
    passScene();
    std::unique_ptr<DeferredPass> pass;
    {
        // The folder exists only while the pass is built; the pass keeps working after it is gone.
        // The capture keeps what construction prints out of the test output.
        OutputCapture quiet;
        ProgramFolder folder;
        writeDeferredProgram(folder);
        pass = std::make_unique<DeferredPass>();
    }
    const GLuint framebuffer = pass->gBuffer().framebuffer();
    fillAttachments(framebuffer);
    // Clear values 0 and 1 differ from the 0.5 fill, so each attachment shows whether a clear
    // reached it.
    glClearColor(0, 0, 0, 0);
    glClearDepth(1.0);

    // The first bind clears while the frame buffer still has only attachment 0 as its draw buffer,
    // so only attachment 0 and the depth get the clear; then all three are selected.
    pass->bindGBuffer();
    EXPECT_EQ(static_cast<GLuint>(glInteger(GL_FRAMEBUFFER_BINDING)), framebuffer);
    EXPECT_EQ(glInteger(GL_DRAW_BUFFER0), GL_COLOR_ATTACHMENT0);
    EXPECT_EQ(glInteger(GL_DRAW_BUFFER1), GL_COLOR_ATTACHMENT1);
    EXPECT_EQ(glInteger(GL_DRAW_BUFFER2), GL_COLOR_ATTACHMENT2);
    pass->unbind();
    EXPECT_EQ(glInteger(GL_FRAMEBUFFER_BINDING), 0);
    EXPECT_EQ(attachmentValue(framebuffer, 0), 0.0f);
    EXPECT_EQ(attachmentValue(framebuffer, 1), 0.5f) << "the first clear reaches attachment 0 only";
    EXPECT_EQ(attachmentValue(framebuffer, 2), 0.5f);
    // Depth is cleared to 1 on the first bind.
    EXPECT_EQ(attachmentValue(framebuffer, -1), 1.0f);

    // The three draw buffers from the first bind are still set, so this clear reaches all of them.
    pass->bindGBuffer();
    pass->unbind();
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(attachmentValue(framebuffer, k), 0.0f) << "attachment " << k;
    }
}

TEST(DeferredPassTest, RenderLightsItsOwnGBuffer)
{
    PassScene& scene = passScene();
    ColourTarget target(TARGET, TARGET);
    glDisable(GL_DEPTH_TEST);
    // render runs the whole lighting draw on its own G-buffer, leaving the G-buffer on units 0 to
    // 2 and the static shadow map on unit 3.
    scene.deferred->render(*scene.directional, scene.lights, *scene.camera, *scene.point, *scene.ssao);
    const std::vector<GLuint> gBuffer = scene.deferred->gBuffer().textures();
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(boundTexture(k, GL_TEXTURE_BINDING_2D), gBuffer[static_cast<std::size_t>(k)]) << "unit " << k;
    }
    EXPECT_EQ(boundTexture(3, GL_TEXTURE_BINDING_2D), scene.directional->staticTexture());
}
