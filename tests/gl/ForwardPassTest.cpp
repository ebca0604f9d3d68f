// The forward pass on the real context: which texture-list entries it draws and from which
// vertex, instancing, the inputs and units of its programs, and the cut-out of the show's programs.
#include <algorithm>
#include <iterator>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/ViewBroadcaster.h"
#include "model/src/texture/TextureManager.h"
#include "renderer/drawables/Model.h"
#include "renderer/passes/ForwardPass.h"
#include "renderer/programs/ForwardShader.h"
#include "tests/gl/GlFixtures.h"
#include "tests/gl/GlReadback.h"
#include "tests/gl/ImageFiles.h"
#include "tests/gl/PassPrograms.h"
#include "tests/gl/PassScene.h"
#include "tests/gl/PixelTriangles.h"
#include "tests/gl/ProgramFolder.h"
#include "tests/gl/ProgramFromFiles.h"
#include "tests/gl/UniformValues.h"
#include "tests/support/OutputCapture.h"
#include "tools/fbxwriter/FbxWriter.h"

namespace {

constexpr int COLUMNS = 20;
constexpr int ROWS = 15;

class ForwardPassTest : public ::testing::Test {
protected:
    ForwardPassTest() : scene(passScene())
    {
        writeForwardPrograms(folder);
        pass = std::make_unique<ForwardPass>();
    }

    // Texture names are cache keys for the whole process, so each test names its own images.
    std::string image(const std::string& name, bool alpha)
    {
        const std::string file = std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" + name;
        saveBitmap(solidBitmap(64, alpha ? 32 : 24, {90, 160, 60, static_cast<unsigned char>(alpha ? 100 : 255)}),
            FIF_PNG, folder.file("assets/" + file));
        return "../assets/" + file;
    }

    // Models stay registered in the process-wide lists, so they are never destroyed.
    Model* model(int triangles)
    {
        MeshData mesh = pixelTriangles(triangles, COLUMNS, ROWS);
        return new Model(&broadcaster, mesh, nullptr);
    }

    void drawPass(const std::vector<Model*>& models, const std::vector<Light*>& lights)
    {
        // The old target unbinds itself when it goes, so it goes first.
        target.reset();
        target = std::make_unique<ColourTarget>(COLUMNS, ROWS);
        glDisable(GL_DEPTH_TEST);
        drainGlErrors();
        pass->draw(models, *scene.camera, *scene.directional, lights, *scene.point);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }

    std::vector<bool> litPixels() const
    {
        std::vector<bool> lit;
        for (int i = 0; i < COLUMNS * ROWS; ++i) {
            lit.push_back(readPixel(i % COLUMNS, i / COLUMNS).r == 255);
        }
        return lit;
    }

    PassScene& scene;
    ProgramFolder folder;
    ViewBroadcaster broadcaster;
    std::unique_ptr<ForwardPass> pass;
    std::unique_ptr<ColourTarget> target;
};

} // namespace

TEST_F(ForwardPassTest, DrawsAlphaEntriesFromTheRunningSumAndSkipsLayeredAndOpaqueOnes)
{
    Model* m = model(100);
    m->addTexture(image("leaves-a.png", true), 30);
    m->addTexture(image("bark.png", false), 60);
    m->addLayeredTextures({image("layer-0.png", false), image("layer-1.png", true), image("layer-2.png", true),
                              image("mask.png", true)},
        30);
    m->addTexture(image("leaves-b.png", true), 90);
    // An image that does not load leaves a texture without alpha.
    m->addTexture("../assets/forward-pass-image-that-does-not-exist.png", 45);
    m->addTexture(image("leaves-c.png", true), 45);
    drawPass({m}, scene.lights);

    const std::vector<bool> lit = litPixels();
    for (int i = 0; i < COLUMNS * ROWS; ++i) {
        const bool drawn = i < 10 || (i >= 40 && i < 70) || (i >= 85 && i < 100);
        EXPECT_EQ(lit[static_cast<std::size_t>(i)], drawn) << "triangle " << i;
    }
}

// Entries are ranges of the element list, as in the geometry program: an indexed model's entries
// hold more indices than it has vertices, in any order of its vertices. An entry that runs past the
// element list draws the indices it holds and nothing beyond them.
TEST_F(ForwardPassTest, IndexedModelsDrawTheirEntriesThroughTheElementList)
{
    constexpr int TRIANGLES = 10;
    struct Entry {
        bool alpha;
        int count;
    };
    const struct {
        const char* name;
        std::vector<Entry> entries;
        std::vector<int> litTriangles;
    } cases[] = {
        {"entries of the element list", {{true, 9}, {false, 30}, {true, 21}}, {3, 4, 5, 6, 7, 8, 9}},
        {"an entry past the element list", {{false, 45}, {true, 30}}, {5, 6, 7, 8, 9}},
        {"an entry wholly past it", {{false, 60}, {true, 30}}, {}},
    };
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        const auto& c = cases[k];
        SCOPED_TRACE(c.name);
        // The triangles listed backwards, then forwards again: 60 indices over 30 vertices.
        MeshData mesh = pixelTriangles(TRIANGLES, COLUMNS, ROWS);
        std::vector<int> indices;
        for (int t = TRIANGLES - 1; t >= 0; --t) {
            indices.insert(indices.end(), {3 * t, 3 * t + 1, 3 * t + 2});
        }
        for (int t = 0; t < TRIANGLES; ++t) {
            indices.insert(indices.end(), {3 * t, 3 * t + 1, 3 * t + 2});
        }
        mesh.setIndices(indices);
        Model* m = new Model(&broadcaster, mesh, nullptr);
        for (std::size_t e = 0; e < c.entries.size(); ++e) {
            m->addTexture(image("indexed-" + std::to_string(k) + "-" + std::to_string(e) + ".png", c.entries[e].alpha),
                c.entries[e].count);
        }
        drawPass({m}, scene.lights);
        const std::vector<bool> lit = litPixels();
        for (int i = 0; i < COLUMNS * ROWS; ++i) {
            const bool drawn = std::find(c.litTriangles.begin(), c.litTriangles.end(), i) != c.litTriangles.end();
            EXPECT_EQ(lit[static_cast<std::size_t>(i)], drawn) << "pixel " << i;
        }
    }
}

TEST_F(ForwardPassTest, AModelWithoutAlphaEntriesDrawsNothing)
{
    Model* m = model(20);
    m->addTexture(image("stone.png", false), 60);
    drawPass({m}, scene.lights);
    for (const bool lit : litPixels()) {
        ASSERT_FALSE(lit);
    }
}

TEST_F(ForwardPassTest, InstancedModelsDrawEveryEntryOncePerOffsetInUse)
{
    const struct {
        bool instanced;
        int offsets;
    } cases[] = {{false, 1}, {true, 110}, {true, 300}, {true, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offsets);
        Model* m = model(1);
        m->addTexture(image("leaf-" + std::to_string(c.instanced) + std::to_string(c.offsets) + ".png", true), 3);
        if (c.instanced) {
            std::vector<Vector4> offsets;
            for (int i = 0; i < c.offsets; ++i) {
                offsets.emplace_back(2.0f * (i % COLUMNS) / COLUMNS, 2.0f * (i / COLUMNS) / ROWS, 0.0f, 1.0f);
            }
            m->setInstanceOffsets(offsets);
        }
        drawPass({m}, scene.lights);
        const std::vector<bool> lit = litPixels();
        for (int i = 0; i < COLUMNS * ROWS; ++i) {
            EXPECT_EQ(lit[static_cast<std::size_t>(i)], i < c.offsets) << "pixel " << i;
        }
    }
}

// Copies whose bounding sphere lies outside the view are left out of the draws, not only clipped:
// the primitives generated count the copies in view alone, twice (the cut-out's pre-pass and lit
// draw).
TEST_F(ForwardPassTest, InstancedModelsLeaveOutTheCopiesOutsideTheView)
{
    constexpr int IN_VIEW = 40;
    Model* m = model(1);
    m->addTexture(image("leaf-outside.png", true), 3);
    std::vector<Vector4> offsets;
    for (int i = 0; i < 2 * IN_VIEW; ++i) {
        const float away = i % 2 == 0 ? 0.0f : 10.0f;
        const int pixel = i / 2;
        offsets.emplace_back(2.0f * (pixel % COLUMNS) / COLUMNS + away, 2.0f * (pixel / COLUMNS) / ROWS, 0.0f, 1.0f);
    }
    m->setInstanceOffsets(offsets);
    GLuint query = 0;
    glGenQueries(1, &query);
    glBeginQuery(GL_PRIMITIVES_GENERATED, query);
    drawPass({m}, scene.lights);
    glEndQuery(GL_PRIMITIVES_GENERATED);
    GLuint primitives = 0;
    glGetQueryObjectuiv(query, GL_QUERY_RESULT, &primitives);
    glDeleteQueries(1, &query);
    EXPECT_EQ(primitives, 2u * IN_VIEW);
    const std::vector<bool> lit = litPixels();
    for (int i = 0; i < COLUMNS * ROWS; ++i) {
        EXPECT_EQ(lit[static_cast<std::size_t>(i)], i < IN_VIEW) << "pixel " << i;
    }
}

namespace {

// The triangles of a mesh, each listed from its last corner backwards, normals negated: the other side.
MeshData reversed(const MeshData& mesh)
{
    MeshData other;
    for (std::size_t v = 0; v + 2 < mesh.positions().size(); v += 3) {
        for (const std::size_t corner : {v + 2, v + 1, v}) {
            const Vector4& n = mesh.normals()[corner];
            other.addPosition(mesh.positions()[corner]);
            other.addNormal(Vector4(-n.x(), -n.y(), -n.z(), 0));
            other.addUV(mesh.uvs()[corner]);
        }
    }
    return other;
}

} // namespace

// Back faces are culled only in entries where each has a front-facing twin, so one-sided cards
// seen from behind still draw, also beside a two-sided entry of the same model; culling is off
// again afterwards.
TEST_F(ForwardPassTest, CardsDrawFromBothSidesWhetherModelledOneOrTwoSided)
{
    const int half = COLUMNS / 2;
    const MeshData front = pixelTriangles(COLUMNS, COLUMNS, ROWS);
    const MeshData back = reversed(front);
    const auto append = [](MeshData& mesh, const MeshData& from, int triangle, int count) {
        for (std::size_t v = 3 * static_cast<std::size_t>(triangle); v < 3 * static_cast<std::size_t>(triangle + count); ++v) {
            mesh.addPosition(from.positions()[v]);
            mesh.addNormal(from.normals()[v]);
            mesh.addUV(from.uvs()[v]);
        }
    };
    struct Part {
        const MeshData* mesh;
        bool twin;
    };
    const struct {
        const char* name;
        // Each part covers half the first row, from the left.
        std::vector<Part> entries;
    } cases[] = {
        {"front", {{&front, false}, {&front, false}}},
        {"back", {{&back, false}, {&back, false}}},
        {"two-sided", {{&front, true}, {&back, true}}},
        {"back beside two-sided", {{&back, false}, {&front, true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MeshData mesh;
        std::vector<int> counts;
        for (std::size_t e = 0; e < c.entries.size(); ++e) {
            const int firstTriangle = static_cast<int>(e) * half;
            append(mesh, *c.entries[e].mesh, firstTriangle, half);
            if (c.entries[e].twin) {
                append(mesh, c.entries[e].mesh == &front ? back : front, firstTriangle, half);
            }
            counts.push_back(3 * half * (c.entries[e].twin ? 2 : 1));
        }
        std::vector<int> indices(mesh.positions().size());
        std::iota(indices.begin(), indices.end(), 0);
        mesh.setIndices(indices);
        Model* m = new Model(&broadcaster, mesh, nullptr);
        for (std::size_t e = 0; e < counts.size(); ++e) {
            m->addTexture(image(std::string("card-") + c.name + std::to_string(e) + ".png", true), counts[e]);
        }
        drawPass({m}, scene.lights);
        const std::vector<bool> lit = litPixels();
        for (int i = 0; i < COLUMNS; ++i) {
            EXPECT_TRUE(lit[static_cast<std::size_t>(i)]) << "pixel " << i;
        }
        EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    }
}

TEST_F(ForwardPassTest, UnitsHoldTheEntryTextureAndTheShadowMapsFilledEveryFrame)
{
    Model* m = model(2);
    const std::string leaves = image("leaves.png", true);
    m->addTexture(leaves, 6);
    glActiveTexture(GL_TEXTURE0);
    drawPass({m}, scene.lights);

    EXPECT_EQ(boundTexture(0, GL_TEXTURE_BINDING_2D), TextureManager::instance()->get(leaves)->id());
    EXPECT_EQ(boundTexture(1, GL_TEXTURE_BINDING_2D), scene.directional->staticTexture());
    EXPECT_NE(scene.directional->staticTexture(), scene.directional->animatedTexture());
    EXPECT_EQ(boundTexture(2, GL_TEXTURE_BINDING_2D), scene.directional->secondLightTexture());
    EXPECT_EQ(boundTexture(3, GL_TEXTURE_BINDING_CUBE_MAP), scene.point->cubeMap().texture());
    EXPECT_EQ(boundTexture(3, GL_TEXTURE_BINDING_2D), 0u);
    EXPECT_EQ(glInteger(GL_ACTIVE_TEXTURE), GL_TEXTURE3);
    EXPECT_EQ(glInteger(GL_CURRENT_PROGRAM), 0);
    EXPECT_EQ(glInteger(GL_VERTEX_ARRAY_BINDING), 0);
}

namespace {

// One triangle over the whole target with one alpha-textured material.
void writeLeafModel(const ProgramFolder& folder, const std::string& meshFile)
{
    fbxwriter::SceneDescription scene;
    fbxwriter::MeshDescription mesh;
    mesh.name = "leaf";
    mesh.controlPoints = {{-1, -1, 0}, {3, -1, 0}, {-1, 3, 0}};
    mesh.polygons = {{0, 1, 2}};
    mesh.normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    mesh.uvs = {{0, 0}, {1, 0}, {0, 1}};
    mesh.uvIndices = {0, 1, 2};
    mesh.materialIndices = {0};
    scene.meshes.push_back(mesh);
    fbxwriter::MaterialDescription material;
    material.name = "leaves";
    fbxwriter::TextureDescription texture;
    texture.name = "leaves";
    texture.fileName = "C:/export/forwardkind/leaf.png";
    material.diffuseTextures.push_back(texture);
    scene.materials.push_back(material);
    fbxwriter::NodeDescription node;
    node.name = "leaf";
    node.mesh = 0;
    node.materials = {0};
    scene.nodes.push_back(node);
    ASSERT_TRUE(fbxwriter::writeSceneFile(folder.file("assets/meshes/" + meshFile), scene, {}));
}

} // namespace

TEST_F(ForwardPassTest, AnimatedModelsDrawNothing)
{
    saveBitmap(solidBitmap(64, 32, {90, 160, 60, 100}), FIF_PNG, folder.file("assets/textures/forwardkind/leaf.png"));
    writeLeafModel(folder, "forwardkind/leaf.fbx");
    for (const int kind : {MODEL_KIND_STATIC, MODEL_KIND_ANIMATED}) {
        SCOPED_TRACE(kind);
        Model* m = nullptr;
        {
            OutputCapture quiet;
            m = new Model("forwardkind/leaf.fbx", &broadcaster, kind);
        }
        ASSERT_EQ(m->textures().size(), 1u);
        ASSERT_TRUE(m->texture(m->textures()[0].name)->hasAlpha());
        drawPass({m}, scene.lights);
        EXPECT_EQ(litPixels()[0], kind == MODEL_KIND_STATIC);
    }
}

namespace {

class ForwardShaderTest : public ::testing::Test {
protected:
    ForwardShaderTest() : scene(passScene())
    {
        writeForwardPrograms(folder);
        shader = std::make_unique<ForwardShader>("forwardShader", "");
        saveBitmap(solidBitmap(64, 32, {90, 160, 60, 100}), FIF_PNG, folder.file("assets/forward-uniforms.png"));
        MeshData mesh = pixelTriangles(1, 4, 4);
        m = new Model(&broadcaster, mesh, nullptr);
        m->addTexture("../assets/forward-uniforms.png", 3);
    }

    // The directional maps of the lights first, as in a frame.
    void draw(const std::vector<Light*>& lights)
    {
        std::vector<Light*> shadowLights = lights;
        scene.directional->render({}, shadowLights);
        ColourTarget target(4, 4);
        glDisable(GL_DEPTH_TEST);
        shader->draw(*m, *scene.camera, *scene.directional, lights, *scene.point);
    }

    GLuint program() const { return shader->program(); }

    PassScene& scene;
    ProgramFolder folder;
    ViewBroadcaster broadcaster;
    std::unique_ptr<ForwardShader> shader;
    // Stays registered in the process-wide lists, so it is never destroyed.
    Model* m = nullptr;
};

} // namespace

TEST_F(ForwardShaderTest, ModelMatricesComeFromTheModelAndLightInputsFromTheCamera)
{
    const Matrix view = Matrix::inverseTranslation(1, 2, 3).multiply(Matrix::inverseRotationY(30));
    const Matrix projection = Matrix::perspective(60, 1.5f, 0.5f, 50);
    broadcaster.broadcastView(view);
    broadcaster.broadcastProjection(projection);
    m->setModelMatrix(Matrix::translation(0.25f, -0.5f, 0).multiply(Matrix::uniformScale(0.5f)));
    draw(scene.lights);

    expectNear(uniformMatrix(program(), "model"), m->modelMatrix(), 0.0f);
    expectNear(uniformMatrix(program(), "view"), view, 0.0f);
    expectNear(uniformMatrix(program(), "projection"), projection, 0.0f);
    expectNear(uniformMatrix(program(), "normal"), view.inverse().transpose(), 1e-6f);

    // The lights and the far plane follow the camera, not the model's matrices.
    const Matrix inverseView = scene.camera->view().inverse();
    // The far-plane formula in single precision gives a little over 1000.
    EXPECT_NEAR(uniformFloat(program(), "farPlane"), 1000.0f, 1.0f);
    expectNear(uniformVector3(program(), "light"), Vector4(0, -1, 0, 1), 1e-6f);
    expectNear(uniformMatrix(program(), "viewToModelMatrix"), inverseView, 1e-6f);
    EXPECT_EQ(uniformInt(program(), "views"), 0);
    ASSERT_EQ(uniformInt(program(), "numPointLights"), 4);
    for (int i = 0; i < 4; ++i) {
        Light* light = scene.lights[static_cast<std::size_t>(i) + 2];
        const std::string index = "[" + std::to_string(i) + "]";
        expectNear(uniformVector3(program(), "pointLightPositions" + index),
            scene.camera->view().transform(light->position()), 1e-5f);
        expectNear(uniformVector3(program(), "pointLightColors" + index), light->colour(), 0.0f);
        EXPECT_NEAR(uniformFloat(program(), "pointLightRanges" + index), 100.0f, 1e-3f);
    }
    const Vector4 world(-2.0f, 1.0f, 4.0f, 1.0f);
    const Vector4 viewSpace = scene.camera->view().transform(world);
    const struct {
        const char* uniform;
        Light* light;
    } cases[] = {{"lightViewMatrix", scene.lights[0]}, {"lightMapViewMatrix", scene.lights[1]}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uniform);
        const TransformBlock shadow = c.light->shadowTransform();
        const Vector4 expected = shadow.projection().multiply(shadow.view()).transform(world);
        expectNear(uniformMatrix(program(), c.uniform).transform(viewSpace), expected, 1e-4f);
    }

    const struct {
        const char* sampler;
        int unit;
    } units[] = {{"textureMap", 0}, {"cameraDepthTexture", 1}, {"mapDepthTexture", 2}, {"depthMap", 3}};
    for (const auto& u : units) {
        EXPECT_EQ(uniformInt(program(), u.sampler), u.unit) << u.sampler;
    }
}

TEST_F(ForwardShaderTest, WithoutPointLightsTheCountIsZero)
{
    draw(scene.directionalLights);
    EXPECT_EQ(uniformInt(program(), "numPointLights"), 0);
}

namespace {

// A square over the whole target at one clip-space depth.
void addSquare(MeshData& mesh, float z)
{
    const Vector4 corners[] = {{-1, -1, z, 1}, {1, -1, z, 1}, {1, 1, z, 1}, {-1, -1, z, 1}, {1, 1, z, 1}, {-1, 1, z, 1}};
    for (const Vector4& corner : corners) {
        mesh.addPosition(corner);
        mesh.addNormal(Vector4(0, 0, 1, 0));
        mesh.addUV(Vector2(0.5f, 0.5f));
    }
}

// A colour target with a depth buffer cleared to 1, the window's depth test on.
class DepthTarget {
public:
    DepthTarget(int width, int height) : colour_(width, height)
    {
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
        EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    ~DepthTarget() { glDeleteRenderbuffers(1, &depth_); }
    DepthTarget(const DepthTarget&) = delete;
    DepthTarget& operator=(const DepthTarget&) = delete;

private:
    ColourTarget colour_;
    GLuint depth_ = 0;
};

} // namespace

// The show's programs: the depth pre-pass cuts the shapes out, so a card's clear texels in front
// do not hide what lies behind them, while its opaque texels do; the lit draw then colours only
// what is in front. Cards without clear texels skip the pre-pass and are lit straight with the
// depth test, in front of or behind cut-out ones. A clear card coplanar with another meets that
// card's depth and must still not paint, whichever is listed first. The pass leaves the window's
// depth state and unit 0's sampling as it found them.
TEST(ForwardPrePassTest, ClearTexelsInFrontLeaveTheCardBehindVisible)
{
    PassScene& scene = passScene();
    ProgramFolder folder;
    ViewBroadcaster broadcaster;
    std::unique_ptr<ForwardPass> pass;
    {
        const SourceTreeShaders sources;
        pass = std::make_unique<ForwardPass>();
    }
    // alpha: all but the corner texel, which is clear where cornerClear is set; the cards show their
    // centre. 200 rather than 255: an image saved wholly opaque comes back without alpha.
    struct Card {
        int alpha;
        bool cornerClear;
    };
    // The front card is listed first; a coplanar back card lies at the front card's depth.
    const struct {
        Card front;
        Card back;
        bool coplanar;
    } cases[] = {
        {{0, false}, {200, false}, false},
        {{200, false}, {200, false}, false},
        {{200, false}, {200, true}, false},
        {{200, true}, {200, false}, false},
        {{200, true}, {200, true}, false},
        {{0, false}, {200, true}, false},
        {{200, false}, {0, false}, true},
        {{200, true}, {0, false}, true},
        {{0, false}, {200, false}, true},
    };
    int image = 0;
    const auto cardImage = [&folder, &image](const Card& card, PixelColour colour) {
        const std::string name = "prepass-" + std::to_string(image++) + ".png";
        colour.a = static_cast<unsigned char>(card.alpha);
        saveBitmap(solidBitmap(64, 32, colour, card.cornerClear ? 0 : -1), FIF_PNG, folder.file("assets/" + name));
        return "../assets/" + name;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "front " << c.front.alpha << (c.front.cornerClear ? " cut" : "")
                                          << ", back " << c.back.alpha << (c.back.cornerClear ? " cut" : "")
                                          << (c.coplanar ? ", coplanar" : ""));
        const bool frontShows = c.front.alpha == 200;
        MeshData mesh;
        addSquare(mesh, -0.5f);
        addSquare(mesh, c.coplanar ? -0.5f : 0.5f);
        std::vector<int> indices(mesh.positions().size());
        std::iota(indices.begin(), indices.end(), 0);
        mesh.setIndices(indices);
        // Stays registered in the process-wide lists, so it is never destroyed.
        auto* m = new Model(&broadcaster, mesh, nullptr);
        m->addTexture(cardImage(c.front, {255, 0, 0, 0}), 6);
        m->addTexture(cardImage(c.back, {0, 0, 255, 0}), 6);

        DepthTarget target(4, 4);
        pass->draw({m}, *scene.camera, *scene.directional, scene.lights, *scene.point);
        const Rgba pixel = readPixel(1, 1);
        EXPECT_EQ(pixel.r > 0, frontShows);
        EXPECT_EQ(pixel.b > 0, !frontShows);

        EXPECT_EQ(glInteger(GL_DEPTH_FUNC), GL_LESS);
        GLboolean depthWrites = GL_FALSE;
        glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
        EXPECT_EQ(depthWrites, GL_TRUE);
        GLboolean colourWrites[4] = {};
        glGetBooleanv(GL_COLOR_WRITEMASK, colourWrites);
        for (const GLboolean channel : colourWrites) {
            EXPECT_EQ(channel, GL_TRUE);
        }
        // The cut-out's own sampler stays with the pre-pass: later passes sample unit 0 as its texture says.
        glActiveTexture(GL_TEXTURE0);
        EXPECT_EQ(glInteger(GL_SAMPLER_BINDING), 0);
    }
    glDisable(GL_DEPTH_TEST);
}
