// What the effect program receives in each mode, read back from the linked program, and where
// the quad lands.
#include <cmath>

#include <gtest/gtest.h>

#include "app/ViewBroadcaster.h"
#include "model/src/texture/Texture.h"
#include "scene/Water.h"
#include "tests/gl/GlFixtures.h"
#include "tests/gl/GlReadback.h"
#include "tests/gl/ImageFiles.h"
#include "tests/gl/LightFixtures.h"

namespace {

// Minimal water vertex stage: time, farPlane and normal feed the tint, so the linker keeps them as
// active uniforms the test can read back.
const char* const WATER_VERTEX = "#version 430 core\n"
                                 "layout(location = 0) in vec3 position;\n"
                                 "uniform float time;\n"
                                 "uniform float farPlane;\n"
                                 "uniform mat4 mv, p, normal;\n"
                                 "out vec3 tint;\n"
                                 "void main() {\n"
                                 "    gl_Position = p * mv * vec4(position, 1.0);\n"
                                 "    tint = (normal * vec4(time, farPlane, 0.0, 0.0)).xyz;\n"
                                 "}\n";
// Samples both noise textures and adds the tint, so both samplers and the tint stay in use.
const char* const WATER_FRAGMENT = "#version 430 core\n"
                                   "uniform sampler2D noiseTexture, noiseNeighbours;\n"
                                   "in vec3 tint;\n"
                                   "out vec4 colour;\n"
                                   "void main() {\n"
                                   "    colour = texture(noiseTexture, vec2(0.5)) + texture(noiseNeighbours, vec2(0.5))\n"
                                   "           + vec4(tint, 0.0);\n"
                                   "}\n";

// Transforms a point with w = 1, so translation applies.
Vector4 applied(const Matrix& m, float x, float y, float z)
{
    return m.transform(Vector4(x, y, z, 1));
}

// Compares x, y and z only, each within the same tolerance.
void expectPoint(const Vector4& actual, float x, float y, float z, float tolerance)
{
    EXPECT_NEAR(actual.x(), x, tolerance);
    EXPECT_NEAR(actual.y(), y, tolerance);
    EXPECT_NEAR(actual.z(), z, tolerance);
}

// All 16 entries against a default-constructed Matrix, each reported with its index.
void expectIdentity(const Matrix& m, float tolerance)
{
    const Matrix identity;
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(m.data()[i], identity.data()[i], tolerance) << i;
    }
}

// Reaches the protected shader to expose the water's program id for uniform readback.
class ProbedWater : public Water {
public:
    using Water::Water;
    GLuint program() { return shader().program(); }
};

class EffectShaderTest : public ::testing::Test {
protected:
    EffectShaderTest() { writeFireProgram(folder); }

    // A point light in the given effect mode, colour (1, 0.4, 0.1), at the given placement.
    ProbedLight* fire(int mode, const Matrix& placement)
    {
        return newLight(broadcaster, lightBlock(placement, Matrix(), Matrix::perspective(10, 1, 1, 100)),
            LIGHT_TYPE_POINT, mode, Vector4(1, 0.4f, 0.1f, 1), false);
    }

    ProgramFolder folder;
    // Goes with the test; the objects registered with it outlive it and are not called through it again.
    ViewBroadcaster ownBroadcaster;
    ViewBroadcaster* broadcaster = &ownBroadcaster;
    // Broadcast to the effects in some tests; the projection's near 0.1 and far 1000 set the
    // expected farPlane.
    const Matrix cameraView = Matrix::inverseRotationY(-45).multiply(Matrix::inverseTranslation(7, -0.68f, -5));
    const Matrix cameraProjection = Matrix::perspective(45, 1920.0f / 1080.0f, 0.1f, 1000);
};

} // namespace

TEST_F(EffectShaderTest, FireModesSendTheCameraTheLightAndTheScaledQuad)
{
    // Both fires share this placement; the camera view below carries its world position into
    // camera space.
    const Matrix placement = Matrix::translation(-6.5215116f, 0.68f, 2.2776842f);
    ProbedLight* bright = fire(EFFECT_MODE_FIRE, placement);
    ProbedLight* dim = fire(EFFECT_MODE_DIM_FIRE, placement);
    broadcaster->broadcastProjection(cameraProjection);
    broadcaster->broadcastView(cameraView);

    struct Case {
        ProbedLight* light;
        float time;
        float halfSize;
    };
    // update(5 * 2500) gives the bright fire time 12.5 and the dim fire a quarter of it, 3.125;
    // the bright quad's half size is 0.05, the dim one's 1.0.
    for (const Case& c : {Case{bright, 12.5f, 0.05f}, Case{dim, 12.5f * 0.25f, 1.0f}}) {
        c.light->update(5 * 2500);
        c.light->draw();
        const GLuint program = c.light->program();
        EXPECT_FLOAT_EQ(uniformFloat(program, "time"), c.time);
        // The formula in single precision gives about 1000.5 for near 0.1 and far 1000.
        EXPECT_NEAR(uniformFloat(program, "farPlane"), 1000.0f, 1.0f);
        EXPECT_EQ(uniformFloat(program, "farPlane"), perspectiveFarPlane(cameraProjection));
        // Both fire modes send the same fireType of 2.
        EXPECT_EQ(uniformInt(program, "fireType"), 2);
        EXPECT_EQ(uniformVec3(program, "fireColor"), (std::vector<float>{1.0f, 0.4f, 0.1f}));

        // The quad's centre sits at the light, seen by the camera; its corner half a size off.
        const Matrix mv = uniformMatrix(program, "mv");
        const Vector4 light = cameraView.transform(Vector4(-6.5215116f, 0.68f, 2.2776842f, 1));
        // mv maps the quad's origin onto the light's camera-space position.
        const Vector4 centre = applied(mv, 0, 0, 0);
        expectPoint(centre, light.x(), light.y(), light.z(), 1e-5f);
        const Vector4 corner = applied(mv, 1, 1, 0).subtract(centre);
        // Corner (1, 1, 0) lies half a size off along two axes: for the bright fire 0.05 * √2 ≈
        // 0.0707.
        EXPECT_NEAR(corner.length(), c.halfSize * std::sqrt(2.0f), 1e-5f);

        // The camera projection is passed on unchanged, entry for entry.
        const Matrix p = uniformMatrix(program, "p");
        EXPECT_EQ(std::vector<float>(p.data(), p.data() + 16),
            std::vector<float>(cameraProjection.data(), cameraProjection.data() + 16));

        // The inverse of the camera's rotation: it undoes the view's turn and carries no translation.
        const Matrix inverseRotation = uniformMatrix(program, "inverseViewNoTrans");
        // The view with its translation zeroed; times the sent matrix it must give the identity.
        Matrix rotation = cameraView;
        rotation.at(0, 3) = rotation.at(1, 3) = rotation.at(2, 3) = 0.0f;
        expectIdentity(rotation.multiply(inverseRotation), 1e-6f);
        EXPECT_NEAR(inverseRotation.at(0, 3), 0.0f, 1e-6f);
        EXPECT_NEAR(inverseRotation.at(2, 3), 0.0f, 1e-6f);
    }
}

TEST_F(EffectShaderTest, FireQuadIsATenthWideAndDimFireTwoUnits)
{
    // With identity camera matrices the quad's clip-space extent is its size.
    for (const int mode : {EFFECT_MODE_FIRE, EFFECT_MODE_DIM_FIRE}) {
        ProbedLight* light = fire(mode, Matrix());
        ColourTarget target(40, 40);
        glDisable(GL_DEPTH_TEST);
        light->draw();
        // The centre gets the fire colour, green 0.4 * 255 = 102. Pixel (10, 10) is at clip -0.5:
        // outside the bright quad of half size 0.05, inside the dim quad of half size 1.
        const Rgba centre = readPixel(20, 20);
        const Rgba off = readPixel(10, 10);
        EXPECT_EQ(centre.r, 255) << mode;
        EXPECT_EQ(centre.g, 102) << mode;
        EXPECT_EQ(off.r, mode == EFFECT_MODE_DIM_FIRE ? 255 : 0) << mode;
        // draw unbinds its program and vertex array on return.
        EXPECT_EQ(GlBindings::current().program, 0);
        EXPECT_EQ(GlBindings::current().vertexArray, 0);
    }
}

TEST_F(EffectShaderTest, ModeZeroSetsNothingAndDrawsWithWhatTheProgramKept)
{
    // Mode 0 on a directional map light; after a view broadcast and an update, the uniforms set by
    // hand below must survive draw.
    ProbedLight* light = newLight(broadcaster, lightBlock(Matrix(), Matrix(), Matrix()), LIGHT_TYPE_DIRECTIONAL_MAP, 0);
    broadcaster->broadcastView(Matrix::translation(5, 5, 5));
    light->update(9000);
    const GLuint program = light->program();
    // Values no mode sends, so any write by draw would show.
    glUseProgram(program);
    glUniform1f(glGetUniformLocation(program, "time"), -3.0f);
    glUniform1f(glGetUniformLocation(program, "farPlane"), -4.0f);
    glUniform1i(glGetUniformLocation(program, "fireType"), 7);
    glUniform3f(glGetUniformLocation(program, "fireColor"), 0.0f, 1.0f, 0.0f);
    const Matrix identity;
    for (const char* name : {"mv", "p", "inverseViewNoTrans"}) {
        glUniformMatrix4fv(glGetUniformLocation(program, name), 1, GL_TRUE, identity.data());
    }
    glUseProgram(0);

    ColourTarget target(4, 4);
    glDisable(GL_DEPTH_TEST);
    light->draw();
    EXPECT_EQ(uniformFloat(program, "time"), -3.0f);
    EXPECT_EQ(uniformFloat(program, "farPlane"), -4.0f);
    EXPECT_EQ(uniformInt(program, "fireType"), 7);
    expectIdentity(uniformMatrix(program, "mv"), 0.0f);
    expectIdentity(uniformMatrix(program, "inverseViewNoTrans"), 0.0f);
    // The untouched identity matrices spread the quad over the whole target in the kept colour.
    const Rgba pixel = readPixel(0, 3);
    EXPECT_EQ(pixel.r, 0);
    EXPECT_EQ(pixel.g, 255);
}

TEST_F(EffectShaderTest, WaterSendsTheSquareItsNormalMatrixAndBindsTheNoise)
{
    // The water stages and a solid 8 by 24 noise image go into the folder before the water is
    // constructed.
    folder.writeStage("waterShader", "vert", WATER_VERTEX);
    folder.writeStage("waterShader", "frag", WATER_FRAGMENT);
    saveBitmap(solidBitmap(8, 24, {40, 80, 120, 255}), FIF_PNG, folder.file("assets/textures/water/noise.png"));
    ProbedWater* water = new ProbedWater(broadcaster);
    // A non-zero id means the noise image was loaded.
    ASSERT_NE(water->noiseTexture(), 0u);
    EXPECT_EQ(water->mode(), EFFECT_MODE_WATER);
    broadcaster->broadcastProjection(cameraProjection);

    // A fresh water starts at time 0.
    ColourTarget target(4, 4);
    water->draw();
    const GLuint program = water->program();
    EXPECT_EQ(uniformFloat(program, "time"), 0.0f);

    broadcaster->broadcastView(Matrix());
    // 6000 ticks of 5 make 30000, read back as time 30.
    for (int tick = 0; tick < 6000; ++tick) {
        water->advanceDayTime(5);
    }
    // Another unit is active before draw, so the checks show that draw itself leaves unit 0 active
    // with the noise bound there.
    glActiveTexture(GL_TEXTURE3);
    water->draw();
    EXPECT_EQ(uniformFloat(program, "time"), 30.0f);
    EXPECT_EQ(uniformFloat(program, "farPlane"), perspectiveFarPlane(cameraProjection));

    // Quad vertex (x, y, 0) lands on the world point (100x, 0.2, -100y).
    const Matrix mv = uniformMatrix(program, "mv");
    expectPoint(applied(mv, 1, 1, 0), 100.0f, 0.2f, -100.0f, 1e-4f);
    expectPoint(applied(mv, -0.5f, 0.25f, 0), -50.0f, 0.2f, -25.0f, 1e-4f);
    // normal transposed times mv is the identity exactly when normal is the inverse transpose of
    // mv.
    expectIdentity(uniformMatrix(program, "normal").transpose().multiply(mv), 1e-5f);

    EXPECT_EQ(uniformInt(program, "noiseTexture"), 0);
    GLint active = 0;
    GLint bound = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(active, GL_TEXTURE0);
    EXPECT_EQ(static_cast<GLuint>(bound), water->noiseTexture());
    // The neighbour sampler reads unit 1, and draw binds the neighbour texture there.
    EXPECT_EQ(uniformInt(program, "noiseNeighbours"), 1);
    ASSERT_NE(water->noiseNeighbours(), 0u);
    glActiveTexture(GL_TEXTURE1);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), water->noiseNeighbours());
    glActiveTexture(GL_TEXTURE0);

    // Under the camera the square's corner is where the camera sees that world point.
    broadcaster->broadcastView(cameraView);
    water->draw();
    const Vector4 corner = cameraView.transform(Vector4(100, 0.2f, -100, 1));
    // Looser tolerance for the larger camera-space coordinates.
    expectPoint(applied(uniformMatrix(program, "mv"), 1, 1, 0), corner.x(), corner.y(), corner.z(), 1e-3f);

    // Another 6000 ticks of 5 bring the total to 60000; there dayTime wraps to 0 and the time sent
    // returns to 0.
    for (int tick = 6000; tick < 12000; ++tick) {
        water->advanceDayTime(5);
    }
    EXPECT_EQ(water->dayTime(), 0u);
    water->draw();
    EXPECT_EQ(uniformFloat(program, "time"), 0.0f);
}
