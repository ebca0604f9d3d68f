// The model and terrain programs write view-space G-buffer texels from their textures.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "app/Matrix.h"
#include "app/Vector4.h"
#include "renderer/drawables/WaterPlane.h"
#include "tests/gl/GlScope.h"
#include "tests/gl/ProgramFromFiles.h"

namespace {

// The side of the square target. The centre texel is row 16, column 16, which is index 16 * 32 +
// 16 = 528.
const int SIZE = 32;

// The centre texel of the three targets read back as floats. The RGBA8 diffuse comes back
// normalised to 0 to 1.
struct GBufferTexel {
    float diffuse[4];
    float normal[3];
    float position[3];
};

// A square of side 4 in the model's xz plane with one normal for all corners, as position, normal, uv.
std::vector<float> square(const Vector4& n)
{
    // Two triangles covering x and z from -2 to 2. Each uv is c * 0.25 + 0.5, so -2 maps to 0 and
    // 2 maps to 1.
    const float corners[6][2] = {{-2, -2}, {2, -2}, {2, 2}, {-2, -2}, {2, 2}, {-2, 2}};
    std::vector<float> data;
    for (const auto& c : corners) {
        // Eight floats per vertex: position with y = 0, then the normal, then the uv. This matches
        // the {3, 3, 2} layout given to vertexArray.
        data.insert(data.end(), {c[0], 0.0f, c[1], n.x(), n.y(), n.z(), c[0] * 0.25f + 0.5f, c[1] * 0.25f + 0.5f});
    }
    return data;
}

// Each test gets a 32 x 32 target with an RGBA8 and two RGB32F colour textures plus a depth
// texture, all owned by gl_. The projection is a 45 degree, square-aspect perspective with near
// 0.1 and far 100.
class GeometryProgramsTest : public ::testing::Test {
protected:
    GeometryProgramsTest()
        : projection_(Matrix::perspective(45.0f, 1.0f, 0.1f, 100.0f)),
          target_(gl_.target(SIZE, SIZE, {GL_RGBA8, GL_RGB32F, GL_RGB32F}, true))
    {
    }

    // Draws the square with the program's matrices set the way a model draw sets them; returns
    // the centre texel of the three targets.
    GBufferTexel draw(const ProgramFromFiles& program, const Matrix& model, const Matrix& view,
        const Vector4& n = Vector4(0.0f, 1.0f, 0.0f, 0.0f))
    {
        // Clearing to alpha 0 makes any texel the square does not cover read as alpha 0. The
        // clipping test below relies on this, because geometry writes alpha 1.
        glBindFramebuffer(GL_FRAMEBUFFER, target_.framebuffer);
        glViewport(0, 0, SIZE, SIZE);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glEnable(GL_DEPTH_TEST);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glUseProgram(program.id());
        setMatrix(program.uniform("model"), model);
        setMatrix(program.uniform("view"), view);
        setMatrix(program.uniform("projection"), projection_);
        // Only the view goes into the normal matrix. For a view built from rotations and
        // translations, its inverse transpose turns directions the way the view does, which is
        // what the first test compares against.
        setMatrix(program.uniform("normal"), view.inverse().transpose());
        // A new vertex array for each draw. gl_ records it and deletes it when the fixture ends.
        const GLuint vertices = gl_.vertexArray(square(n), {3, 3, 2});
        glBindVertexArray(vertices);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        glBindVertexArray(0);
        glUseProgram(0);
        // Depth testing is switched off again, so later draws in the same test start from GL's
        // default.
        glDisable(GL_DEPTH_TEST);

        GBufferTexel texel{};
        // The index of the centre pixel, counted in texels. Each texture's components are stored
        // consecutively, so channel c sits at centre * components + c.
        const size_t centre = static_cast<size_t>((SIZE / 2) * SIZE + SIZE / 2);
        const std::vector<float> diffuse = readTexture(target_.colours[0], GL_TEXTURE_2D, GL_RGBA, SIZE, SIZE, 4);
        const std::vector<float> normals = readTexture(target_.colours[1], GL_TEXTURE_2D, GL_RGB, SIZE, SIZE, 3);
        const std::vector<float> positions = readTexture(target_.colours[2], GL_TEXTURE_2D, GL_RGB, SIZE, SIZE, 3);
        for (int c = 0; c < 4; ++c) {
            texel.diffuse[c] = diffuse[centre * 4 + static_cast<size_t>(c)];
        }
        for (int c = 0; c < 3; ++c) {
            texel.normal[c] = normals[centre * 3 + static_cast<size_t>(c)];
            texel.position[c] = positions[centre * 3 + static_cast<size_t>(c)];
        }
        return texel;
    }

    // Switches back to unit 0 afterwards, so helpers that bind without choosing a unit, such as
    // texture2D, act on unit 0 rather than on this one.
    void bind(GLuint unit, GLuint texture)
    {
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(GL_TEXTURE_2D, texture);
        glActiveTexture(GL_TEXTURE0);
    }

    // A camera at the given height above the origin, looking straight down.
    static Matrix lookingDownFrom(float height)
    {
        // Callers pass the square's height plus 3, so the square lies 3 units below the camera. At
        // that distance a 45 degree view spans about ±1.24, inside the square's ±2, so every pixel
        // shows the square.
        return Matrix::inverseRotationX(-90.0f).multiply(Matrix::inverseTranslation(0.0f, height, 0.0f));
    }

    static void expectColour(const GBufferTexel& texel, const float rgb[3])
    {
        for (int c = 0; c < 3; ++c) {
            // The tolerance is one and a half steps of 8-bit quantisation, to allow for the solid
            // texture's RGBA8 rounding.
            EXPECT_NEAR(texel.diffuse[c], rgb[c], 1.5f / 255.0f) << "channel " << c;
        }
        EXPECT_EQ(texel.diffuse[3], 1.0f) << "geometry marks its texels with alpha 1";
    }

    // gl_ is declared before target_, so it is constructed first. target_'s initialiser calls
    // gl_.target, and members are initialised in declaration order.
    GlScope gl_;
    Matrix projection_;
    RenderTarget target_;
};

TEST_F(GeometryProgramsTest, APlainEntryWritesItsTextureAndViewSpaceNormalAndPosition)
{
    ProgramFromFiles program("staticShader");
    ASSERT_TRUE(program.linked()) << program.log();
    const float colour[3] = {0.2f, 0.4f, 0.6f};
    // A 1 x 1 texture of the colour on unit 0. With isLayeredTexture set to 0, this is the texture
    // that must appear in the diffuse target.
    bind(0, gl_.solid(colour[0], colour[1], colour[2]));
    glUseProgram(program.id());
    glUniform1i(program.uniform("textureMap"), 0);
    glUniform1i(program.uniform("isLayeredTexture"), 0);
    // A turned and shifted camera over a square lifted by its model matrix.
    const Matrix view = Matrix::inverseRotationX(-70.0f)
                            .multiply(Matrix::inverseRotationY(30.0f))
                            .multiply(Matrix::inverseTranslation(0.5f, 5.0f, 1.0f));
    const Matrix model = Matrix::translation(0.5f, 1.0f, 0.0f).multiply(Matrix::uniformScale(2.0f));
    const GBufferTexel texel = draw(program, model, view);

    expectColour(texel, colour);
    // The expected normal is world up turned into view space. The model's translation and uniform
    // scale do not change its direction.
    const Vector4 up = view.transform(Vector4(0.0f, 1.0f, 0.0f, 0.0f));
    EXPECT_NEAR(texel.normal[0], up.x(), 1e-4);
    EXPECT_NEAR(texel.normal[1], up.y(), 1e-4);
    EXPECT_NEAR(texel.normal[2], up.z(), 1e-4);
    // The stored position lies on the square's plane (world height 1) and under the centre pixel.
    const Vector4 world = view.inverse().transform(Vector4(texel.position[0], texel.position[1], texel.position[2], 1.0f));
    EXPECT_NEAR(world.y(), 1.0f, 1e-4);
    const Vector4 clip = projection_.transform(Vector4(texel.position[0], texel.position[1], texel.position[2], 1.0f));
    // Pixel 16 of 32 has its centre at (16.5 / 32) * 2 - 1 = 1/32 in normalised device
    // coordinates, on both axes.
    EXPECT_NEAR(clip.x() / clip.w(), 1.0f / SIZE, 1e-4);
    EXPECT_NEAR(clip.y() / clip.w(), 1.0f / SIZE, 1e-4);
}

// The RGBA of the mask texture, and which of the four layer colours must win for it.
struct LayeredCase {
    const char* name;
    float mask[4];
    int layer; // 0-3: which of the four layer colours shows
};

// The four colours differ from each other and from the grey on unit 0, so the winning layer can be
// told apart.
const float LAYER_COLOURS[4][3] = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {1.0f, 1.0f, 0.0f}};

class LayeredTest : public GeometryProgramsTest, public ::testing::WithParamInterface<LayeredCase> {};

TEST_P(LayeredTest, TheMaskPicksTheLayer)
{
    ProgramFromFiles program("staticShader");
    ASSERT_TRUE(program.linked()) << program.log();
    const LayeredCase& c = GetParam();
    // Unit 0 holds something else: a layered draw must not read it.
    bind(0, gl_.solid(0.5f, 0.5f, 0.5f));
    // The layer colours go on units 1 to 4 and the mask on unit 5. tex1 to tex3 are pointed at
    // units 2 to 4 and alphatex0 at unit 5.
    for (GLuint layer = 0; layer < 4; ++layer) {
        bind(1 + layer, gl_.solid(LAYER_COLOURS[layer][0], LAYER_COLOURS[layer][1], LAYER_COLOURS[layer][2]));
    }
    bind(5, gl_.solid(c.mask[0], c.mask[1], c.mask[2], c.mask[3]));
    glUseProgram(program.id());
    glUniform1i(program.uniform("isLayeredTexture"), 1);
    glUniform1i(program.uniform("tex1"), 2);
    glUniform1i(program.uniform("tex2"), 3);
    glUniform1i(program.uniform("tex3"), 4);
    glUniform1i(program.uniform("alphatex0"), 5);
    expectColour(draw(program, Matrix(), lookingDownFrom(3.0f)), LAYER_COLOURS[c.layer]);
}

// Each of red, green and blue picks layers 0 to 2. A zero-alpha mask picks layer 3. An all-zero
// mask with alpha 1 falls back to layer 0.
INSTANTIATE_TEST_SUITE_P(Masks, LayeredTest,
    ::testing::Values(LayeredCase{"red", {1, 0, 0, 1}, 0}, LayeredCase{"green", {0, 1, 0, 1}, 1},
        LayeredCase{"blue", {0, 0, 1, 1}, 2}, LayeredCase{"clearAlpha", {0, 0, 0, 0}, 3},
        LayeredCase{"emptyOpaque", {0, 0, 0, 1}, 0}),
    [](const ::testing::TestParamInfo<LayeredCase>& param) { return std::string(param.param.name); });

// A terrain sample: the square's world height, the slope of its normal and the ground layer
// expected there.
struct GroundCase {
    const char* name;
    float height;
    float tilt; // degrees of the surface normal from straight up
    int layer;  // 0 dirt, 1 grass, 2 rocks, 3 snow
};

const float GROUND_COLOURS[4][3] = {{0.5f, 0.3f, 0.1f}, {0.1f, 0.6f, 0.1f}, {0.4f, 0.4f, 0.45f}, {0.95f, 0.95f, 1.0f}};

// The terrain program with the four ground colours bound and the water plane set, as its draw sets it.
void prepareTerrain(GlScope& gl, const ProgramFromFiles& program)
{
    const char* samplers[4] = {"tex0", "tex1", "tex2", "tex3"};
    glUseProgram(program.id());
    for (GLuint unit = 0; unit < 4; ++unit) {
        const GLuint ground = gl.solid(GROUND_COLOURS[unit][0], GROUND_COLOURS[unit][1], GROUND_COLOURS[unit][2]);
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(GL_TEXTURE_2D, ground);
        glUniform1i(program.uniform(samplers[unit]), static_cast<GLint>(unit));
    }
    glActiveTexture(GL_TEXTURE0);
    glUniform1f(program.uniform("waterLevel"), WATER_LEVEL);
    glUniform1f(program.uniform("waterHalfSize"), WATER_HALF_SIZE);
}

class GroundTest : public GeometryProgramsTest, public ::testing::WithParamInterface<GroundCase> {};

TEST_P(GroundTest, HeightAndSlopeChooseTheGround)
{
    ProgramFromFiles program("staticTerrainShader");
    ASSERT_TRUE(program.linked()) << program.log();
    const GroundCase& c = GetParam();
    prepareTerrain(gl_, program);
    // Degrees are converted to radians. The normal (sin, cos, 0) leans that far from +y towards
    // +x, so 60 degrees gives about (0.866, 0.5, 0).
    const float radians = c.tilt * 3.14159265f / 180.0f;
    const Vector4 n(std::sin(radians), std::cos(radians), 0.0f, 0.0f);
    // The square is lifted to the case's height, and the camera sits 3 units above it.
    const Matrix model = Matrix::translation(0.0f, c.height, 0.0f);
    expectColour(draw(program, model, lookingDownFrom(c.height + 3.0f), n), GROUND_COLOURS[c.layer]);
}

// Heights of 0.25, 1.0 and 2.2 on flat ground give dirt, grass and snow. A 60 degree slope at
// height 1 gives rocks, and so does flat ground at 1.7.
INSTANTIATE_TEST_SUITE_P(Terrain, GroundTest,
    ::testing::Values(GroundCase{"shore", 0.25f, 0.0f, 0}, GroundCase{"meadow", 1.0f, 0.0f, 1},
        GroundCase{"cliff", 1.0f, 60.0f, 2}, GroundCase{"summit", 2.2f, 0.0f, 3},
        GroundCase{"highCrag", 1.7f, 0.0f, 2}),
    [](const ::testing::TestParamInfo<GroundCase>& param) { return std::string(param.param.name); });

TEST_F(GeometryProgramsTest, GroundUnderTheWaterIsClippedOnlyWhereTheWaterHidesIt)
{
    ProgramFromFiles program("staticTerrainShader");
    ASSERT_TRUE(program.linked()) << program.log();
    prepareTerrain(gl_, program);
    // Switches on the first clip distance, so whatever the terrain program writes to
    // gl_ClipDistance[0] discards geometry. The setting is switched off again at the end.
    glEnable(GL_CLIP_DISTANCE0);
    const Matrix underWater = Matrix::translation(0.0f, WATER_LEVEL - 0.5f, 0.0f);
    const Matrix aboveWater = Matrix::translation(0.0f, WATER_LEVEL + 0.05f, 0.0f);
    // A camera 2 units above the water level, outside the water square in x by 1 unit, looking
    // straight down.
    const Matrix beyondTheSquare = Matrix::inverseRotationX(-90.0f).multiply(
        Matrix::inverseTranslation(WATER_HALF_SIZE + 1.0f, WATER_LEVEL + 2.0f, 0.0f));
    // A square under the water at that same x, so it lies directly under the camera beyond the
    // square.
    const Matrix underWaterThere = Matrix::translation(WATER_HALF_SIZE + 1.0f, WATER_LEVEL - 0.5f, 0.0f);
    const struct {
        const char* name;
        Matrix model;
        Matrix view;
        bool drawn;
    } cases[] = {
        // Seen from above the water, ground under it is left to the water.
        {"under the water, seen from above", underWater, lookingDownFrom(WATER_LEVEL + 2.0f), false},
        {"above the water", aboveWater, lookingDownFrom(WATER_LEVEL + 2.0f), true},
        // A camera under the water, or beyond its square, sees that ground directly.
        {"under the water, seen from under it", underWater, lookingDownFrom(WATER_LEVEL - 0.1f), true},
        {"under the water, seen from beyond the square", underWaterThere, beyondTheSquare, true},
    };
    for (const auto& c : cases) {
        // Alpha 1 means the square was drawn at the centre texel. Alpha 0 is the cleared value
        // left where it was clipped.
        EXPECT_EQ(draw(program, c.model, c.view).diffuse[3], c.drawn ? 1.0f : 0.0f) << c.name;
    }
    glDisable(GL_CLIP_DISTANCE0);
}

} // namespace
