// The geometry program's draw: which index ranges it covers and which textures it binds where.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/ViewBroadcaster.h"
#include "model/src/texture/TextureManager.h"
#include "renderer/drawables/Model.h"
#include "renderer/drawables/WaterPlane.h"
#include "renderer/programs/StaticShader.h"
#include "tests/gl/GlFixtures.h"
#include "tests/gl/GlScope.h"
#include "tests/gl/ImageFiles.h"
#include "tests/gl/PixelTriangles.h"
#include "tests/gl/ProgramFolder.h"

namespace {

const char* const VERTEX = "#version 430 core\n"
                           "layout(location = 0) in vec3 position;\n"
                           "uniform mat4 model, view, projection, normal;\n"
                           "void main() { gl_Position = projection * view * normal * model * vec4(position, 1.0); }\n";
// WHITE marks what was drawn; PROBE shows the centre texel of one sampler, at half strength for
// entries drawn as not layered.
const char* const WHITE = "#version 430 core\nout vec4 colour;\nvoid main() { colour = vec4(1.0); }\n";
const char* const PROBE = "#version 430 core\n"
                          "uniform sampler2D textureMap, tex0, tex1, tex2, tex3, alphatex0;\n"
                          "uniform int isLayeredTexture;\n"
                          "uniform int probe;\n"
                          "out vec4 colour;\n"
                          "void main() {\n"
                          "    vec2 c = vec2(0.5);\n"
                          "    vec4 s[6] = vec4[6](texture(textureMap, c), texture(tex0, c), texture(tex1, c),\n"
                          "                        texture(tex2, c), texture(tex3, c), texture(alphatex0, c));\n"
                          "    colour = s[probe] * float(isLayeredTexture + 1) * 0.5;\n"
                          "}\n";

// A program that knows the water plane: it clips its left half and shows the plane it was given.
const char* const WATER_VERTEX = "#version 430 core\n"
                                 "layout(location = 0) in vec3 position;\n"
                                 "uniform mat4 model, view, projection, normal;\n"
                                 "uniform float waterLevel;\n"
                                 "void main() {\n"
                                 "    gl_ClipDistance[0] = position.x + waterLevel * 0.0;\n"
                                 "    gl_Position = projection * view * normal * model * vec4(position, 1.0);\n"
                                 "}\n";
const char* const WATER_FRAGMENT = "#version 430 core\n"
                                   "uniform float waterLevel, waterHalfSize;\n"
                                   "out vec4 colour;\n"
                                   "void main() { colour = vec4(waterLevel, waterHalfSize / 200.0, 1.0, 1.0); }\n";

// The terrain program's stand-in: positions in clip space, and a fragment stage that counts its
// runs; its early depth test is kept on despite the counter, as the real stage has it.
const char* const INVARIANT_VERTEX = "#version 430 core\n"
                                     "layout(location = 0) in vec3 position;\n"
                                     "uniform mat4 model, view, projection;\n"
                                     "invariant gl_Position;\n"
                                     "void main() { gl_Position = projection * view * model * vec4(position, 1.0); }\n";
const char* const COUNTING_FRAGMENT = "#version 430 core\n"
                                      "layout(early_fragment_tests) in;\n"
                                      "layout(binding = 0, offset = 0) uniform atomic_uint shaded;\n"
                                      "uniform sampler2D tex0;\n"
                                      "out vec4 colour;\n"
                                      "void main() {\n"
                                      "    atomicCounterIncrement(shaded);\n"
                                      "    colour = vec4(gl_FragCoord.z, 0.0, 0.0, 1.0) + texture(tex0, vec2(0.5)) * 0.0;\n"
                                      "}\n";
const char* const DEPTH_ONLY = "#version 430 core\nvoid main() {}\n";

constexpr int COLUMNS = 16;
constexpr int ROWS = 10;

MeshData fullScreenQuad()
{
    MeshData mesh;
    for (const Vector4& p : {Vector4(-1, -1, 0, 1), Vector4(1, -1, 0, 1), Vector4(1, 1, 0, 1), Vector4(-1, 1, 0, 1)}) {
        mesh.addPosition(p);
        mesh.addNormal(Vector4(0, 0, 1, 0));
        mesh.addUV(Vector2(0, 0));
    }
    mesh.setIndices({0, 1, 2, 0, 2, 3});
    return mesh;
}

// Two screen-filling squares, the far one (clip z = depth) first, the near one (clip z = -depth) after.
MeshData farThenNearSquares(float depth)
{
    MeshData mesh;
    for (float z : {depth, -depth}) {
        for (const Vector4& p : {Vector4(-1, -1, z, 1), Vector4(1, -1, z, 1), Vector4(1, 1, z, 1), Vector4(-1, 1, z, 1)}) {
            mesh.addPosition(p);
            mesh.addNormal(Vector4(0, 0, 1, 0));
            mesh.addUV(Vector2(0, 0));
        }
    }
    mesh.setIndices({0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7});
    return mesh;
}

class StaticShaderTest : public ::testing::Test {
protected:
    // Models stay registered in the process-wide lists, so they are never destroyed.
    Model* model(const char* fragment, MeshData mesh)
    {
        folder.writeStage("geometryProbe", "vert", VERTEX);
        folder.writeStage("geometryProbe", "frag", fragment);
        shader = new StaticShader("geometryProbe");
        return new Model(&broadcaster, mesh, shader);
    }

    std::string image(const std::string& name, PixelColour colour, unsigned bpp)
    {
        saveBitmap(solidBitmap(64, bpp, colour), FIF_PNG, folder.file("assets/" + name));
        return "../assets/" + name;
    }

    // Draws the model over the bound 4 x 4 target, cleared to black first.
    static void drawCleared(Model* m)
    {
        glViewport(0, 0, 4, 4);
        glDisable(GL_DEPTH_TEST);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        m->perFrame();
    }

    // Draws the model over a 4 x 4 target with the probe showing one sampler slot.
    Rgba drawProbing(Model* m, int slot)
    {
        glUseProgram(shader->program());
        glUniform1i(glGetUniformLocation(shader->program(), "probe"), slot);
        ColourTarget target(4, 4);
        drawCleared(m);
        return readPixel(2, 2);
    }

    ProgramFolder folder;
    ViewBroadcaster broadcaster;
    StaticShader* shader = nullptr;
};

PixelColour layerColour(int setSize, int i)
{
    return {static_cast<unsigned char>(30 * i), static_cast<unsigned char>(20 * setSize), 200, 255};
}

} // namespace

TEST_F(StaticShaderTest, DrawsOpaqueEntriesAtTheirRunningOffsetsAndSkipsAlphaEntries)
{
    Model* m = model(WHITE, pixelTriangles(160, COLUMNS, ROWS));
    m->addTexture(image("opaque-a.png", {10, 20, 30, 255}, 24), 300);
    m->addTexture(image("alpha-b.png", {10, 20, 30, 128}, 32), 120);
    m->addTexture(image("opaque-c.png", {10, 20, 30, 255}, 24), 60);

    ColourTarget target(COLUMNS, ROWS);
    glViewport(0, 0, COLUMNS, ROWS);
    glDisable(GL_DEPTH_TEST);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    m->perFrame();
    for (int i = 0; i < 160; ++i) {
        const bool drawn = i < 100 || i >= 140;
        EXPECT_EQ(readPixel(i % COLUMNS, i / COLUMNS).r == 255, drawn) << "triangle " << i;
    }
    GLint binding = -1;
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &binding);
    EXPECT_EQ(binding, 0);
    glGetIntegerv(GL_CURRENT_PROGRAM, &binding);
    EXPECT_EQ(binding, 0);
}

TEST_F(StaticShaderTest, LayeredSetsBindTheirTexturesByTheSetSize)
{
    struct Case {
        int setSize;
        // The texture of the set (1-based; 0 = the neutral white one) behind tex0, tex1, tex2, tex3
        // and alphatex0.
        int expected[5];
    };
    const Case cases[] = {
        {4, {1, 2, 3, -1, 4}}, // tex3 is left alone
        {8, {1, 2, 3, 4, 8}},
        {2, {1, 2, 0, -1, 0}},
        {6, {1, 2, 3, 4, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("set of " + std::to_string(c.setSize));
        std::vector<std::string> names;
        for (int i = 1; i <= c.setSize; ++i) {
            names.push_back(image("layer" + std::to_string(c.setSize) + "-" + std::to_string(i) + ".png",
                layerColour(c.setSize, i), 24));
        }
        Model* m = model(PROBE, fullScreenQuad());
        m->addLayeredTextures(names, 6);
        for (int sampler = 0; sampler < 5; ++sampler) {
            const int texture = c.expected[sampler];
            if (texture < 0) {
                continue;
            }
            const Rgba seen = drawProbing(m, sampler + 1);
            if (texture == 0) {
                EXPECT_TRUE(seen.r == 255 && seen.g == 255 && seen.b == 255)
                    << "sampler " << sampler << " in a place the set lacks";
            } else {
                EXPECT_EQ(seen.r, layerColour(c.setSize, texture).r) << "sampler " << sampler;
                EXPECT_EQ(seen.b, 200) << "sampler " << sampler;
            }
        }
    }
}

TEST_F(StaticShaderTest, AnEntryWithoutTextureDrawsWithTheNeutralOneAndAFailedImageWithNone)
{
    Model* untextured = model(PROBE, fullScreenQuad());
    untextured->addTexture(UNTEXTURED_ENTRY, 6);
    const Rgba neutral = drawProbing(untextured, 0);
    // The probe shows entries that are not layered at half strength.
    for (const unsigned char channel : {neutral.r, neutral.g, neutral.b}) {
        EXPECT_NEAR(channel, 128, 1);
    }
    Model* failed = model(PROBE, fullScreenQuad());
    failed->addTexture("../assets/no-such-image.png", 6);
    EXPECT_EQ(drawProbing(failed, 0).r, 0);
}

// The texture cache is process-wide and keeps every key it was asked for, so the ground layers
// are written, loaded and probed in a process of their own, whatever ran before in this one.
TEST_F(StaticShaderTest, GroundLayersFollowTheEntrysOwnTextureInProgramsThatHaveThem)
{
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto groundLayersAsExpected = [this] {
        // The ground layers are fixed JPEG paths; write them where the program looks.
        const char* const names[] = {"dirt", "grass", "rocks", "snow"};
        for (int i = 0; i < 4; ++i) {
            saveBitmap(solidBitmap(64, 24, {static_cast<unsigned char>(40 + 50 * i), 0, 200, 255}), FIF_JPEG,
                folder.file("assets/textures/landscape/" + std::string(names[i]) + ".jpg"));
            TextureManager::instance()->load("../assets/textures/landscape/" + std::string(names[i]) + ".jpg");
        }
        Model* m = model(PROBE, fullScreenQuad());
        m->addTexture(image("own.png", {250, 250, 10, 255}, 24), 6);
        // textureMap and tex0 both read unit 0, which ends up holding the dirt image.
        const struct {
            int slot;
            int red;
        } probes[] = {{0, 40}, {1, 40}, {2, 90}, {4, 190}};
        bool asExpected = true;
        for (const auto& p : probes) {
            const int red = drawProbing(m, p.slot).r * 2;
            if (std::abs(red - p.red) > 6) {
                std::fprintf(stderr, "sampler %d reads red %d, not %d\n", p.slot, red, p.red);
                asExpected = false;
            }
        }
        return asExpected;
    };
    EXPECT_EXIT(std::exit(groundLayersAsExpected() ? 0 : 1), ::testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
}

// Without the ground layers in the cache, units 1-3 must not keep what they held before the draw
// (in a frame: the G-buffer's normal and position targets, which the draw writes).
TEST_F(StaticShaderTest, MissingGroundLayersLeaveNoEarlierTextureOnTheirUnits)
{
    ASSERT_EQ(TextureManager::instance()->get("../assets/textures/landscape/grass.jpg"), nullptr)
        << "this process has loaded the ground layers";
    Model* m = model(PROBE, fullScreenQuad());
    m->addTexture(image("own-without-layers.png", {250, 250, 10, 255}, 24), 6);
    GLuint earlier = 0;
    glGenTextures(1, &earlier);
    glBindTexture(GL_TEXTURE_2D, earlier);
    const unsigned char white[] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    for (int slot = 2; slot <= 4; ++slot) {
        SCOPED_TRACE(slot);
        for (int unit = 1; unit <= 3; ++unit) {
            glActiveTexture(GL_TEXTURE0 + unit);
            glBindTexture(GL_TEXTURE_2D, earlier);
        }
        EXPECT_EQ(drawProbing(m, slot).r, 0) << "a layer sampler reads the unit's earlier texture";
    }
    EXPECT_GT(drawProbing(m, 0).r, 100) << "the entry's own texture stays on unit 0";
    // The layers' sampler goes with the draw: later passes sample these units by their textures.
    for (int unit = 0; unit <= 3; ++unit) {
        glActiveTexture(GL_TEXTURE0 + unit);
        GLint sampler = -1;
        glGetIntegerv(GL_SAMPLER_BINDING, &sampler);
        EXPECT_EQ(sampler, 0) << "unit " << unit;
    }
    glActiveTexture(GL_TEXTURE0);
    glDeleteTextures(1, &earlier);
}

TEST_F(StaticShaderTest, AProgramThatKnowsTheWaterPlaneGetsItAndClipsOnlyWhileItDraws)
{
    folder.writeStage("waterProbe", "vert", WATER_VERTEX);
    folder.writeStage("waterProbe", "frag", WATER_FRAGMENT);
    shader = new StaticShader("waterProbe");
    MeshData quad = fullScreenQuad();
    Model* m = new Model(&broadcaster, quad, shader);
    m->addTexture(image("water-own.png", {250, 250, 10, 255}, 24), 6);

    ColourTarget target(4, 4);
    drawCleared(m);
    EXPECT_EQ(readPixel(0, 2).b, 0) << "the left half is clipped";
    const Rgba right = readPixel(3, 2);
    EXPECT_EQ(right.b, 255);
    EXPECT_NEAR(right.r, WATER_LEVEL * 255.0f, 1.0f);
    EXPECT_NEAR(right.g, WATER_HALF_SIZE / 200.0f * 255.0f, 1.0f);
    EXPECT_FALSE(glIsEnabled(GL_CLIP_DISTANCE0)) << "clipping ends with the draw";
}

// The terrain's hills hide one another: its draw lays down the depth first, so that the program
// shades each pixel once, for the nearest surface, however the triangles are ordered.
TEST_F(StaticShaderTest, TheTerrainShadesOnlyItsNearestSurface)
{
    constexpr int SIZE = 4;
    folder.writeStage("staticTerrainShader", "vert", INVARIANT_VERTEX);
    folder.writeStage("staticTerrainShader", "frag", COUNTING_FRAGMENT);
    folder.writeStage("depthOnly", "frag", DEPTH_ONLY);
    shader = new StaticShader("staticTerrainShader");
    MeshData squares = farThenNearSquares(0.5f);
    Model* m = new Model(&broadcaster, squares, shader);
    m->addTexture(image("terrain-own.png", {250, 250, 10, 255}, 24), 12);

    GlScope gl;
    const RenderTarget target = gl.target(SIZE, SIZE, {GL_RGBA8}, true);
    GLuint counter = 0;
    glGenBuffers(1, &counter);
    glBindBufferBase(GL_ATOMIC_COUNTER_BUFFER, 0, counter);
    const GLuint zero = 0;
    glBufferData(GL_ATOMIC_COUNTER_BUFFER, sizeof zero, &zero, GL_DYNAMIC_READ);
    glEnable(GL_DEPTH_TEST);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    m->perFrame();

    GLuint shaded = 0;
    glGetBufferSubData(GL_ATOMIC_COUNTER_BUFFER, 0, sizeof shaded, &shaded);
    EXPECT_EQ(shaded, static_cast<GLuint>(SIZE * SIZE)) << "each pixel shaded once";
    const std::vector<float> colours = readTexture(target.colours[0], GL_TEXTURE_2D, GL_RGBA, SIZE, SIZE, 4);
    EXPECT_NEAR(colours[0], 0.25f, 1e-3f) << "the near square's window depth, (-0.5 + 1) / 2";
    // The G-buffer's later draws test and write as before.
    GLint depthFunction = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunction);
    EXPECT_EQ(depthFunction, GL_LESS);
    GLboolean colourWrites[4] = {};
    glGetBooleanv(GL_COLOR_WRITEMASK, colourWrites);
    for (GLboolean write : colourWrites) {
        EXPECT_EQ(write, GL_TRUE);
    }
    glDisable(GL_DEPTH_TEST);
    glBindBufferBase(GL_ATOMIC_COUNTER_BUFFER, 0, 0);
    glDeleteBuffers(1, &counter);
}
