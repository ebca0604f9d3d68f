// The fire billboard and the water surface, drawn with the matrices the effect draw computes.
#include <cmath>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "app/Matrix.h"
#include "app/Vector4.h"
#include "renderer/textures/NeighbourTexture.h"
#include "tests/gl/GlScope.h"
#include "tests/gl/ProgramFromFiles.h"

namespace {

// Side of the square targets; effectProjection's aspect of 1 matches it.
const int SIZE = 64;

// Shared by both programs: 45 degrees field of view, near 0.1, far 100.
Matrix effectProjection()
{
    return Matrix::perspective(45.0f, 1.0f, 0.1f, 100.0f);
}

// The camera turned without its translation, inverted: what cancels the camera's rotation.
Matrix inverseViewNoTranslation(Matrix view)
{
    // With the translation entries zeroed only the rotation is left, so the inverse undoes just
    // the turn; view is a by-value copy, so the caller's matrix is unchanged.
    view.at(0, 3) = 0.0f;
    view.at(1, 3) = 0.0f;
    view.at(2, 3) = 0.0f;
    return view.inverse();
}

// drawn counts texels with non-zero alpha; both flags hold only if every drawn texel passes, so
// they stay true when nothing is drawn.
struct FirePicture {
    int drawn = 0;
    bool reddish = true;
    bool nearTheLight = true;
    std::vector<float> rgba;
};

// Draws the fire program directly with uniforms set here, at the yaw the parameter gives.
class FireProgramTest : public ::testing::TestWithParam<float> {
protected:
    // A fire at (0, 0.5, 0) seen from 3 units away by a camera turned by yaw degrees.
    FirePicture draw(float yaw, float seconds)
    {
        // The camera sits at (3 sin yaw, 0.5, 3 cos yaw), turned by yaw; at yaw 0 that is (0, 0.5,
        // 3), facing down -z towards the fire.
        const float radians = yaw * 3.14159265f / 180.0f;
        const Matrix view = Matrix::inverseRotationY(yaw).multiply(
            Matrix::inverseTranslation(3.0f * std::sin(radians), 0.5f, 3.0f * std::cos(radians)));
        const Matrix placement = Matrix::translation(0.0f, 0.5f, 0.0f);
        const RenderTarget target = gl_.target(SIZE, SIZE, {GL_RGBA8}, true);
        // A clear alpha of 0 marks every texel the quad leaves uncovered; the scan below skips
        // those.
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glEnable(GL_DEPTH_TEST);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glUseProgram(program_.id());
        glUniform1f(program_.uniform("time"), seconds);
        glUniform3f(program_.uniform("fireColor"), 1.0f, 0.4f, 0.1f);
        // The quad is scaled to 0.05, placed at the fire, then taken into the camera's view.
        setMatrix(program_.uniform("mv"), view.multiply(placement).multiply(Matrix::uniformScale(0.05f)));
        setMatrix(program_.uniform("p"), effectProjection());
        setMatrix(program_.uniform("inverseViewNoTrans"), inverseViewNoTranslation(view));
        // Two triangles of three-component vertices, six vertices in all.
        const GLuint quad = gl_.vertexArray(quadVertices(false), {3});
        glBindVertexArray(quad);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        // Unbinds and disables what this draw set, so a second draw in the same test starts from
        // the same state.
        glBindVertexArray(0);
        glUseProgram(0);
        glDisable(GL_DEPTH_TEST);

        FirePicture picture;
        picture.rgba = readTexture(target.colours[0], GL_TEXTURE_2D, GL_RGBA, SIZE, SIZE, 4);
        // Projects the fire's centre to pixels: clip over w, mapped from -1..1 to 0..SIZE. At yaw
        // 0 the fire is straight ahead at view (0, 0, -3) and lands at (32, 32).
        const Vector4 clip = effectProjection().transform(view.transform(Vector4(0.0f, 0.5f, 0.0f, 1.0f)));
        const float lightX = (clip.x() / clip.w() * 0.5f + 0.5f) * SIZE;
        const float lightY = (clip.y() / clip.w() * 0.5f + 0.5f) * SIZE;
        for (int y = 0; y < SIZE; ++y) {
            for (int x = 0; x < SIZE; ++x) {
                // Four floats per texel, SIZE texels per row.
                const float* p = &picture.rgba[static_cast<size_t>((y * SIZE + x) * 4)];
                if (p[3] == 0.0f) {
                    continue;
                }
                ++picture.drawn;
                // Red at least green, green at least blue, as in the fire colour (1, 0.4, 0.1).
                picture.reddish = picture.reddish && p[0] >= p[1] && p[1] >= p[2];
                // A flame stands on its light: a little below it, more above.
                picture.nearTheLight = picture.nearTheLight && std::fabs(x + 0.5f - lightX) < 8.0f
                    && y + 0.5f > lightY - 4.0f && y + 0.5f < lightY + 20.0f;
            }
        }
        return picture;
    }

    GlScope gl_;
    ProgramFromFiles program_{"fireShader"};
};

TEST_P(FireProgramTest, AFlameFacesTheCameraFromAnySide)
{
    ASSERT_TRUE(program_.linked()) << program_.log();
    const FirePicture picture = draw(GetParam(), 1.0f);
    // More than 20 texels but fewer than 64 * 64 / 8 = 512.
    EXPECT_GT(picture.drawn, 20) << "the quad lies in a world plane that this camera may see edge-on";
    EXPECT_LT(picture.drawn, SIZE * SIZE / 8) << "outside the flame is cut away";
    EXPECT_TRUE(picture.reddish) << "in the fire colour, hotter towards yellow";
    EXPECT_TRUE(picture.nearTheLight);
}

// Yaws in front of the fire, to its side and past behind it.
INSTANTIATE_TEST_SUITE_P(Yaws, FireProgramTest, ::testing::Values(0.0f, 90.0f, 200.0f));

TEST_F(FireProgramTest, TheFlameMovesWithTime)
{
    ASSERT_TRUE(program_.linked()) << program_.log();
    // Half a second apart, the two pictures must differ somewhere.
    EXPECT_NE(draw(0.0f, 1.0f).rgba, draw(0.0f, 1.5f).rgba);
}

// The time runs from 0 to just below 60 and starts again; the dim fire gets a quarter of it.
TEST_F(FireProgramTest, TheFlameIsTheSameWhereTheLoopTimeWraps)
{
    ASSERT_TRUE(program_.linked()) << program_.log();
    // Reference at time 0, compared with draws at 60 and 15 seconds.
    const std::vector<float> start = draw(0.0f, 0.0f).rgba;
    for (float loop : {60.0f, 15.0f}) {
        const std::vector<float> wrapped = draw(0.0f, loop).rgba;
        int differing = 0;
        // One texel per step; a texel counts once if any channel is off by more than two 8-bit
        // steps.
        for (size_t i = 0; i < start.size(); i += 4) {
            bool differs = false;
            for (size_t c = 0; c < 4; ++c) {
                differs = differs || std::fabs(start[i + c] - wrapped[i + c]) > 2.0f / 255.0f;
            }
            differing += differs ? 1 : 0;
        }
        // Rounding may move a texel on the flame's edge across the cut.
        EXPECT_LE(differing, 2) << "after " << loop << " s";
    }
}

class WaterProgramTest : public ::testing::Test {
protected:
    // Centre texel of the three colour targets: colour with alpha, normal and position.
    struct Texel {
        float diffuse[4];
        float normal[3];
        float position[3];
    };

    // The water plane seen from above at an angle; the centre texel of the three targets.
    Texel draw(float seconds)
    {
        // Fixed seed 7 gives the same noise on every draw, so two draws differ only by their time.
        std::mt19937 engine(7);
        std::vector<unsigned char> noise(32 * 32);
        for (unsigned char& value : noise) {
            // Keeps the low byte of each 32-bit draw.
            value = static_cast<unsigned char>(engine() & 0xff);
        }
        const GLuint noiseTexture = gl_.texture2D(GL_R8, 32, 32, GL_RED, GL_UNSIGNED_BYTE, noise.data(), GL_LINEAR);
        // Neighbour texture built from the noise; deleted again once the quad is drawn.
        GLuint neighbours = makeNeighbourTexture(noiseTexture);
        // One 8-bit colour target and two float targets for normal and position.
        const RenderTarget target = gl_.target(SIZE, SIZE, {GL_RGBA8, GL_RGB32F, GL_RGB32F}, true);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glEnable(GL_DEPTH_TEST);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // Scaled by 100, moved 0.2 along local z and turned 90 degrees about x, the unit quad
        // becomes a flat square; the world-height check below expects y = 0.2.
        const Matrix mv = view_.multiply(Matrix::inverseRotationX(90.0f))
                              .multiply(Matrix::translation(0.0f, 0.0f, 0.2f))
                              .multiply(Matrix::uniformScale(100.0f));
        glUseProgram(program_.id());
        glUniform1f(program_.uniform("time"), seconds);
        setMatrix(program_.uniform("mv"), mv);
        setMatrix(program_.uniform("p"), effectProjection());
        // Normal matrix as the inverse transpose of mv.
        setMatrix(program_.uniform("normal"), mv.inverse().transpose());
        // The neighbour texture goes on unit 1; unit 0 is made active again after the draw.
        glUniform1i(program_.uniform("noiseNeighbours"), 1);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, neighbours);
        const GLuint quad = gl_.vertexArray(quadVertices(false), {3});
        glBindVertexArray(quad);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        glBindVertexArray(0);
        glBindTexture(GL_TEXTURE_2D, 0);
        glActiveTexture(GL_TEXTURE0);
        glDeleteTextures(1, &neighbours);
        glUseProgram(0);
        glDisable(GL_DEPTH_TEST);

        Texel texel{};
        // Index of texel (32, 32), the middle of the target.
        const size_t centre = static_cast<size_t>((SIZE / 2) * SIZE + SIZE / 2);
        const auto diffuse = readTexture(target.colours[0], GL_TEXTURE_2D, GL_RGBA, SIZE, SIZE, 4);
        const auto normals = readTexture(target.colours[1], GL_TEXTURE_2D, GL_RGB, SIZE, SIZE, 3);
        const auto positions = readTexture(target.colours[2], GL_TEXTURE_2D, GL_RGB, SIZE, SIZE, 3);
        for (size_t c = 0; c < 4; ++c) {
            texel.diffuse[c] = diffuse[centre * 4 + c];
        }
        for (size_t c = 0; c < 3; ++c) {
            texel.normal[c] = normals[centre * 3 + c];
            texel.position[c] = positions[centre * 3 + c];
        }
        return texel;
    }

    GlScope gl_;
    ProgramFromFiles program_{"waterShader"};
    Matrix view_ = Matrix::inverseRotationX(-35.0f).multiply(Matrix::inverseTranslation(1.0f, 3.0f, 2.0f));
};

TEST_F(WaterProgramTest, WritesARipplingSurfaceAtWaterLevelIntoTheGBuffer)
{
    ASSERT_TRUE(program_.linked()) << program_.log();
    const Texel now = draw(0.0f);
    EXPECT_EQ(now.diffuse[3], 1.0f);
    EXPECT_GT(now.diffuse[2], now.diffuse[0]) << "water is blue";

    // The position target holds view-space points; the inverse view takes them back to world
    // space.
    const Vector4 world = view_.inverse().transform(Vector4(now.position[0], now.position[1], now.position[2], 1.0f));
    EXPECT_NEAR(world.y(), 0.2f, 1e-4);

    // World up as a direction (w = 0) in view space, to compare with the view-space normal.
    const Vector4 up = view_.transform(Vector4(0.0f, 1.0f, 0.0f, 0.0f));
    const float length = std::sqrt(now.normal[0] * now.normal[0] + now.normal[1] * now.normal[1] + now.normal[2] * now.normal[2]);
    EXPECT_NEAR(length, 1.0f, 1e-4);
    // A dot with a unit normal between 0.9 and 0.99999 means the surface is tilted, by less than
    // about 26 degrees.
    const float upness = now.normal[0] * up.x() + now.normal[1] * up.y() + now.normal[2] * up.z();
    EXPECT_GT(upness, 0.9f) << "ripples tilt the surface a little";
    EXPECT_LT(upness, 0.99999f) << "but they do tilt it";

    const Texel later = draw(2.5f);
    // Two and a half seconds later the ripple has moved the normal's x component.
    EXPECT_NE(later.normal[0], now.normal[0]) << "the ripples move";
}

TEST_F(WaterProgramTest, TheRipplesAreTheSameWhereTheLoopTimeWraps)
{
    ASSERT_TRUE(program_.linked()) << program_.log();
    const Texel start = draw(0.0f);
    // At 60 seconds the loop time has wrapped: normals within 1e-4, red within one 8-bit step.
    const Texel wrapped = draw(60.0f);
    for (size_t c = 0; c < 3; ++c) {
        EXPECT_NEAR(wrapped.normal[c], start.normal[c], 1e-4f) << "component " << c;
    }
    EXPECT_NEAR(wrapped.diffuse[0], start.diffuse[0], 1.0f / 255.0f);
}

} // namespace
