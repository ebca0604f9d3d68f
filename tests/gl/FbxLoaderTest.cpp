// The Model file constructor and the FBX loader on small files: walk order, the vertex layout of
// both kinds, material runs, texture entries, normals and node transforms.
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "tests/gl/AssimpCorners.h"
#include "tests/gl/FlatNormals.h"
#include "tests/gl/LoaderFixtures.h"
#include "tests/gl/ModelFileFolder.h"
#include "tests/unit/FbxImport.h"

namespace {

using fbxwriter::MeshDescription;
using fbxwriter::SceneDescription;

// A triangle whose control points all lie at x.
std::string asciiTriangle(int id, const std::string& name, int x)
{
    // Every control point shares x, so a single coordinate tells which mesh a loaded position came
    // from.
    const std::string v = std::to_string(x);
    // The control points are (x, 0, 0), (x, 1, 0) and (x, 0, 1), and -3 closes the triangle at
    // point 2. The id is what the Connections section refers to.
    return "\tGeometry: " + std::to_string(id) + ", \"Geometry::" + name + "\", \"Mesh\" {\n" +
           "\t\tVertices: *9 {\n\t\t\ta: " + v + ",0,0," + v + ",1,0," + v + ",0,1\n\t\t}\n" +
           "\t\tPolygonVertexIndex: *3 {\n\t\t\ta: 0,1,-3\n\t\t}\n\t}\n";
}

std::string asciiNode(int id, const std::string& name)
{
    // A mesh node with no properties. The caller's connections link its id to a parent and to its
    // geometry.
    return "\tModel: " + std::to_string(id) + ", \"Model::" + name + "\", \"Mesh\" {\n\t}\n";
}

// Keeps only x, which by asciiTriangle's layout names the mesh each position belongs to.
std::vector<float> xs(const std::vector<Vector4>& points)
{
    std::vector<float> out;
    for (const Vector4& p : points) {
        out.push_back(p.x());
    }
    return out;
}

// Per-corner normals (k / 4, 1, 0) and UVs (k / 8, 1 - k / 16) over all corners of the mesh.
void addCornerAttributes(MeshDescription& mesh)
{
    // The counter runs across polygons, so every corner of the mesh gets distinct values; corner 2
    // gets normal (0.5, 1, 0) and UV (0.25, 0.875). The UV index of corner k is k.
    int corner = 0;
    for (const std::vector<int>& polygon : mesh.polygons) {
        for (std::size_t c = 0; c < polygon.size(); ++c, ++corner) {
            mesh.normals.push_back({corner / 4.0, 1.0, 0.0});
            mesh.uvs.push_back({corner / 8.0, 1.0 - corner / 16.0});
            mesh.uvIndices.push_back(corner);
        }
    }
}

class FbxLoaderTest : public ::testing::Test {
protected:
    // A folder shared by the single-model tests. Looped tests make their own per case.
    ModelFileFolder folder;
};

} // namespace

TEST_F(FbxLoaderTest, MeshesAreReadDepthFirstInChildOrderAndTheRootsOwnMeshNever)
{
    // A (child 0 of the root) with child D, B (child 1) with child C, and a mesh on the root itself
    // at x = 4; D lies at x = 5, so that a breadth-first walk would read it after B.
    const std::string text = "FBXHeaderExtension:  {\n\tFBXVersion: 7400\n}\nObjects:  {\n" +
                             asciiTriangle(11, "A", 1) + asciiTriangle(12, "B", 2) + asciiTriangle(13, "C", 3) +
                             asciiTriangle(14, "Root", 4) + asciiTriangle(15, "D", 5) + asciiNode(1, "A") +
                             asciiNode(2, "B") + asciiNode(3, "C") + asciiNode(4, "D") +
                             "}\nConnections:  {\n\tC: \"OO\",1,0\n\tC: \"OO\",2,0\n\tC: \"OO\",3,2\n\tC: \"OO\",4,1\n"
                             "\tC: \"OO\",11,1\n\tC: \"OO\",12,2\n\tC: \"OO\",13,3\n\tC: \"OO\",14,0\n"
                             "\tC: \"OO\",15,4\n}\n";
    folder.writeMesh("walk/walk.fbx", text);
    folder.writeMesh("walk/collider.fbx", text);
    // Model and collider get the same text, so their walk orders can be compared.
    const LoadedModel loaded = folder.load("walk/walk.fbx");
    EXPECT_EQ(loaded.output, "");
    // Depth-first in child order: A (x = 1), then its child D (5), then B (2) and its child C (3).
    // The root's own mesh at x = 4 is absent.
    EXPECT_EQ(xs(loaded.model->meshData().positions()), (std::vector<float>{1, 1, 1, 5, 5, 5, 2, 2, 2, 3, 3, 3}));
    std::vector<float> colliderXs;
    for (const ColliderTriangle& t : loaded.model->collider().triangles()) {
        colliderXs.push_back(t.a.x());
    }
    // The collider holds one triangle per mesh, in the same order, identified here by its first
    // corner's x.
    EXPECT_EQ(colliderXs, (std::vector<float>{1, 5, 2, 3}));
}

TEST_F(FbxLoaderTest, KindZeroLaysEveryCornerOutInOrderOverAllMeshesWithIndicesCountingThem)
{
    SceneDescription scene;
    // Two and three separate triangles, six and nine corners. The nine-corner mesh is moved to z =
    // 5 so its corners differ from the first mesh's.
    MeshDescription six = separateTriangles("Six", 2);
    MeshDescription nine = separateTriangles("Nine", 3);
    for (fbx::Double3& p : nine.controlPoints) {
        p[2] = 5.0;
    }
    addCornerAttributes(six);
    addCornerAttributes(nine);
    addMeshNode(scene, six);
    addMeshNode(scene, nine);
    folder.writeModel("two/two.fbx", scene);
    const LoadedModel loaded = folder.load("two/two.fbx");
    EXPECT_EQ(loaded.output, "");
    const MeshData& data = loaded.model->meshData();

    std::vector<Float4> positions;
    std::vector<Float4> normals;
    std::vector<Float2> uvs;
    std::vector<Float4> debugLines;
    // The expectation pairs control point k with normal k and UV k. That matches corner order only
    // because every corner of these meshes has its own control point.
    for (const MeshDescription* mesh : {&six, &nine}) {
        for (std::size_t k = 0; k < mesh->controlPoints.size(); ++k) {
            const fbx::Double3& p = mesh->controlPoints[k];
            const fbx::Double3& n = mesh->normals[k];
            const Float4 position{float(p[0]), float(p[1]), float(p[2]), 1.0f};
            positions.push_back(position);
            normals.push_back({float(n[0]), float(n[1]), float(n[2]), 1.0f});
            uvs.push_back({float(mesh->uvs[k][0]), float(mesh->uvs[k][1])});
            debugLines.push_back(position);
            // Each corner adds a debug line from its position to its position plus its normal.
            debugLines.push_back({position[0] + float(n[0]), position[1] + float(n[1]), position[2] + float(n[2]), 1.0f});
        }
    }
    EXPECT_EQ(float4s(data.positions()), positions);
    EXPECT_EQ(float4s(data.normals()), normals);
    EXPECT_EQ(float2s(data.uvs()), uvs);
    EXPECT_EQ(float4s(data.debugLines()), debugLines);
    // Fifteen corners, six then nine, indexed 0 to 14 in order with no sharing.
    std::vector<int> sequence(15);
    for (int i = 0; i < 15; ++i) {
        sequence[static_cast<std::size_t>(i)] = i;
    }
    EXPECT_EQ(data.indices(), sequence);
}

TEST_F(FbxLoaderTest, KindOneKeepsControlPointsUntransformedAndOffsetsEachMeshsIndices)
{
    SceneDescription scene;
    // The second triangle winds 0, 2, 1, so its corner order differs from its control point order.
    MeshDescription first = meshOf("First", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
    MeshDescription second = meshOf("Second", {{0, 0, 2}, {1, 0, 2}, {0, 1, 2}}, {{0, 2, 1}});
    addCornerAttributes(first);
    addCornerAttributes(second);
    addMeshNode(scene, first);
    const int moved = addMeshNode(scene, second);
    // The translation (10, 20, 30) must not reach the positions, because this kind keeps control
    // points as written.
    scene.nodes[static_cast<std::size_t>(moved)].transform.translation = {10, 20, 30};
    // No collider file: a model of this kind reads none.
    folder.writeMesh("animated/animated.fbx", scene);
    // MODEL_KIND_ANIMATED selects the kind whose corners share control points through the index
    // list.
    const LoadedModel loaded = folder.load("animated/animated.fbx", MODEL_KIND_ANIMATED);
    EXPECT_EQ(loaded.output, "");
    const MeshData& data = loaded.model->meshData();
    // The second mesh's indices are offset by its predecessor's three points: 0, 2, 1 become 3, 5,
    // 4.
    EXPECT_EQ(data.indices(), (std::vector<int>{0, 1, 2, 3, 5, 4}));
    EXPECT_EQ(float4s(data.positions()),
              (std::vector<Float4>{{0, 0, 0, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 2, 1}, {1, 0, 2, 1}, {0, 1, 2, 1}}));
    // The second mesh's corners run over control points 0, 2, 1.
    EXPECT_EQ(float4s(data.normals()), (std::vector<Float4>{{0, 1, 0, 1},
                                                            {0.25f, 1, 0, 1},
                                                            {0.5f, 1, 0, 1},
                                                            {0, 1, 0, 1},
                                                            {0.5f, 1, 0, 1},
                                                            {0.25f, 1, 0, 1}}));
    // Unlike normals, UVs stay in the second mesh's list order. Control point 1 keeps (0.125,
    // 0.9375) although that mesh's corner 2, whose UV is (0.25, 0.875), uses it.
    EXPECT_EQ(float2s(data.uvs()),
              (std::vector<Float2>{{0, 1}, {0.125f, 0.9375f}, {0.25f, 0.875f}, {0, 1}, {0.125f, 0.9375f}, {0.25f, 0.875f}}));
    ASSERT_EQ(data.debugLines().size(), 12u);
    // Two debug points per control point give 12. Entry 9 is the tip for point 4: the second
    // mesh's point (1, 0, 2) plus its normal (0.5, 1, 0) gives (1.5, 1, 2).
    EXPECT_EQ(float4(data.debugLines()[9]), (Float4{1.5f, 1, 2, 1}));
    EXPECT_EQ(loaded.model->colliderMode(), 1);
    // No collider file was written and this kind reads none, so the collider is empty.
    EXPECT_TRUE(loaded.model->collider().triangles().empty());
}

TEST_F(FbxLoaderTest, NormalsByPolygonVertexCoverControlPointsUpToTheLargestUsed)
{
    // Corners use control points 0, 1 and 3 of five.
    MeshDescription mesh = meshOf("Gap", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{0, 1, 3}});
    // Three normals, one per corner, land on control points 0, 1 and 3 in turn.
    mesh.normals = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    SceneDescription scene;
    addMeshNode(scene, mesh);
    folder.writeMesh("gap/gap.fbx", scene);
    // The animated kind gives one normal per control point, five here.
    const LoadedModel loaded = folder.load("gap/gap.fbx", MODEL_KIND_ANIMATED);
    // Control point 2 gets zero; control point 4, past the list, the loader's stand-in normal.
    EXPECT_EQ(float4s(loaded.model->meshData().normals()),
              (std::vector<Float4>{{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 0, 1}, {0, 0, 1, 1}, {0, 1, 0, 1}}));
}

TEST_F(FbxLoaderTest, MaterialIndicesGroupTheCornersInTheOrderOfTheNodesMaterials)
{
    const struct {
        std::vector<int> polygonMaterials;
        std::vector<Entry> entries;
    } cases[] = {
        // A material that comes back joins its group: two groups for the first two materials.
        {{0, 0, 1, 1, 1, 0}, {{texturePath("x.png"), 9}, {texturePath("y.png"), 9}}},
        // Groups follow the material indices, whatever order the polygons come in.
        {{2, 1, 0, 1, 2, 0}, {{texturePath("x.png"), 6}, {texturePath("y.png"), 6}, {texturePath("z.png"), 6}}},
        // Two slots used of three: the third gets no entry.
        {{0, 0, 1, 1, 1, 1}, {{texturePath("x.png"), 6}, {texturePath("y.png"), 12}}},
        // The index picks the material: an unused middle slot gives no entry and takes no corner.
        {{0, 2, 0, 2, 2, 0}, {{texturePath("x.png"), 9}, {texturePath("z.png"), 9}}},
        {{1, 1, 1, 1, 1, 1}, {{texturePath("y.png"), 18}}},
        // A slot past the node's materials has none: an entry without texture of its own.
        {{3, 0, 3, 0, 0, 0}, {{texturePath("x.png"), 12}, {UNTEXTURED_ENTRY, 6}}},
    };
    for (const auto& c : cases) {
        // A fresh folder per case, because every case writes the same path.
        ModelFileFolder run;
        // Six separate triangles make 18 corners, and each entry of polygonMaterials is one
        // triangle's slot, worth three corners. In the last case slot 0 holds four triangles (12
        // corners) and slot 3, past the three materials, holds two (6).
        MeshDescription mesh = separateTriangles("Runs", 6);
        mesh.materialIndices = c.polygonMaterials;
        SceneDescription scene;
        addMeshNode(scene, mesh, -1,
                    {materialWith({fileTexture("x.png")}), materialWith({fileTexture("y.png")}),
                     materialWith({fileTexture("z.png")})});
        run.writeModel("runs/runs.fbx", scene);
        EXPECT_EQ(entries(*run.load("runs/runs.fbx").model), c.entries);
    }
}

TEST_F(FbxLoaderTest, TextureEntriesNameTheFileWithItsLastFolder)
{
    // The entry keeps the file and the folder just before it, with whichever separator stands
    // between them. A bare name stays whole, and so does a name with only a leading slash.
    const struct {
        const char* fileName;
        const char* entry;
    } cases[] = {
        {"C:\\art\\tree\\bark.png", "tree\\bark.png"},
        {"bark.png", "bark.png"},
        {"textures/tree/leaves.png", "tree/leaves.png"},
        {"C:/art\\tree/bark.png", "tree/bark.png"},
        {"tree/bark.png", "tree/bark.png"},
        {"/bark.png", "/bark.png"},
    };
    // One triangle and one material per case, each triangle in its own slot, so each entry is
    // three corners, in case order.
    const int count = static_cast<int>(std::size(cases));
    MeshDescription mesh = separateTriangles("Named", count);
    std::vector<fbxwriter::MaterialDescription> materials;
    std::vector<Entry> expected;
    for (int i = 0; i < count; ++i) {
        mesh.materialIndices.push_back(i);
        materials.push_back(materialWith({fileTexture(cases[i].fileName)}));
        expected.emplace_back(texturePath(cases[i].entry), 3);
    }
    SceneDescription scene;
    addMeshNode(scene, mesh, -1, materials);
    folder.writeModel("named/named.fbx", scene);
    EXPECT_EQ(entries(*folder.load("named/named.fbx").model), expected);
}

TEST_F(FbxLoaderTest, LayeredTexturesNeedFileTexturesOnlyAndASlotWithoutOneHasNoTexture)
{
    MeshDescription mesh = separateTriangles("Layers", 6);
    // Slot 0 holds one triangle, slot 1 two and slot 2 three, so the entries count 3, 6 and 9
    // corners.
    mesh.materialIndices = {0, 1, 1, 2, 2, 2};
    SceneDescription scene;
    // Slot 0 nests a layered texture inside another, slot 1 layers two file textures, slot 2
    // layers nothing, and slot 3 is a plain file texture that no polygon uses.
    addMeshNode(scene, mesh, -1,
                {materialWith({layeredTexture({fileTexture("a.png"), layeredTexture({fileTexture("b.png")})})}),
                 materialWith({layeredTexture({fileTexture("d.png"), fileTexture("e.png")})}),
                 materialWith({layeredTexture({})}), materialWith({fileTexture("c.png")})});
    folder.writeModel("layers/layers.fbx", scene);
    const LoadedModel loaded = folder.load("layers/layers.fbx");
    // The failed first slot draws without texture; the fourth slot is unused.
    EXPECT_EQ(entries(*loaded.model), (std::vector<Entry>{{UNTEXTURED_ENTRY, 3},
                                                          {"Layered" + texturePath("d.png") + texturePath("e.png"), 6},
                                                          {"Layered", 9}}));
    // The entry's name is "Layered" followed by each layer's full path, and the model keeps the
    // layered set under that name.
    EXPECT_NE(loaded.model->layeredTextures("Layered" + texturePath("d.png") + texturePath("e.png")), nullptr);
}

TEST_F(FbxLoaderTest, EverySlotAndEveryMeshWithoutMaterialsCoverTheirOwnCorners)
{
    const fbxwriter::MaterialDescription plain = materialWith({});
    const fbxwriter::MaterialDescription a = materialWith({fileTexture("a.png")});
    const struct {
        const char* name;
        // Per mesh of three triangles: its triangles' material slots (none: no material element)
        // and its node's materials.
        std::vector<std::pair<std::vector<int>, std::vector<fbxwriter::MaterialDescription>>> meshes;
        std::vector<Entry> entries;
    } cases[] = {
        {"untextured first", {{{0, 0, 1}, {plain, a}}}, {{UNTEXTURED_ENTRY, 6}, {texturePath("a.png"), 3}}},
        {"untextured last", {{{0, 1, 1}, {a, plain}}}, {{texturePath("a.png"), 3}, {UNTEXTURED_ENTRY, 6}}},
        // An untextured arm before a hand and a floor: each mesh's entries start at its corners.
        {"a mesh of its own",
         {{{0, 0, 0}, {plain}},
          {{0, 0, 0}, {materialWith({fileTexture("hand.png")})}},
          {{0, 1, 1}, {materialWith({fileTexture("floor.png")}), plain}}},
         {{UNTEXTURED_ENTRY, 9}, {texturePath("hand.png"), 9}, {texturePath("floor.png"), 3}, {UNTEXTURED_ENTRY, 6}}},
        {"no material", {{{0, 0, 0}, {}}, {{0, 0, 0}, {a}}}, {{UNTEXTURED_ENTRY, 9}, {texturePath("a.png"), 9}}},
        // Without a material element every polygon is in slot 0.
        {"no material element", {{{}, {}}, {{}, {a}}}, {{UNTEXTURED_ENTRY, 9}, {texturePath("a.png"), 9}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SceneDescription scene;
        for (std::size_t m = 0; m < c.meshes.size(); ++m) {
            // Each mesh is three separate triangles, nine corners. Its slot list and its node's
            // materials come from the case.
            MeshDescription mesh = separateTriangles("Part" + std::to_string(m), 3);
            mesh.materialIndices = c.meshes[m].first;
            addMeshNode(scene, mesh, -1, c.meshes[m].second);
        }
        ModelFileFolder run;
        run.writeModel("plain/plain.fbx", scene);
        const LoadedModel loaded = run.load("plain/plain.fbx");
        // In "a mesh of its own", the arm's nine corners form one untextured entry and the hand's
        // nine another entry. The floor's slots {0, 1, 1} give floor.png 3, then untextured 6.
        // Untextured entries of different meshes stay apart.
        EXPECT_EQ(entries(*loaded.model), c.entries);
        // The listed corners add up to all positions, so no corner is left out of an entry or
        // counted twice.
        EXPECT_EQ(loaded.model->textureListVertexCount(), static_cast<int>(loaded.model->meshData().positions().size()));
    }
}

TEST_F(FbxLoaderTest, ANodeTransformMovesPositionsAndLeavesNormalsOfAnUnrotatedNode)
{
    MeshDescription mesh = meshOf("Moved", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{0, 1, 2}});
    mesh.normals = {{0, 0.5, 0.5}, {0, 0.5, 0.5}, {0, 0.5, 0.5}};
    SceneDescription scene;
    const int node = addMeshNode(scene, mesh);
    scene.nodes[static_cast<std::size_t>(node)].transform.translation = {1, 2, 3};
    scene.nodes[static_cast<std::size_t>(node)].transform.scaling = {2, 2, 2};
    folder.writeModel("moved/moved.fbx", scene);
    const MeshData& data = folder.load("moved/moved.fbx").model->meshData();
    ASSERT_EQ(data.positions().size(), 3u);
    // Scaled by 2, then translated by (1, 2, 3): point (1, 0, 0) lands at (3, 2, 3).
    EXPECT_EQ(float4(data.positions()[0]), (Float4{3, 2, 3, 1}));
    // The normal keeps its value under the uniform scaling of an unrotated node.
    EXPECT_EQ(float4(data.normals()[0]), (Float4{0, 0.5f, 0.5f, 1}));
    // The debug line's tip is the placed position plus the unchanged normal: (3, 2, 3) + (0, 0.5,
    // 0.5).
    EXPECT_EQ(float4(data.debugLines()[1]), (Float4{3, 2.5f, 3.5f, 1}));
}

TEST_F(FbxLoaderTest, RotatedNodesPlacePointsWhereTheReadersGlobalTransformDoes)
{
    const std::vector<fbx::Double3> points{{1, 0, 0}, {0, 1, 0}, {0.5, -2, 1.5}};
    MeshDescription mesh = meshOf("Turned", points, {{0, 1, 2}});
    mesh.normals = {{1, 0, 0}, {0, 1, 0}, {0, 0.6, 0.8}};
    SceneDescription scene;
    fbxwriter::NodeDescription parent;
    parent.name = "Parent";
    parent.transform.translation = {5, 0, 0};
    parent.transform.rotation = {0, 90, 0};
    parent.transform.preRotation = {10, 0, 0};
    // A pre-rotation and different rotation orders on parent and child make the result depend on
    // how the steps are composed, so the reference reader's global transform is the measure.
    parent.transform.rotationOrder = 2;
    scene.nodes.push_back(parent);
    const int child = addMeshNode(scene, mesh, 0);
    fbxwriter::TransformDescription& t = scene.nodes[static_cast<std::size_t>(child)].transform;
    t.translation = {1, 2, 3};
    t.rotation = {30, 45, 60};
    t.scaling = {2, 2, 2};
    t.rotationOrder = 4;
    const std::string bytes = fbxwriter::writeScene(scene, {});
    // The same bytes serve as collider, so the collider's corners can be checked against the same
    // transform.
    folder.writeMesh("turned/turned.fbx", bytes);
    folder.writeMesh("turned/collider.fbx", bytes);
    const LoadedModel loaded = folder.load("turned/turned.fbx");

    const FbxImport reference = FbxImport::bytes(bytes);
    ASSERT_TRUE(reference.ok()) << reference.status();
    // The reference reader parses the same bytes, and its global transform for the mesh node
    // includes the parent's.
    const fbx::AffineMatrix global = reference.node("Turned")->evaluateGlobalTransform();
    const MeshData& data = loaded.model->meshData();
    ASSERT_EQ(data.positions().size(), 3u);
    const std::vector<ColliderTriangle>& triangles = loaded.model->collider().triangles();
    ASSERT_EQ(triangles.size(), 1u);
    // The collider's single triangle gives the same three corners, in order, for the same
    // comparison.
    const Vector4 colliderCorners[] = {triangles[0].a, triangles[0].b, triangles[0].c};
    const auto expectNear = [](const Vector4& actual, const fbx::Double4& expected, double tolerance, const char* what) {
        EXPECT_NEAR(actual.x(), expected[0], tolerance) << what;
        EXPECT_NEAR(actual.y(), expected[1], tolerance) << what;
        EXPECT_NEAR(actual.z(), expected[2], tolerance) << what;
    };
    for (std::size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE("corner " + std::to_string(k));
        // Points are transformed with w = 1, so the translation applies.
        const fbx::Double4 p = global.transformPoint({points[k][0], points[k][1], points[k][2], 1});
        // The global transform scales by 2; the loader turns normals without scaling them.
        const fbx::Double3& n = mesh.normals[k];
        // Halving the normal cancels the child's uniform scale of 2, and w = 0 drops the
        // translation, leaving only the rotations.
        const fbx::Double4 turned = global.transformPoint({n[0] / 2, n[1] / 2, n[2] / 2, 0});
        // Positions are compared within 1e-4 and normals within 1e-5, in the model and in the
        // collider.
        expectNear(data.positions()[k], p, 1e-4, "position");
        expectNear(colliderCorners[k], p, 1e-4, "collider corner");
        expectNear(data.normals()[k], turned, 1e-5, "normal");
    }
}

TEST_F(FbxLoaderTest, GeometricTransformsPlaceTheNodesOwnMeshButNotItsChildren)
{
    const struct {
        const char* name;
        fbx::Double3 translation;
        fbx::Double3 rotation;
        fbx::Double3 scaling;
    } cases[] = {
        {"translation", {10, 0, 0}, {0, 0, 0}, {1, 1, 1}},
        {"rotation", {0, 0, 0}, {30, 0, 90}, {1, 1, 1}},
        {"non-uniform scaling", {0, 0, 0}, {0, 0, 0}, {2, 1, 0.5}},
        {"mirror", {1, 2, 3}, {0, 45, 0}, {-1, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The holder's mesh and its child's: one triangle each, facing +Z.
        SceneDescription scene;
        for (const char* name : {"Holder", "Child"}) {
            MeshDescription mesh = meshOf(name, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
            mesh.normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
            mesh.materialIndices = {0};
            fbxwriter::MaterialDescription material = materialWith({});
            material.name = name;
            // The first mesh has no parent and becomes the holder; the second is its child. Each
            // material is named after its node, so Assimp's result can be split by material.
            addMeshNode(scene, mesh, scene.nodes.empty() ? -1 : 0, {material});
        }
        fbxwriter::TransformDescription& holder = scene.nodes[0].transform;
        holder.translation = {0, 0, 1};
        holder.rotation = {0, 20, 0};
        holder.geometricTranslation = c.translation;
        holder.geometricRotation = c.rotation;
        holder.geometricScaling = c.scaling;
        // The child sits five units up, so its triangle is told apart from the holder's.
        scene.nodes[1].transform.translation = {0, 5, 0};
        const std::string bytes = fbxwriter::writeScene(scene, {});
        folder.writeMesh("geometric/geometric.fbx", bytes);
        folder.writeMesh("geometric/collider.fbx", bytes);
        const LoadedModel loaded = folder.load("geometric/geometric.fbx");
        EXPECT_EQ(loaded.output, "");

        // Assimp reads the same file on its own. Its corners for the Holder material are the
        // expectation for the holder's triangle.
        const AssimpCorners theirs = assimpCorners(folder.meshesDirectory() + "geometric/geometric.fbx");
        const MeshData& data = loaded.model->meshData();
        ASSERT_EQ(data.positions().size(), 6u);
        EXPECT_EQ(sorted(gridPoints(data.positions(), 0, 3)), sorted(theirs.byMaterial.at("Holder")));
        // The child ignores the holder's geometric transform. The holder's 20 degree turn about y
        // and its lift to z = 1, plus the child's (0, 5, 0), take (1, 0, 0) to (cos 20, 5, 1 - sin
        // 20), about (0.940, 5, 0.658), shown here as grid values.
        EXPECT_EQ(sorted(gridPoints(data.positions(), 3, 3)), (std::vector<Point>{{0, 5000, 1000}, {0, 6000, 1000}, {940, 5000, 658}}));
        std::vector<Vector4> colliderCorners;
        for (const ColliderTriangle& t : loaded.model->collider().triangles()) {
            colliderCorners.insert(colliderCorners.end(), {t.a, t.b, t.c});
        }
        // The collider corners match the model's positions point for point.
        EXPECT_EQ(gridPoints(colliderCorners, 0, 6), gridPoints(data.positions(), 0, 6));
        // Each corner's normal is its triangle's, taken from the winding.
        EXPECT_EQ(flatNormals(data).facing, 6u);
    }
}

TEST_F(FbxLoaderTest, NormalsStayOutwardAndInFrontUnderEveryNodeTransform)
{
    // A cube about the origin, wound outward, each corner with its face's normal, and the same
    // cube without normals, whose corners take their faces' from the winding.
    const std::vector<fbx::Double3> points{{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                                           {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
    const std::vector<std::vector<int>> faces{{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                                              {2, 3, 7, 6}, {1, 2, 6, 5}, {0, 4, 7, 3}};
    const std::vector<fbx::Double3> faceNormals{{0, 0, -1}, {0, 0, 1}, {0, -1, 0}, {0, 1, 0}, {1, 0, 0}, {-1, 0, 0}};
    MeshDescription cube = meshOf("Cube", points, {});
    for (std::size_t f = 0; f < faces.size(); ++f) {
        const std::vector<int>& q = faces[f];
        // Each face becomes two triangles that share its first corner.
        cube.polygons.push_back({q[0], q[1], q[2]});
        cube.polygons.push_back({q[0], q[2], q[3]});
        // Six normals per face: two triangles of three corners, all carrying the face's normal.
        cube.normals.insert(cube.normals.end(), 6, faceNormals[f]);
    }
    fbxwriter::TransformDescription rigid;
    rigid.rotation = {30, 40, 50};
    // A turn and a uniform scale by 3 keep the winding, since the determinant stays positive.
    rigid.scaling = {3, 3, 3};
    fbxwriter::TransformDescription mirror;
    // Mirroring along x alone gives a determinant of -1, which reverses the winding.
    mirror.scaling = {-1, 1, 1};
    fbxwriter::TransformDescription twoAxes;
    // Two mirrors cancel: the determinant is +1.
    twoAxes.scaling = {-1, -1, 1};
    fbxwriter::TransformDescription inverted;
    inverted.translation = {4, 0, 0};
    // Scaling every axis by -2 mirrors three times, with a determinant of -8, reversing the
    // winding as one mirror does.
    inverted.scaling = {-2, -2, -2};
    fbxwriter::TransformDescription squashed;
    squashed.rotation = {30, 40, 50};
    // A non-uniform scale, under which a normal transformed like a position would tilt off its
    // face.
    squashed.scaling = {1, 1, 0.25};
    fbxwriter::TransformDescription turned;
    turned.rotation = {0, 0, 35};
    turned.scaling = {2, 1, 1};
    fbxwriter::TransformDescription flipped;
    flipped.scaling = {1, -3, 1};
    fbxwriter::TransformDescription geometricMirror;
    // The mirror sits in the geometric scaling, which reaches only the node's own mesh.
    geometricMirror.geometricScaling = {1, 1, -1};
    geometricMirror.geometricRotation = {0, 30, 0};
    const fbxwriter::TransformDescription none;
    const struct {
        const char* name;
        fbxwriter::TransformDescription parent;
        fbxwriter::TransformDescription node;
    } cases[] = {
        {"rotated and uniformly scaled", none, rigid},
        {"mirrored on one axis", none, mirror},
        {"mirrored on two axes", none, twoAxes},
        {"mirrored on three axes", none, inverted},
        {"squashed", none, squashed},
        // The parents' non-uniform scales shear their turned children.
        {"sheared", turned, rigid},
        {"sheared and mirrored", flipped, turned},
        {"mirrored by its geometric scaling", turned, geometricMirror},
    };
    // The same cube without normals, whose corners take theirs from the winding.
    MeshDescription bare = cube;
    bare.normals.clear();
    for (const auto& c : cases) {
        for (const MeshDescription* mesh : {&cube, &bare}) {
            SCOPED_TRACE(std::string(c.name) + (mesh == &bare ? ", without normals" : ""));
            SceneDescription scene;
            fbxwriter::NodeDescription parent;
            parent.name = "Parent";
            parent.transform = c.parent;
            scene.nodes.push_back(parent);
            // The mesh node hangs under Parent (node 0) and takes the case's transform, and
            // Parent's transform composes above it, which is how the sheared cases arise.
            scene.nodes[static_cast<std::size_t>(addMeshNode(scene, *mesh, 0))].transform = c.node;
            const std::string bytes = fbxwriter::writeScene(scene, {});
            // A fresh folder per pass, because every pass writes the same paths.
            ModelFileFolder run;
            run.writeMesh("cube/cube.fbx", bytes);
            run.writeMesh("cube/collider.fbx", bytes);
            const LoadedModel loaded = run.load("cube/cube.fbx");
            EXPECT_EQ(loaded.output, "");
            const MeshData& data = loaded.model->meshData();
            // Twelve triangles of three corners give 36 positions.
            ASSERT_EQ(data.positions().size(), 36u);
            const FlatNormals fit = flatNormals(data);
            // Every one of the 36 corners must face its triangle and point away from the cube's
            // centre, whatever the transforms.
            EXPECT_EQ(fit.facing, 36u);
            EXPECT_EQ(fit.outward, 36u);
            std::vector<Vector4> colliderCorners;
            for (const ColliderTriangle& t : loaded.model->collider().triangles()) {
                colliderCorners.insert(colliderCorners.end(), {t.a, t.b, t.c});
            }
            EXPECT_EQ(gridPoints(colliderCorners, 0, 36), gridPoints(data.positions(), 0, 36));
        }
    }
}

TEST_F(FbxLoaderTest, ANodeWithTwoMeshesLoadsBoth)
{
    // One node (1) holds both geometries (11 and 12), linked in that order.
    const std::string text = "FBXHeaderExtension:  {\n\tFBXVersion: 7400\n}\nObjects:  {\n" + asciiTriangle(11, "A", 1) +
                             asciiTriangle(12, "B", 2) + asciiNode(1, "Both") +
                             "}\nConnections:  {\n\tC: \"OO\",1,0\n\tC: \"OO\",11,1\n\tC: \"OO\",12,1\n}\n";
    folder.writeMesh("pair/pair.fbx", text);
    folder.writeMesh("pair/collider.fbx", text);
    const LoadedModel loaded = folder.load("pair/pair.fbx");
    EXPECT_EQ(loaded.output, "");
    // Both triangles load in connection order, x = 1 then x = 2.
    EXPECT_EQ(xs(loaded.model->meshData().positions()), (std::vector<float>{1, 1, 1, 2, 2, 2}));
    // Each mesh gets its own untextured entry of three corners, and the two are not merged.
    EXPECT_EQ(entries(*loaded.model), (std::vector<Entry>{{UNTEXTURED_ENTRY, 3}, {UNTEXTURED_ENTRY, 3}}));
    EXPECT_EQ(loaded.model->collider().triangles().size(), 2u);
}

TEST_F(FbxLoaderTest, ListsThatEndAtTheFacesLeaveLooseEdgesOutQuietly)
{
    // Two triangles and then two loose edges, written as polygons of two corners with no
    // normals, UVs or material indices of their own.
    MeshDescription mesh = meshOf("Fence", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {3, 0, 0}, {3, 0, 2}},
                                  {{0, 1, 2}, {0, 2, 3}, {4, 5}, {5, 4}});
    mesh.normals = std::vector<fbx::Double3>(6, {0, 0, 1});
    mesh.uvs = {{0.5, 0.25}};
    // A single UV, which all six triangle corners reach through index 0.
    mesh.uvIndices = std::vector<int>(6, 0);
    // Two slots, for the two triangles only; the loose edges have no index of their own.
    mesh.materialIndices = {1, 0};
    SceneDescription scene;
    addMeshNode(scene, mesh, -1, {materialWith({fileTexture("a.png")}), materialWith({fileTexture("b.png")})});
    folder.writeModel("fence/fence.fbx", scene);
    const LoadedModel loaded = folder.load("fence/fence.fbx");
    EXPECT_EQ(loaded.output, "");
    const MeshData& data = loaded.model->meshData();
    // Only the six triangle corners carry normals, and the edges add none.
    EXPECT_EQ(float4s(data.normals()), std::vector<Float4>(6, Float4{0, 0, 1, 1}));
    EXPECT_EQ(float2s(data.uvs()), std::vector<Float2>(6, Float2{0.5f, 0.25f}));
    // The first triangle is in slot 1 and the second in slot 0, yet the entries come in slot
    // order, a.png then b.png.
    EXPECT_EQ(entries(*loaded.model), (std::vector<Entry>{{texturePath("a.png"), 3}, {texturePath("b.png"), 3}}));
}
