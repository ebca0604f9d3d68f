// The lighting program over one fixed G-buffer: debug views, restored depth, shadows and the day.
#include <cmath>
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include "app/Matrix.h"
#include "app/Vector4.h"
#include "renderer/passes/LightingQuads.h"
#include "tests/gl/GlScope.h"
#include "tests/gl/ProgramFromFiles.h"

namespace {

// 64 × 32 target: the floor fills rows 0 to 15 and the sky rows 16 to 31.
const int WIDTH = 64;
const int HEIGHT = 32;
// Angles for inverseRotationX that give the light's view at noon and midnight.
const float NOON = -90.0f;
const float MIDNIGHT = 90.0f;

// One read-back pixel as floats from 0 to 1; brightness is the mean of the three channels.
struct Pixel {
    float r, g, b;
    float brightness() const { return (r + g + b) / 3.0f; }
};

// A point light whose position is already in view space, as the program receives it.
struct PointLight {
    Vector4 viewPosition;
    float colour[3];
};

// The fire half a unit above the floor, three units ahead of the camera.
const PointLight FIRE = {Vector4(0.0f, -0.5f, -3.0f, 1.0f), {1.0f, 0.4f, 0.1f}};

// Defaults: noon, the fire alone, and depth 1.0 in every shadow map, so nothing lies nearer than
// the receiver and nothing is shadowed.
struct Lights {
    float dayAngle = NOON;
    std::vector<PointLight> pointLights = {FIRE};
    float cameraMapDepth = 1.0f;
    float mapDepth = 1.0f;
    float cubeDepth = 1.0f;
    // Place of the cube's light in the point-light arrays; -1: no light has a cube.
    int shadowLight = 0;
    // A depth map of light 0 rendered elsewhere, in place of the filled one.
    GLuint cameraMap = 0;
};

// A floor one unit below a level camera fills the lower half; the sky fills the upper half.
class DeferredProgramTest : public ::testing::Test {
protected:
    // Three programs: two pair the deferredShader files with the depth or sky shader. The
    // projection's far plane of 1000 matches the farPlane uniform, and the view is a rotation
    // about Y after a translation.
    DeferredProgramTest()
        : program_("deferredShader"),
          depthProgram_("deferredShader", "deferredDepthShader"),
          skyProgram_("deferredShader", "deferredSkyShader"),
          projection_(Matrix::perspective(45.0f, static_cast<float>(WIDTH) / HEIGHT, 0.1f, 1000.0f)),
          view_(Matrix::inverseRotationY(-45.0f).multiply(Matrix::inverseTranslation(2.0f, 0.0f, -3.0f)))
    {
        std::vector<float> diffuse(WIDTH * HEIGHT * 4, 0.0f);
        std::vector<float> normals(WIDTH * HEIGHT * 3, 0.0f);
        std::vector<float> positions(WIDTH * HEIGHT * 3, 0.0f);
        // The ray slopes come from the projection's diagonal, so the floor's positions fit
        // whatever projection_ holds.
        const float tanY = 1.0f / projection_.at(1, 1);
        const float tanX = 1.0f / projection_.at(0, 0);
        for (int y = 0; y < HEIGHT / 2; ++y) {
            for (int x = 0; x < WIDTH; ++x) {
                // Pixel centres mapped to -1..1 and scaled by the slope; for y < 16 rayY is
                // negative, e.g. y = 0 gives -0.96875 × tanY.
                const float rayY = ((y + 0.5f) / HEIGHT * 2.0f - 1.0f) * tanY;
                const float rayX = ((x + 0.5f) / WIDTH * 2.0f - 1.0f) * tanX;
                // Distance along -z at which the ray meets the plane y = -1; positive because rayY
                // is negative, and large near the horizon (y = 15 gives 32 / tanY).
                const float t = -1.0f / rayY;
                const size_t i = static_cast<size_t>(y * WIDTH + x);
                const float albedo[4] = {0.6f, 0.5f, 0.4f, 1.0f};
                std::copy(albedo, albedo + 4, diffuse.begin() + static_cast<long>(i * 4));
                normals[i * 3 + 1] = 1.0f;
                // View-space floor point: (rayX·t, -1, -t).
                positions[i * 3 + 0] = rayX * t;
                positions[i * 3 + 1] = -1.0f;
                positions[i * 3 + 2] = -t;
            }
        }
        // Sky pixels keep all-zero diffuse, normal and position.
        gBuffer_[0] = gl_.texture2D(GL_RGBA8, WIDTH, HEIGHT, GL_RGBA, GL_FLOAT, diffuse.data(), GL_LINEAR);
        gBuffer_[1] = gl_.texture2D(GL_RGB32F, WIDTH, HEIGHT, GL_RGB, GL_FLOAT, normals.data(), GL_LINEAR);
        gBuffer_[2] = gl_.texture2D(GL_RGB32F, WIDTH, HEIGHT, GL_RGB, GL_FLOAT, positions.data(), GL_LINEAR);
        // A copy is kept to compute expected depths and world positions.
        positions_ = positions;
        // One-texel sky boxes whose colours the sky checks use: blue 230/255 by day, mean (5 + 8 +
        // 26) / 3 / 255 at night.
        const unsigned char day[4] = {77, 140, 230, 255};
        const unsigned char night[4] = {5, 8, 26, 255};
        dayBox_ = gl_.cube(GL_RGBA8, 1, GL_RGBA, GL_UNSIGNED_BYTE, day);
        nightBox_ = gl_.cube(GL_RGBA8, 1, GL_RGBA, GL_UNSIGNED_BYTE, night);
        // Occlusion of 1 everywhere, so no pixel is darkened by it.
        ssao_ = gl_.solid(1.0f, 1.0f, 1.0f);
        // Each quad vertex has a 3-float position and 2 texture coordinates.
        quad_ = gl_.vertexArray(quadVertices(true), {3, 2});
        // One RGBA8 colour attachment plus a depth attachment, read back by the tests.
        target_ = gl_.target(WIDTH, HEIGHT, {GL_RGBA8}, true);
    }

    // Every floor pixel gets this view-space normal instead of straight up.
    void setFloorNormal(const Vector4& n)
    {
        std::vector<float> normals(WIDTH * HEIGHT * 3, 0.0f);
        // The first WIDTH × HEIGHT / 2 pixels are rows 0 to 15, the floor; the sky keeps zero
        // normals.
        for (size_t i = 0; i < static_cast<size_t>(WIDTH * HEIGHT / 2); ++i) {
            normals[i * 3] = n.x();
            normals[i * 3 + 1] = n.y();
            normals[i * 3 + 2] = n.z();
        }
        glBindTexture(GL_TEXTURE_2D, gBuffer_[1]);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, WIDTH, HEIGHT, GL_RGB, GL_FLOAT, normals.data());
        glBindTexture(GL_TEXTURE_2D, 0);
    }

    // A 4 × 4 depth map of one value: 1.0 puts nothing in front of any receiver, 0.0 puts
    // something in front of every one.
    GLuint depthTexture(float value)
    {
        const std::vector<float> texels(16, value);
        return gl_.texture2D(GL_DEPTH_COMPONENT32F, 4, 4, GL_DEPTH_COMPONENT, GL_FLOAT, texels.data(),
            GL_LINEAR);
    }

    // The lighting quad's draws into the cleared target, with depth test GL_LESS as in the window.
    std::vector<Pixel> render(int views, const Lights& lights)
    {
        // A depth map passed in through Lights takes the place of the filled one.
        const GLuint cameraMap = lights.cameraMap != 0 ? lights.cameraMap : depthTexture(lights.cameraMapDepth);
        const GLuint map = depthTexture(lights.mapDepth);
        const float cubeTexels[4] = {lights.cubeDepth, lights.cubeDepth, lights.cubeDepth, lights.cubeDepth};
        // A 2 × 2 depth cube, every face holding cubeDepth.
        const GLuint cube = gl_.cube(GL_DEPTH_COMPONENT32F, 2, GL_DEPTH_COMPONENT, GL_FLOAT, cubeTexels);

        glBindFramebuffer(GL_FRAMEBUFFER, target_.framebuffer);
        glViewport(0, 0, WIDTH, HEIGHT);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClearDepth(1.0);
        // With the clear at 1.0 and GL_LESS, a fragment written at depth 1.0 fails the test and
        // the pixel keeps the cleared depth.
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

        // All three programs get the same inputs; each is made current first because setInputs
        // uses glUniform, which writes to the program in use.
        for (const ProgramFromFiles* program : {&program_, &depthProgram_, &skyProgram_}) {
            glUseProgram(program->id());
            setInputs(*program, views, lights, cameraMap, map, cube);
        }
        glBindVertexArray(quad_);
        // Depth, lighting and sky programs, in that order.
        drawLightingQuads({depthProgram_.id(), program_.id(), skyProgram_.id()}, views);
        glBindVertexArray(0);
        // Units are unbound from 8 down to 0, so unit 0 ends active.
        for (int unit = 8; unit >= 0; --unit) {
            glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
            glBindTexture(GL_TEXTURE_2D, 0);
            glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
        }
        glUseProgram(0);
        glDisable(GL_DEPTH_TEST);

        // Rows come back bottom-up, so index y × WIDTH + x has y = 0 at the bottom, the nearest
        // floor.
        const std::vector<float> rgba = readTexture(target_.colours[0], GL_TEXTURE_2D, GL_RGBA, WIDTH,
            HEIGHT, 4);
        std::vector<Pixel> pixels;
        for (size_t i = 0; i < rgba.size(); i += 4) {
            pixels.push_back({rgba[i], rgba[i + 1], rgba[i + 2]});
        }
        return pixels;
    }

    // Every input of the lighting quad, into the program in use.
    void setInputs(const ProgramFromFiles& program, int views, const Lights& lights, GLuint cameraMap, GLuint map,
        GLuint cube)
    {
        const Matrix lightView = Matrix::inverseRotationX(lights.dayAngle);
        const Matrix inverseView = view_.inverse();
        // The light direction is the third column of the light's view.
        glUniform3f(program.uniform("light"), lightView.at(0, 2), lightView.at(1, 2), lightView.at(2, 2));
        std::vector<float> positions;
        std::vector<float> colours;
        std::vector<float> ranges;
        for (const PointLight& point : lights.pointLights) {
            positions.insert(positions.end(), {point.viewPosition.x(), point.viewPosition.y(), point.viewPosition.z()});
            colours.insert(colours.end(), point.colour, point.colour + 3);
            ranges.push_back(100.0f);
        }
        const GLsizei count = static_cast<GLsizei>(lights.pointLights.size());
        glUniform1i(program.uniform("numPointLights"), count);
        glUniform3fv(program.uniform("pointLightPositions"), count, positions.data());
        glUniform3fv(program.uniform("pointLightColors"), count, colours.data());
        glUniform1fv(program.uniform("pointLightRanges"), count, ranges.data());
        glUniform1i(program.uniform("shadowLightIndex"), lights.shadowLight);
        // Takes view-space points to the light's clip space; both maps get the same matrix, so
        // they cover the same area.
        const Matrix viewToLight = lightProjection().multiply(lightView).multiply(inverseView);
        setMatrix(program.uniform("lightViewMatrix"), viewToLight);
        setMatrix(program.uniform("lightMapViewMatrix"), viewToLight);
        setMatrix(program.uniform("viewToModelMatrix"), inverseView);
        setMatrix(program.uniform("inverseView"), inverseView);
        setMatrix(program.uniform("inverseProjection"), projection_.inverse());
        glUniform1i(program.uniform("views"), views);
        glUniform1f(program.uniform("farPlane"), 1000.0f);

        const char* samplers[] = {"diffuseTexture", "normalTexture", "positionTexture",
            "cameraDepthTexture", "mapDepthTexture", "depthMap", "skyboxDayTexture",
            "skyboxNightTexture", "ssaoTexture"};
        // Units 5 to 7 hold cube maps (point-light depth, day sky, night sky); the other units
        // hold 2D textures.
        const GLuint textures[] = {gBuffer_[0], gBuffer_[1], gBuffer_[2], cameraMap, map, cube,
            dayBox_, nightBox_, ssao_};
        for (int unit = 0; unit < 9; ++unit) {
            glUniform1i(program.uniform(samplers[unit]), unit);
            glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
            const bool isCube = unit >= 5 && unit <= 7;
            glBindTexture(isCube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D, textures[unit]);
        }
    }

    // The lighting program and the quad's depth and sky programs.
    ::testing::AssertionResult linked() const
    {
        // Returns the log of the first program that failed to link.
        for (const ProgramFromFiles* program : {&program_, &depthProgram_, &skyProgram_}) {
            if (!program->linked()) {
                return ::testing::AssertionFailure() << program->log();
            }
        }
        return ::testing::AssertionSuccess();
    }

    static Matrix lightProjection() { return Matrix::orthographic(14.0f, 35.0f, -35.0f, 35.0f); }

    static Pixel at(const std::vector<Pixel>& picture, int x, int y) { return picture[static_cast<size_t>(y * WIDTH + x)]; }

    // Mean brightness over rows [fromRow, toRow), e.g. 0 to 16 for the floor.
    static float meanBrightness(const std::vector<Pixel>& picture, int fromRow, int toRow)
    {
        float sum = 0.0f;
        for (int y = fromRow; y < toRow; ++y) {
            for (int x = 0; x < WIDTH; ++x) {
                sum += at(picture, x, y).brightness();
            }
        }
        return sum / static_cast<float>((toRow - fromRow) * WIDTH);
    }

    GlScope gl_;
    ProgramFromFiles program_;
    ProgramFromFiles depthProgram_;
    ProgramFromFiles skyProgram_;
    Matrix projection_;
    Matrix view_;
    GLuint gBuffer_[3] = {};
    std::vector<float> positions_;
    GLuint dayBox_ = 0;
    GLuint nightBox_ = 0;
    GLuint ssao_ = 0;
    GLuint quad_ = 0;
    RenderTarget target_;
};

// A floor pixel close to the camera, inside both shadow maps and near the fire.
const int NEAR_X = WIDTH / 2;
// Row 2 counts from the bottom, so it is one of the nearest floor rows.
const int NEAR_Y = 2;

TEST_F(DeferredProgramTest, EveryDebugViewGivesADifferentPicture)
{
    ASSERT_TRUE(linked());
    std::vector<std::vector<Pixel>> pictures;
    // The eight debug views, each drawn with the default lights.
    for (int views = 0; views < 8; ++views) {
        pictures.push_back(render(views, Lights{}));
    }
    for (int a = 0; a < 8; ++a) {
        for (int b = a + 1; b < 8; ++b) {
            float difference = 0.0f;
            for (size_t i = 0; i < pictures[a].size(); ++i) {
                difference += std::fabs(pictures[a][i].r - pictures[b][i].r)
                    + std::fabs(pictures[a][i].g - pictures[b][i].g)
                    + std::fabs(pictures[a][i].b - pictures[b][i].b);
            }
            // 28 pairs; each must differ by more than 0.03 per channel on average.
            EXPECT_GT(difference / static_cast<float>(pictures[a].size() * 3), 0.03f)
                << "views " << a << " and " << b;
        }
    }
}

TEST_F(DeferredProgramTest, RestoresTheSceneDepthAndLeavesTheSkyAtTheFarPlane)
{
    ASSERT_TRUE(linked());
    const std::vector<Pixel> picture = render(0, Lights{});
    const std::vector<float> depth = readTexture(target_.depth, GL_TEXTURE_2D, GL_DEPTH_COMPONENT,
        WIDTH, HEIGHT, 1);
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            const size_t i = static_cast<size_t>(y * WIDTH + x);
            if (y < HEIGHT / 2) {
                const float z = positions_[i * 3 + 2];
                // Expected depth: the pixel's view-space z through the projection, then NDC z
                // mapped from -1..1 to 0..1.
                const Vector4 clip = projection_.transform(Vector4(0.0f, 0.0f, z, 1.0f));
                EXPECT_NEAR(depth[i], clip.z() / clip.w() * 0.5f + 0.5f, 1e-6) << x << ", " << y;
            } else {
                EXPECT_EQ(depth[i], 1.0f) << "the sky keeps the cleared depth, behind the whole scene";
                EXPECT_NEAR(at(picture, x, y).b, 230.0f / 255.0f, 2.0f / 255.0f) << "day sky box";
            }
        }
    }
}

TEST_F(DeferredProgramTest, TheNightIsDarkerThanNoonButStaysReadable)
{
    ASSERT_TRUE(linked());
    Lights night;
    night.dayAngle = MIDNIGHT;
    const float noonGround = meanBrightness(render(0, Lights{}), 0, HEIGHT / 2);
    const float nightGround = meanBrightness(render(0, night), 0, HEIGHT / 2);
    // Drawn a second time for the sky rows, using the same night lights.
    const float nightSky = meanBrightness(render(0, night), HEIGHT / 2, HEIGHT);
    // The night floor must lie between 15 and 60 percent of noon.
    EXPECT_LT(nightGround, noonGround * 0.6f);
    EXPECT_GT(nightGround, noonGround * 0.15f);
    EXPECT_NEAR(nightSky, (5.0f + 8.0f + 26.0f) / 3.0f / 255.0f, 2.0f / 255.0f) << "night sky box";
}

struct ShadowCase {
    float cameraMapDepth;
    float mapDepth;
    bool cameraMapLit;
    bool mapLit;
};

class DirectionalShadowTest : public DeferredProgramTest,
                              public ::testing::WithParamInterface<ShadowCase> {};

TEST_P(DirectionalShadowTest, EachMapShadowsTheSunWhereItHoldsSomethingNearer)
{
    ASSERT_TRUE(linked());
    const ShadowCase& c = GetParam();
    Lights lights;
    lights.cameraMapDepth = c.cameraMapDepth;
    lights.mapDepth = c.mapDepth;
    // View 5 shows the shadow factors: red from the camera map, green from the other map.
    const Pixel factors = at(render(5, lights), NEAR_X, NEAR_Y);
    EXPECT_NEAR(factors.r, c.cameraMapLit ? 1.0f : 0.0f, 1.0f / 255.0f);
    EXPECT_NEAR(factors.g, c.mapLit ? 1.0f : 0.0f, 1.0f / 255.0f);

    const float lit = at(render(0, Lights{}), NEAR_X, NEAR_Y).brightness();
    const float shaded = at(render(0, lights), NEAR_X, NEAR_Y).brightness();
    if (c.cameraMapLit && c.mapLit) {
        // With both maps lit the picture matches the default exactly.
        EXPECT_FLOAT_EQ(shaded, lit);
    } else {
        // A shadow from either map must cut the brightness by more than 30 percent.
        EXPECT_LT(shaded, lit * 0.7f);
    }
}

// The four combinations of empty (1.0) and full (0.0) maps.
INSTANTIATE_TEST_SUITE_P(Maps, DirectionalShadowTest,
    ::testing::Values(ShadowCase{1.0f, 1.0f, true, true}, ShadowCase{0.0f, 1.0f, false, true},
        ShadowCase{1.0f, 0.0f, true, false}, ShadowCase{0.0f, 0.0f, false, false}));

TEST_F(DeferredProgramTest, TheShadowLightIsShadowedByItsCubeAndOnlyIt)
{
    ASSERT_TRUE(linked());
    Lights blocked;
    blocked.cubeDepth = 0.0f;
    // The red channel of view 6 at the near pixel is compared across three setups.
    const Pixel open = at(render(6, Lights{}), NEAR_X, NEAR_Y);
    const Pixel shadowed = at(render(6, blocked), NEAR_X, NEAR_Y);
    Lights noCaster = blocked;
    noCaster.shadowLight = -1;
    const Pixel uncast = at(render(6, noCaster), NEAR_X, NEAR_Y);
    EXPECT_GT(open.r, 0.05f) << "the fire lights the floor under it";
    EXPECT_GT(open.r, open.b) << "in the fire's colour";
    EXPECT_EQ(shadowed.r, 0.0f);
    // With shadowLight at -1 the blocking cube has no effect: the result equals the open case
    // exactly.
    EXPECT_EQ(uncast.r, open.r) << "a light without the cube is not shadowed by it";
}

TEST_F(DeferredProgramTest, EveryPointLightShinesFromItsOwnPlaceInItsOwnColour)
{
    ASSERT_TRUE(linked());
    // Two lights far off, then the fire in blue: the floor by the fire takes the last light's
    // colour, and with the count cut to two it stays dark.
    const PointLight farRed = {Vector4(40.0f, -0.5f, -60.0f, 1.0f), {1.0f, 0.0f, 0.0f}};
    const PointLight farGreen = {Vector4(-40.0f, -0.5f, -60.0f, 1.0f), {0.0f, 1.0f, 0.0f}};
    const PointLight blueFire = {FIRE.viewPosition, {0.1f, 0.2f, 1.0f}};
    Lights three;
    three.shadowLight = -1;
    // The fire is the last entry; the two far lights are at 60 units, too far to lift the near
    // floor.
    three.pointLights = {farRed, farGreen, blueFire};
    Lights two = three;
    two.pointLights.pop_back();
    const Pixel lit = at(render(6, three), NEAR_X, NEAR_Y);
    const Pixel unlit = at(render(6, two), NEAR_X, NEAR_Y);
    EXPECT_GT(lit.b, 0.05f);
    EXPECT_GT(lit.b, 2.0f * lit.r);
    EXPECT_GT(lit.b, 2.0f * lit.g);
    // Cutting the count to two drops the blue fire, so the near floor stays dark.
    EXPECT_LT(unlit.brightness(), 0.01f);
}

TEST_F(DeferredProgramTest, TheSunLightsTheFacesThatItsShadowMapSees)
{
    ASSERT_TRUE(linked());
    // Mid-morning: the shadow camera's backward axis (its view's third row) points at the sun.
    Lights lights;
    lights.dayAngle = -45.0f;
    const Matrix lightView = Matrix::inverseRotationX(lights.dayAngle);
    // The view's third row, with w 0 so the view transform below rotates it without translating.
    const Vector4 towardSun(lightView.at(2, 0), lightView.at(2, 1), lightView.at(2, 2), 0.0f);
    // z is negated, so the floor faces a direction mirrored away from the sun.
    const Vector4 mirrored(towardSun.x(), towardSun.y(), -towardSun.z(), 0.0f);
    setFloorNormal(view_.transform(towardSun));
    const float facing = at(render(0, lights), NEAR_X, NEAR_Y).brightness();
    setFloorNormal(view_.transform(mirrored));
    const float away = at(render(0, lights), NEAR_X, NEAR_Y).brightness();
    // A floor that faces the sun must be at least 1.8 times as bright.
    EXPECT_GT(facing, away * 1.8f);
}

TEST_F(DeferredProgramTest, AnOccluderInTheShadowProgramsMapShadowsTheFloorRightBelowIt)
{
    ASSERT_TRUE(linked());
    ProgramFromFiles shadowProgram("staticShadowShader");
    ASSERT_TRUE(shadowProgram.linked()) << shadowProgram.log();
    // A roof over part of the floor, which lies at world height -1; the sun stands at noon.
    const float roofX[2] = {-2.0f, 3.0f};
    const float roofZ[2] = {-9.0f, -5.0f};
    // Two triangles covering the roof rectangle at height 0.
    const std::vector<float> roof = {roofX[0], 0.0f, roofZ[0], roofX[1], 0.0f, roofZ[0], roofX[1], 0.0f,
        roofZ[1], roofX[0], 0.0f, roofZ[0], roofX[1], 0.0f, roofZ[1], roofX[0], 0.0f, roofZ[1]};
    const int mapSize = 512;
    // A 512 × 512 target with only a depth attachment.
    const RenderTarget map = gl_.target(mapSize, mapSize, {}, true);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glClearDepth(1.0);
    glClear(GL_DEPTH_BUFFER_BIT);
    glUseProgram(shadowProgram.id());
    setMatrix(shadowProgram.uniform("model"), Matrix());
    // The shadow camera uses the same noon light view and lightProjection that setInputs gives the
    // lighting program.
    setMatrix(shadowProgram.uniform("view"), Matrix::inverseRotationX(NOON));
    setMatrix(shadowProgram.uniform("projection"), lightProjection());
    glBindVertexArray(gl_.vertexArray(roof, {3}));
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glBindVertexArray(0);
    glDisable(GL_DEPTH_TEST);

    Lights lights;
    // The roof's depth map takes the place of light 0's filled map.
    lights.cameraMap = map.depth;
    const std::vector<Pixel> factors = render(5, lights);
    const Matrix inverseView = view_.inverse();
    int shadowed = 0;
    int lit = 0;
    for (int y = 0; y < HEIGHT / 2; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            const size_t i = static_cast<size_t>(y * WIDTH + x);
            // The world position comes back from the view-space G-buffer through the inverse view.
            const Vector4 world = inverseView.transform(
                Vector4(positions_[i * 3], positions_[i * 3 + 1], positions_[i * 3 + 2], 1.0f));
            // Pixels within 0.1 of the roof's edges are neither under nor clear and go unchecked.
            const float margin = 0.1f;
            const bool under = world.x() > roofX[0] + margin && world.x() < roofX[1] - margin
                && world.z() > roofZ[0] + margin && world.z() < roofZ[1] - margin;
            const bool clear = world.x() < roofX[0] - margin || world.x() > roofX[1] + margin
                || world.z() < roofZ[0] - margin || world.z() > roofZ[1] + margin;
            if (under) {
                EXPECT_EQ(at(factors, x, y).r, 0.0f) << "under the roof at " << x << ", " << y;
                ++shadowed;
            } else if (clear) {
                EXPECT_EQ(at(factors, x, y).r, 1.0f) << "in the open at " << x << ", " << y;
                ++lit;
            }
        }
    }
    // At least 20 pixels of each kind, so neither check can pass by being empty.
    EXPECT_GT(shadowed, 20);
    EXPECT_GT(lit, 20);
}

} // namespace
