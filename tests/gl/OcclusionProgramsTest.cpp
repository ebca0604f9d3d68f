// The occlusion program on known view-space scenes, and the compute blur on a known step.
#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "app/Matrix.h"
#include "app/Vector4.h"
#include "tests/gl/GlScope.h"
#include "tests/gl/ProgramFromFiles.h"

namespace {

float draw(std::mt19937& engine)
{
    // Scales the engine's 32-bit output by 2^32 into the unit range.
    return static_cast<float>(engine()) / 4294967296.0f;
}

// A hemisphere kernel and rotation tile made the way the occlusion pass makes them.
struct OcclusionInputs {
    std::vector<float> kernel;
    std::vector<float> noise;

    OcclusionInputs()
    {
        // A default-seeded engine gives the same kernel and noise on every run.
        std::mt19937 engine;
        for (int j = 0; j < 64; ++j) {
            const float d1 = draw(engine);
            const float d2 = draw(engine);
            const float d3 = draw(engine);
            // z comes from d1, which is never negative, so samples lie in the +z hemisphere; x and
            // y span -1 to 1.
            Vector4 v(2.0f * d3 - 1.0f, 2.0f * d2 - 1.0f, d1, 1.0f);
            v.normalize();
            v = v.scale(draw(engine));
            // The length scale 0.1 + 0.9(j/64)^2 grows with j: for j = 0 it is 0.1, for j = 32 it
            // is 0.325, and for j = 63 it is about 0.97, so most samples stay near the centre.
            const float t = (j / 64.0f) * (j / 64.0f);
            v = v.scale(0.1f + 0.9f * t);
            kernel.insert(kernel.end(), {v.x(), v.y(), v.z()});
        }
        for (int i = 0; i < 16; ++i) {
            const float e1 = draw(engine);
            const float e2 = draw(engine);
            // Noise vectors lie in the xy plane, with z always 0.
            noise.insert(noise.end(), {2.0f * e2 - 1.0f, 2.0f * e1 - 1.0f, 0.0f});
        }
    }
};

struct Hit {
    bool found;
    float position[3];
    float normal[3];
};

// View-space G-buffer of a scene given as a ray caster over the pixel centres of a projection.
struct ViewSpaceScene {
    int width;
    int height;
    std::vector<float> positions;
    std::vector<float> normals;

    ViewSpaceScene(int w, int h, const Matrix& projection, const std::function<Hit(const float*)>& cast)
        : width(w), height(h), positions(static_cast<size_t>(w * h * 3), 0.0f),
          normals(static_cast<size_t>(w * h * 3), 0.0f)
    {
        // For a standard perspective matrix, 1 / m(0,0) and 1 / m(1,1) are the half-width and
        // half-height of the view at distance 1, so rays pass through pixel centres on the plane z
        // = -1.
        const float tanX = 1.0f / projection.at(0, 0);
        const float tanY = 1.0f / projection.at(1, 1);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // The pixel centre is mapped to -1..1; for example, x = 0 with w = 96 gives
                // -0.9896.
                const float ray[3] = {((x + 0.5f) / w * 2.0f - 1.0f) * tanX,
                    ((y + 0.5f) / h * 2.0f - 1.0f) * tanY, -1.0f};
                const Hit hit = cast(ray);
                // Pixels that miss keep a zero position and normal.
                if (!hit.found) {
                    continue;
                }
                for (int c = 0; c < 3; ++c) {
                    positions[static_cast<size_t>((y * w + x) * 3 + c)] = hit.position[c];
                    normals[static_cast<size_t>((y * w + x) * 3 + c)] = hit.normal[c];
                }
            }
        }
    }
};

// Ray from the eye against the plane n . p = d, in front of the camera only.
Hit planeHit(const float* ray, const float n[3], float d)
{
    // Any point t * ray with t = d / (ray . n) satisfies n . p = d. A ray nearly parallel to the
    // plane, or one whose hit lies at t <= 0 (behind the eye), misses.
    const float along = ray[0] * n[0] + ray[1] * n[1] + ray[2] * n[2];
    if (std::fabs(along) < 1e-6f) {
        return {false, {}, {}};
    }
    const float t = d / along;
    if (t <= 0.0f) {
        return {false, {}, {}};
    }
    return {true, {ray[0] * t, ray[1] * t, ray[2] * t}, {n[0], n[1], n[2]}};
}

const float FLOOR_NORMAL[3] = {0.0f, 1.0f, 0.0f};
const float WALL_NORMAL[3] = {0.0f, 0.0f, 1.0f};

Hit floorHit(const float* ray)
{
    // The plane y = -1 with its normal pointing up. Only rays going downward hit it, so the upper
    // half of the rows sees nothing and counts as sky.
    return planeHit(ray, FLOOR_NORMAL, -1.0f);
}

// The floor up to a wall 6 units ahead, the wall above it.
Hit floorAndWallHit(const float* ray)
{
    const Hit ground = floorHit(ray);
    // The floor is kept while its hit is nearer than z = -6; rays that meet the floor farther away
    // hit the wall at z = -6 instead.
    if (ground.found && ground.position[2] > -6.0f) {
        return ground;
    }
    return planeHit(ray, WALL_NORMAL, -6.0f);
}

std::vector<float> occlusionOf(const ViewSpaceScene& scene, const Matrix& projection)
{
    GlScope gl;
    ProgramFromFiles program("ssaoShader");
    // EXPECT rather than ASSERT, because gtest's ASSERT macros cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(program.linked()) << program.log();
    const OcclusionInputs inputs;
    const GLuint positions = gl.texture2D(GL_RGB32F, scene.width, scene.height, GL_RGB, GL_FLOAT,
        scene.positions.data(), GL_LINEAR);
    const GLuint normals = gl.texture2D(GL_RGB32F, scene.width, scene.height, GL_RGB, GL_FLOAT,
        scene.normals.data(), GL_LINEAR);
    const GLuint noise = gl.texture2D(GL_RGB16F, 4, 4, GL_RGB, GL_FLOAT, inputs.noise.data());
    // The 4 x 4 noise tile repeats across the whole image.
    glBindTexture(GL_TEXTURE_2D, noise);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // A one-channel float target cleared to 0, so pixels the program does not write read back as
    // 0.
    const RenderTarget target = gl.target(scene.width, scene.height, {GL_R32F}, false);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);

    glUseProgram(program.id());
    setMatrix(program.uniform("projection"), projection);
    glUniform3fv(program.uniform("kernel"), 64, inputs.kernel.data());
    glUniform1i(program.uniform("positionTexture"), 0);
    glUniform1i(program.uniform("normalTexture"), 1);
    glUniform1i(program.uniform("noiseTexture"), 2);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, positions);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, normals);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, noise);
    // No attributes are enabled, so the four strip vertices can differ only by their index within
    // the program.
    GLuint noAttributes = 0;
    glGenVertexArrays(1, &noAttributes);
    glBindVertexArray(noAttributes);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glBindVertexArray(0);
    glDeleteVertexArrays(1, &noAttributes);
    // Makes unit 0 active again for whatever GL work comes next.
    glActiveTexture(GL_TEXTURE0);
    return readTexture(target.colours[0], GL_TEXTURE_2D, GL_RED, scene.width, scene.height, 1);
}

const int SCENE_WIDTH = 96;
const int SCENE_HEIGHT = 64;

Matrix sceneProjection()
{
    return Matrix::perspective(45.0f, static_cast<float>(SCENE_WIDTH) / SCENE_HEIGHT, 0.1f, 1000.0f);
}

TEST(OcclusionProgramTest, AnOpenFloorAndTheSkyAreUnoccluded)
{
    const ViewSpaceScene scene(SCENE_WIDTH, SCENE_HEIGHT, sceneProjection(), floorHit);
    const std::vector<float> occlusion = occlusionOf(scene, sceneProjection());
    for (int y = 0; y < SCENE_HEIGHT; ++y) {
        for (int x = 0; x < SCENE_WIDTH; ++x) {
            // A value of 1 means unoccluded, for both the floor rows and the sky rows, whose
            // positions and normals are zero.
            ASSERT_NEAR(occlusion[static_cast<size_t>(y * SCENE_WIDTH + x)], 1.0f, 1e-3)
                << "pixel " << x << ", " << y << (y < SCENE_HEIGHT / 2 ? " (floor)" : " (sky)");
        }
    }
}

TEST(OcclusionProgramTest, TheCreaseBetweenFloorAndWallIsOccluded)
{
    const ViewSpaceScene scene(SCENE_WIDTH, SCENE_HEIGHT, sceneProjection(), floorAndWallHit);
    const std::vector<float> occlusion = occlusionOf(scene, sceneProjection());
    // The crease lies on the row where the floor meets the wall; away from it both planes are open.
    const Vector4 crease = sceneProjection().transform(Vector4(0.0f, -1.0f, -6.0f, 1.0f));
    // The crease point is taken to clip space, divided by w and mapped to a row; with a 45-degree
    // vertical field of view, y_ndc is about -0.40, giving row 19, so rows 17 to 21 are searched.
    const int creaseRow = static_cast<int>((crease.y() / crease.w() * 0.5f + 0.5f) * SCENE_HEIGHT);
    float darkest = 1.0f;
    for (int x = 0; x < SCENE_WIDTH; ++x) {
        for (int y = creaseRow - 2; y <= creaseRow + 2; ++y) {
            darkest = std::min(darkest, occlusion[static_cast<size_t>(y * SCENE_WIDTH + x)]);
        }
        // Row 2 is floor close to the camera and row 61 is high on the wall; both lie far from the
        // crease and must stay unoccluded.
        EXPECT_NEAR(occlusion[static_cast<size_t>(2 * SCENE_WIDTH + x)], 1.0f, 1e-3) << "near floor";
        EXPECT_NEAR(occlusion[static_cast<size_t>((SCENE_HEIGHT - 3) * SCENE_WIDTH + x)], 1.0f, 1e-3)
            << "high wall";
    }
    // At least one pixel near the crease must be clearly darkened.
    EXPECT_LT(darkest, 0.8f);
}

TEST(OcclusionBlurTest, SmoothsAStepAndStoresNothingOutsideTheImage)
{
    // Not multiples of 16, so the last work groups reach past the image.
    const int width = 40;
    const int height = 24;
    // The output is larger than the input, so texels past 40 x 24 change only if the shader stores
    // outside the image.
    const int outputWidth = 48;
    const int outputHeight = 32;
    const unsigned char sentinel = 77;
    std::vector<unsigned char> step(static_cast<size_t>(width * height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            step[static_cast<size_t>(y * width + x)] = x < width / 2 ? 0 : 255;
        }
    }
    const std::vector<unsigned char> untouched(static_cast<size_t>(outputWidth * outputHeight), sentinel);

    GlScope gl;
    ProgramFromFiles program("computeShader");
    ASSERT_TRUE(program.linked()) << program.log();
    const GLuint raw = gl.texture2D(GL_R8, width, height, GL_RED, GL_UNSIGNED_BYTE, step.data());
    const GLuint blurred = gl.texture2D(GL_R8, outputWidth, outputHeight, GL_RED, GL_UNSIGNED_BYTE,
        untouched.data());

    glUseProgram(program.id());
    glUniform1i(program.uniform("ssaoTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, raw);
    glUniform1i(program.uniform("blurredSSAOTexture"), 1);
    glBindImageTexture(1, blurred, 0, GL_FALSE, 0, GL_WRITE_ONLY, GL_R8);
    // Three by two groups of 16 x 16 cover 48 x 32, which is exactly the output size.
    glDispatchCompute(3, 2, 1);
    // Makes the image stores visible to the texture read-back that follows.
    glMemoryBarrier(GL_TEXTURE_UPDATE_BARRIER_BIT);
    glUseProgram(0);
    // Clears image unit 1 so the blurred texture is no longer bound for writing.
    glBindImageTexture(1, 0, 0, GL_FALSE, 0, GL_WRITE_ONLY, GL_R8);

    const std::vector<float> result = readTexture(blurred, GL_TEXTURE_2D, GL_RED, outputWidth,
        outputHeight, 1);
    // The 4 x 4 window of texel x covers x - 2 .. x + 1; the step lies between 19 and 20.
    auto expected = [&](int x) { return std::clamp(x - width / 2 + 2, 0, 4) / 4.0f; };
    for (int y = 0; y < outputHeight; ++y) {
        for (int x = 0; x < outputWidth; ++x) {
            const float value = result[static_cast<size_t>(y * outputWidth + x)];
            if (x < width && y < height) {
                ASSERT_NEAR(value, expected(x), 1.0f / 255.0f) << "texel " << x << ", " << y;
            } else {
                // Texels outside the input must still hold the sentinel 77, as an 8-bit value read
                // back as a float.
                ASSERT_NEAR(value, sentinel / 255.0f, 1e-6) << "stored outside, texel " << x << ", " << y;
            }
        }
    }
}

} // namespace
