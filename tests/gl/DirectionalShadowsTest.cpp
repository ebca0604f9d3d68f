// The directional shadow pass: which light's depth lands in which map, what each draw covers,
// the never-written animated map, and the state the pass leaves behind.
#include <cmath>

#include <gtest/gtest.h>

#include "app/ViewBroadcaster.h"
#include "renderer/passes/DirectionalShadows.h"
#include "tests/gl/GlReadback.h"
#include "tests/gl/LightFixtures.h"
#include "tests/gl/ShadowFixtures.h"

namespace {

// Vertex stage of the static shadow program, written into the test folder; depth depends only on
// model, view and projection, so each expected value follows from the geometry.
const char* const SHADOW_VERTEX = "#version 430 core\n"
                                  "layout(location = 0) in vec3 position;\n"
                                  "uniform mat4 model, view, projection;\n"
                                  "void main() { gl_Position = projection * view * model * vec4(position, 1.0); }\n";
// Vertex stage of the animated shadow program, which also applies bones[0]; the tests only check
// that the map it belongs to keeps the far depth.
const char* const ANIMATED_SHADOW_VERTEX = "#version 430 core\n"
                                           "layout(location = 0) in vec3 position;\n"
                                           "uniform mat4 model, view, projection;\n"
                                           "uniform mat4 bones[4];\n"
                                           "void main() {\n"
                                           "    gl_Position = projection * view * model * bones[0] * vec4(position, 1.0);\n"
                                           "}\n";

// Side of the square maps; texel x 16 lies in the left half and 48 in the right, so a shape
// covering x from -1 to 0 shows at 16 but not at 48.
constexpr int MAP_SIZE = 64;

// Depth of every point of the maps with these lights: -z / 10 in the light's view.
const Matrix LIGHT_PROJECTION = Matrix::orthographic(2, 2, 0, 10);

class DirectionalShadowsTest : public ::testing::Test {
protected:
    // Writes the fire program and both shadow stages into the folder before any test builds a
    // pass, then sets the depth state the expected values rely on.
    DirectionalShadowsTest()
    {
        writeFireProgram(folder);
        folder.writeStage("staticShadowShader", "vert", SHADOW_VERTEX);
        folder.writeStage("animatedShadowShader", "vert", ANIMATED_SHADOW_VERTEX);
        // GL_LESS with a clear depth of 1.0: untouched texels read exactly 1.0, and only nearer
        // geometry replaces a texel.
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDepthMask(GL_TRUE);
        glClearDepth(1.0);
        // Same transforms and projection, different types; index 0 is the camera-following light
        // whose depth lands in staticTexture, index 1 the map light whose depth lands in
        // secondLightTexture.
        lights = {newLight(broadcaster, lightBlock(Matrix(), Matrix(), LIGHT_PROJECTION), LIGHT_TYPE_DIRECTIONAL_CAMERA),
            newLight(broadcaster, lightBlock(Matrix(), Matrix(), LIGHT_PROJECTION), LIGHT_TYPE_DIRECTIONAL_MAP)};
    }
    // Undoes the constructor's depth test so it does not carry into later tests.
    ~DirectionalShadowsTest() override { glDisable(GL_DEPTH_TEST); }

    // Writes a depth value straight into a map texture.
    static void fill(GLuint texture, float depth)
    {
        // Depth-only framebuffer around the texture: no colour draw buffer, and it is unbound
        // before clearDepthTo, which takes the framebuffer id itself.
        GLuint framebuffer = 0;
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
        glDrawBuffer(GL_NONE);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        clearDepthTo(framebuffer, MAP_SIZE, MAP_SIZE, depth);
        // Deleting the framebuffer detaches the texture; the texture and its new depth stay.
        glDeleteFramebuffers(1, &framebuffer);
    }

    // Exact comparison of every texel; an empty readback gives true.
    static bool allTexels(GLuint texture, float depth)
    {
        for (const float texel : depthTexels(GL_TEXTURE_2D, GL_TEXTURE_2D, texture)) {
            if (texel != depth) {
                return false;
            }
        }
        return true;
    }

    ProgramFolder folder;
    // Goes with the test; the objects registered with it outlive it and are not called through it again.
    ViewBroadcaster ownBroadcaster;
    ViewBroadcaster* broadcaster = &ownBroadcaster;
    std::vector<Light*> lights;
};

} // namespace

TEST_F(DirectionalShadowsTest, MapLightFillsItsMapAndTheCameraLightsMapFollowsTheCamera)
{
    DirectionalShadows pass(MAP_SIZE, MAP_SIZE);
    // The left half of the map, placed 5 units in front of both lights by its model matrix.
    Model* model = newShadowModel(broadcaster, rectangle(-1, 0, -1, 1, 0), {6});
    model->setModelMatrix(Matrix::translation(0, 0, -5));

    struct Step {
        float cameraZ;
        float cameraLightDepth;
    };
    // At cameraZ 2 the shape at z -5 is 7 units from the camera, 7 / 10 = 0.7; at cameraZ -1 it is
    // 4 units away, 0.4. The map light keeps 5 / 10 = 0.5 in both steps.
    for (const Step& step : {Step{2.0f, 0.7f}, Step{-1.0f, 0.4f}}) {
        broadcaster->broadcastView(Matrix::inverseTranslation(0, 0, step.cameraZ));
        pass.render({model}, lights);
        EXPECT_FLOAT_EQ(depthAt(pass.secondLightTexture(), 16, 32), 0.5f);
        EXPECT_FLOAT_EQ(depthAt(pass.staticTexture(), 16, 32), step.cameraLightDepth) << step.cameraZ;
        // Texel 48 is in the uncovered right half, so both maps keep the far depth there.
        EXPECT_EQ(depthAt(pass.secondLightTexture(), 48, 32), 1.0f);
        EXPECT_EQ(depthAt(pass.staticTexture(), 48, 32), 1.0f);
        EXPECT_TRUE(allTexels(pass.animatedTexture(), 1.0f)) << "a static model casts nothing into the animated map";
    }
}

TEST_F(DirectionalShadowsTest, RenderLeavesTheWindowTargetAndViewportWhateverTheMapSize)
{
    // A map size unlike the window's, so a viewport left at the map size would show.
    DirectionalShadows pass(32, 16);
    Model* model = newShadowModel(broadcaster, rectangle(-1, 1, -1, 1, -5), {6});
    // This viewport is not restored: the checks below expect the full 1920 by 1080 window
    // viewport.
    glViewport(3, 4, 5, 6);
    pass.render({model}, lights);
    const GlBindings after = GlBindings::current();
    EXPECT_EQ(after.framebuffer, 0);
    EXPECT_EQ(after.program, 0);
    EXPECT_EQ(after.vertexArray, 0);
    EXPECT_EQ(after.viewport[0], 0);
    EXPECT_EQ(after.viewport[1], 0);
    EXPECT_EQ(after.viewport[2], 1920);
    EXPECT_EQ(after.viewport[3], 1080);
}

TEST_F(DirectionalShadowsTest, EveryEntryIsDrawnInOneRangeFromElementZero)
{
    // Four column-wide triangles; entries of 3, 0 and 6 cover the first three only.
    std::vector<Triangle> triangles;
    // Each triangle is 0.5 wide, a quarter of the map, so column c spans texels 16c to 16c + 16;
    // texel 16c + 2 on row 2 lies near the right-angle corner, inside the triangle.
    for (int i = 0; i < 4; ++i) {
        const float x0 = -1.0f + 0.5f * i;
        triangles.push_back({Vector4(x0, -1, -5, 1), Vector4(x0 + 0.5f, -1, -5, 1), Vector4(x0, 1, -5, 1)});
    }
    // Counts 3 + 0 + 6 make 9 elements drawn from element zero in one range, the first three
    // triangles; the fourth column stays at 1.0.
    Model* model = newShadowModel(broadcaster, triangles, {3, 0, 6});
    // No entries, so nothing is drawn; if drawn, its full-map rectangle at z -1 would give depth
    // 0.1 in every column.
    Model* empty = newShadowModel(broadcaster, rectangle(-1, 1, -1, 1, -1), {});
    DirectionalShadows pass(MAP_SIZE, MAP_SIZE);
    pass.render({model, empty}, lights);
    for (int column = 0; column < 4; ++column) {
        EXPECT_FLOAT_EQ(depthAt(pass.secondLightTexture(), 16 * column + 2, 2), column < 3 ? 0.5f : 1.0f) << column;
    }
}

TEST_F(DirectionalShadowsTest, AnInstancedModelCastsOneCopy)
{
    // Spans x -1 to -0.5, texels 0 to 16; offsets 1 and 1.5 would put copies at texels 32 to 48
    // and 48 to 64.
    Model* model = newShadowModel(broadcaster, rectangle(-1, -0.5f, -1, 1, -5), {6});
    model->setInstanceOffsets({Vector4(0, 0, 0, 0), Vector4(1, 0, 0, 0), Vector4(1.5f, 0, 0, 0)});
    DirectionalShadows pass(MAP_SIZE, MAP_SIZE);
    pass.render({model}, lights);
    for (const GLuint texture : {pass.secondLightTexture(), pass.staticTexture()}) {
        EXPECT_FLOAT_EQ(depthAt(texture, 8, 32), 0.5f);
        // Texels 40 and 56 stay far in both maps, so no offset copy casts.
        EXPECT_EQ(depthAt(texture, 40, 32), 1.0f);
        EXPECT_EQ(depthAt(texture, 56, 32), 1.0f);
    }
}

// Nothing of the show draws into the animated map: it gets depth 1.0 once, not a clear per frame.
TEST_F(DirectionalShadowsTest, AnimatedMapIsClearedOnceToTheFarDepth)
{
    DirectionalShadows pass(MAP_SIZE, MAP_SIZE);
    Model* model = newShadowModel(broadcaster, rectangle(-1, 1, -1, 1, -5), {6});
    // No geometry reaches the animated map, so the pre-filled 0.25 shows whether the first render
    // writes it.
    fill(pass.animatedTexture(), 0.25f);
    pass.render({model}, lights);
    EXPECT_TRUE(allTexels(pass.animatedTexture(), 1.0f));

    // The static map is pre-filled too: with GL_LESS, a depth of 0.5 can only replace 0.25 if the
    // map is cleared first.
    fill(pass.animatedTexture(), 0.25f);
    fill(pass.staticTexture(), 0.25f);
    pass.render({model}, lights);
    EXPECT_TRUE(allTexels(pass.animatedTexture(), 0.25f)) << "the second frame clears the map again";
    EXPECT_FLOAT_EQ(depthAt(pass.staticTexture(), 48, 32), 0.5f) << "the static maps are redrawn every frame";
}

TEST_F(DirectionalShadowsTest, FewerThanTwoLightsDrawNothingAndChangeNoState)
{
    DirectionalShadows pass(MAP_SIZE, MAP_SIZE);
    Model* model = newShadowModel(broadcaster, rectangle(-1, 1, -1, 1, -5), {6});
    // Pre-filled maps and an odd viewport make any clear, draw or state change visible.
    fill(pass.secondLightTexture(), 0.25f);
    fill(pass.staticTexture(), 0.25f);
    glViewport(1, 2, 3, 4);
    const GlBindings before = GlBindings::current();
    std::vector<Light*> one = {lights[0]};
    pass.render({model}, one);
    std::vector<Light*> none;
    pass.render({model}, none);
    // The viewport is part of the captured bindings, so it must be unchanged too.
    EXPECT_TRUE(GlBindings::current() == before);
    EXPECT_TRUE(allTexels(pass.secondLightTexture(), 0.25f));
    EXPECT_TRUE(allTexels(pass.staticTexture(), 0.25f));
}

// The camera moves and the clock turns the lights between the shadow pass and the lighting passes
// of a frame; the maps must be looked up with the transforms they were rendered with.
TEST_F(DirectionalShadowsTest, KeepsTheTransformsTheMapsWereRenderedWith)
{
    DirectionalShadows pass(MAP_SIZE, MAP_SIZE);
    Model* model = newShadowModel(broadcaster, rectangle(-1, 0, -1, 1, 0), {6});
    model->setModelMatrix(Matrix::translation(0, 0, -5));
    // Rendered with the camera at z 2: at the left-half centre the camera light's depth is 0.7 and
    // the map light's 0.5.
    broadcaster->broadcastView(Matrix::inverseTranslation(0, 0, 2));
    pass.render({model}, lights);

    // Moving the camera and advancing the lights after rendering changes their current transforms,
    // but not the finished maps.
    broadcaster->broadcastView(Matrix::inverseTranslation(0, 0, -1));
    for (Light* light : lights) {
        light->update(5000);
    }
    // World centre of the left-half shape; it lands on texel (16, 32) in both maps.
    const Vector4 point(-0.5f, 0.0f, -5.0f, 1.0f);
    const auto depthOf = [&point](const TransformBlock& shadow) {
        // Projects with the given transform and maps clip z from -1..1 to the 0..1 depth the maps
        // hold.
        return shadow.projection().multiply(shadow.view()).transform(point).z() * 0.5f + 0.5f;
    };
    EXPECT_FLOAT_EQ(depthOf(pass.cameraLightShadow()), depthAt(pass.staticTexture(), 16, 32));
    EXPECT_FLOAT_EQ(depthOf(pass.mapLightShadow()), depthAt(pass.secondLightTexture(), 16, 32));
    // The lights' current transforms are more than 0.05 off the rendered depths, so the equalities
    // above cannot come from reading the lights again.
    EXPECT_GT(std::abs(depthOf(lights[0]->shadowTransform()) - 0.7f), 0.05f) << "the light has moved on";
    EXPECT_GT(std::abs(depthOf(lights[1]->shadowTransform()) - 0.5f), 0.05f) << "the light has moved on";
}
