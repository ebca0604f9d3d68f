// What the writer writes, the reader reads back: binary 7.4 and 7.5, raw and compressed, ASCII.
#include <gtest/gtest.h>

#include "platform/fbx/FileTexture.h"
#include "platform/fbx/LayeredTexture.h"
#include "platform/fbx/SurfaceMaterial.h"
#include "tests/unit/FbxImport.h"
#include "tools/fbxwriter/FbxWriter.h"

namespace {

using fbxwriter::TextureDescription;
using fbxwriter::WriteOptions;

// Leaves kind at whatever TextureDescription defaults to; every texture built here is read back in
// the tests as a FileTexture carrying this fileName.
TextureDescription file(const std::string& name, const std::string& fileName)
{
    TextureDescription t;
    t.name = name;
    t.fileName = fileName;
    return t;
}

// The layers may themselves be layered, as in the Nested material, where Inner sits inside Outer,
// so a layer list can nest to any depth the description gives.
TextureDescription layered(const std::string& name, std::vector<TextureDescription> layers)
{
    TextureDescription t;
    t.kind = TextureDescription::Kind::Layered;
    t.name = name;
    t.layers = std::move(layers);
    return t;
}

// Only diffuse textures are set, and their order matters: the tests index them back by source
// position, so Several's second entry must come back at index 1 as y.png.
fbxwriter::MaterialDescription material(const std::string& name, std::vector<TextureDescription> textures)
{
    fbxwriter::MaterialDescription m;
    m.name = name;
    m.diffuseTextures = std::move(textures);
    return m;
}

// A quad and a triangle (7 corners) with everything a layer can hold, a bare triangle, five
// materials, and nodes listed A, B, C (under B), D (under A).
fbxwriter::SceneDescription sampleScene()
{
    // Four corners for the quad and three for the triangle give seven polygon-vertex corners,
    // which is why exactly seven normals and seven UV indices are supplied; corner 6 gets normal
    // (0.6, 0, 1), which the normals test reads back.
    fbxwriter::MeshDescription quad;
    quad.name = "QuadAndTriangle";
    quad.controlPoints = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}, {2, 1, 0.5}};
    quad.polygons = {{0, 1, 2, 3}, {1, 4, 5}};
    for (int i = 0; i < 7; ++i) {
        quad.normals.push_back({0.1 * i, 0.0, 1.0});
    }
    // Three UVs are shared by seven corners through the index list; corner 3, the quad's last,
    // points at UV 2, (0.25, 0.75), which the UV test follows through both arrays.
    quad.uvs = {{0.0, 0.0}, {1.0, 0.0}, {0.25, 0.75}};
    quad.uvIndices = {0, 1, 2, 2, 1, 0, 2};
    // One entry per polygon, indexing the node's own material list: the quad uses the node's
    // material 0 and the triangle its material 1.
    quad.materialIndices = {0, 1};
    // No normals, UVs or material indices, so the tests expect this mesh to come back with no
    // layers and no normal or UV element at all.
    fbxwriter::MeshDescription triangle;
    triangle.name = "Bare";
    triangle.controlPoints = {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}};
    triangle.polygons = {{0, 1, 2}};

    fbxwriter::SceneDescription scene;
    // NodeDescription::mesh indexes this list: A refers to mesh 0 and C to mesh 1.
    scene.meshes = {quad, triangle};
    // Nodes pick materials by index into this list: A takes 0 and 1 (Wood, Mixed), C takes 2, 3
    // and 4 (Nested, Plain, Several), so C's source 2 is Several.
    scene.materials = {
        material("Wood", {file("Bark", "C:\\art\\tree\\bark.png")}),
        material("Mixed", {layered("Stack", {file("A", "a.png"), file("B", "b.png")})}),
        material("Nested", {layered("Outer", {file("C", "c.png"), layered("Inner", {file("D", "d.png")})})}),
        material("Plain", {}),
        material("Several", {file("X", "x.png"), file("Y", "y.png")}),
    };
    // Only Wood gets a colour; the test reads component 1 back as 0.25.
    scene.materials[0].diffuseColor = {0.5, 0.25, 0.125};
    // A has no parent, translation (1, 2, 3) and uniform scale 2; D, its child with a default
    // transform, must read back the same global translation.
    fbxwriter::NodeDescription a;
    a.name = "A";
    a.mesh = 0;
    a.materials = {0, 1};
    a.transform.translation = {1, 2, 3};
    a.transform.scaling = {2, 2, 2};
    fbxwriter::NodeDescription b;
    b.name = "B";
    fbxwriter::NodeDescription c;
    c.name = "C";
    // parent indexes scene.nodes: C goes under B (1) and D under A (0). Although D is listed last,
    // the depth-first walk yields A, D, B, C, which the first test checks.
    c.parent = 1;
    c.mesh = 1;
    c.materials = {2, 3, 4};
    fbxwriter::NodeDescription d;
    d.name = "D";
    d.parent = 0;
    scene.nodes = {a, b, c, d};
    return scene;
}

// name becomes the test name suffix through the instantiation lambda, so it must stay letters and
// digits as gtest requires.
struct Format {
    const char* name;
    WriteOptions options;
};

class FbxRoundTripTest : public testing::TestWithParam<Format> {
protected:
    // Writes the sample scene with this parameter's options into a fresh temporary directory and
    // imports it, so each test works on its own manager and scene.
    FbxImport import() const { return FbxImport::bytes(fbxwriter::writeScene(sampleScene(), GetParam().options)); }
};

// version is the FBX version number written into the file, and compressArrays selects compressed
// array payloads.
WriteOptions options(WriteOptions::Encoding encoding, int version, bool compress)
{
    WriteOptions o;
    o.encoding = encoding;
    o.version = version;
    o.compressArrays = compress;
    return o;
}

// Every TEST_P below runs five times: binary 7400 and 7500, each raw and compressed, plus
// uncompressed ASCII 7400.
INSTANTIATE_TEST_SUITE_P(Formats, FbxRoundTripTest,
                         testing::Values(Format{"Binary7400", options(WriteOptions::Encoding::Binary, 7400, false)},
                                         Format{"Binary7400Zlib", options(WriteOptions::Encoding::Binary, 7400, true)},
                                         Format{"Binary7500", options(WriteOptions::Encoding::Binary, 7500, false)},
                                         Format{"Binary7500Zlib", options(WriteOptions::Encoding::Binary, 7500, true)},
                                         Format{"Ascii7400", options(WriteOptions::Encoding::Ascii, 7400, false)}),
                         [](const testing::TestParamInfo<Format>& param) { return std::string(param.param.name); });

// Lets a whole traversal be compared with a single EXPECT_EQ and printed in full on failure.
std::vector<std::string> names(const std::vector<fbx::Node*>& nodes)
{
    std::vector<std::string> out;
    for (const fbx::Node* n : nodes) {
        out.push_back(n->name());
    }
    return out;
}

} // namespace

// Only A and B are given no parent, so the root has two children. Out-of-range child indices 2 and
// -1 return null instead of failing, and the root itself holds no mesh.
TEST_P(FbxRoundTripTest, NodesComeDepthFirstWithTheirMeshes)
{
    const FbxImport scene = import();
    ASSERT_TRUE(scene.ok()) << scene.status();
    EXPECT_EQ(names(scene.nodes()), (std::vector<std::string>{"A", "D", "B", "C"}));
    EXPECT_EQ(scene.root()->childCount(), 2);
    EXPECT_EQ(scene.root()->child(2), nullptr);
    EXPECT_EQ(scene.root()->child(-1), nullptr);
    EXPECT_EQ(scene.root()->mesh(), nullptr);
    EXPECT_EQ(scene.node("A")->mesh()->name(), "QuadAndTriangle");
    EXPECT_EQ(scene.node("B")->mesh(), nullptr);
    EXPECT_EQ(scene.node("C")->mesh()->name(), "Bare");
    EXPECT_EQ(scene.node("D")->parent(), scene.node("A"));
}

// FBX stores each polygon's last index as its bitwise complement, so the reader has to undo that;
// here the ends 3 and 5 must come back exactly as written.
TEST_P(FbxRoundTripTest, MeshCornersAreControlPointIndicesWithPolygonEndsDecoded)
{
    const FbxImport scene = import();
    ASSERT_TRUE(scene.ok()) << scene.status();
    const fbx::Mesh* mesh = scene.node("A")->mesh();
    EXPECT_EQ(mesh->polygonCount(), 2);
    EXPECT_EQ(mesh->polygonVertexCount(), 7);
    EXPECT_EQ(mesh->polygonVertices(), (std::vector<int>{0, 1, 2, 3, 1, 4, 5}));
    EXPECT_EQ(mesh->controlPointsCount(), 6);
    // A valid index is padded to four components with w = 1; index 6, one past the six points, and
    // -1 both give an all-zero vector, w included.
    EXPECT_EQ(mesh->controlPointAt(5), (fbx::Double4{2, 1, 0.5, 1}));
    EXPECT_EQ(mesh->controlPointAt(6), (fbx::Double4{0, 0, 0, 0}));
    EXPECT_EQ(mesh->controlPointAt(-1), (fbx::Double4{0, 0, 0, 0}));
}

TEST_P(FbxRoundTripTest, NormalsAreDirectByPolygonVertex)
{
    const FbxImport scene = import();
    ASSERT_TRUE(scene.ok()) << scene.status();
    const fbx::LayerElement* normals = scene.node("A")->mesh()->normalElement(0);
    ASSERT_NE(normals, nullptr);
    // The modes and the array type are compared as raw integers, so renumbering those enums would
    // fail these checks even with unchanged behaviour.
    EXPECT_EQ(static_cast<int>(normals->mappingMode()), 2);
    EXPECT_EQ(static_cast<int>(normals->referenceMode()), 0);
    EXPECT_EQ(static_cast<int>(normals->directArray().type()), 15);
    ASSERT_EQ(normals->directArray().count(), 7);
    fbx::Double4 n{};
    // 0.1 * 6 in double is not exactly 0.6, yet rounding it to float lands on the same value as
    // 0.6f, which is what the comparison relies on.
    EXPECT_TRUE(normals->directArray().getAt(6, n));
    // Kept in single precision.
    EXPECT_EQ(n[0], double{0.6f});
    EXPECT_EQ(n[2], 1.0);
    // Only one normal element is written, so index 1 is null, and the bare mesh has none at index
    // 0.
    EXPECT_EQ(scene.node("A")->mesh()->normalElement(1), nullptr);
    EXPECT_EQ(scene.node("C")->mesh()->normalElement(0), nullptr);
}

TEST_P(FbxRoundTripTest, UVsAreIndexToDirectWithTheDiffuseCount)
{
    const FbxImport scene = import();
    ASSERT_TRUE(scene.ok()) << scene.status();
    const fbx::Mesh* mesh = scene.node("A")->mesh();
    const fbx::LayerElement* uvs = mesh->uvElement(0);
    ASSERT_NE(uvs, nullptr);
    EXPECT_EQ(static_cast<int>(uvs->mappingMode()), 2);
    EXPECT_EQ(static_cast<int>(uvs->referenceMode()), 2);
    // The count is the size of the direct array (3), not of the index array (7); the bare mesh
    // reports 0.
    EXPECT_EQ(mesh->diffuseUVCount(), 3);
    EXPECT_EQ(uvs->indexArray().count(), 7);
    int index = -1;
    // Corner 3 holds uvIndices[3] = 2, and that value is then used to index the direct array.
    EXPECT_TRUE(uvs->indexArray().getAt(3, index));
    EXPECT_EQ(index, 2);
    fbx::Double2 uv{};
    EXPECT_TRUE(uvs->directArray().getAt(index, uv));
    EXPECT_EQ(uv, (fbx::Double2{0.25, 0.75}));
    EXPECT_EQ(scene.node("C")->mesh()->diffuseUVCount(), 0);
}

TEST_P(FbxRoundTripTest, MaterialIndicesAreByPolygonInLayerZero)
{
    const FbxImport scene = import();
    ASSERT_TRUE(scene.ok()) << scene.status();
    const fbx::Mesh* mesh = scene.node("A")->mesh();
    // Normals, UVs and materials all share one layer; layer(1) past the count is null, and the
    // bare mesh has zero layers rather than an empty one.
    ASSERT_EQ(mesh->layerCount(), 1);
    EXPECT_EQ(mesh->layer(1), nullptr);
    const fbx::LayerElement* materials = mesh->layer(0)->materials;
    ASSERT_NE(materials, nullptr);
    EXPECT_EQ(static_cast<int>(materials->mappingMode()), 3);
    ASSERT_EQ(materials->indexArray().count(), 2);
    int second = -1;
    // The second polygon, the triangle, was written with material 1.
    materials->indexArray().getAt(1, second);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(scene.node("C")->mesh()->layerCount(), 0);
}

TEST_P(FbxRoundTripTest, FileTexturesHangOnDiffuseColor)
{
    const FbxImport scene = import();
    ASSERT_TRUE(scene.ok()) << scene.status();
    const fbx::Node* a = scene.node("A");
    // A node's materials appear as its sources in the order of its list, Wood then Mixed; index 2
    // is past the end and gives null.
    ASSERT_EQ(a->sourceCount<fbx::SurfaceMaterial>(), 2);
    fbx::SurfaceMaterial* wood = a->source<fbx::SurfaceMaterial>(0);
    EXPECT_EQ(wood->name(), "Wood");
    EXPECT_EQ(a->source<fbx::SurfaceMaterial>(2), nullptr);
    // Property lookup is case sensitive: only the exact name DiffuseColor is found.
    EXPECT_EQ(wood->findProperty("diffusecolor"), nullptr);
    const fbx::Property* diffuse = wood->findProperty("DiffuseColor");
    ASSERT_NE(diffuse, nullptr);
    // number(1) is the second component of (0.5, 0.25, 0.125).
    EXPECT_EQ(diffuse->number(1), 0.25);
    // A file texture is counted as a Texture but not as a LayeredTexture.
    EXPECT_EQ(diffuse->sourceCount<fbx::LayeredTexture>(), 0);
    ASSERT_EQ(diffuse->sourceCount<fbx::Texture>(), 1);
    const fbx::FileTexture* bark = diffuse->source<fbx::FileTexture>(0);
    ASSERT_TRUE(bark != nullptr && bark->isA(fbx::Class::FileTexture));
    // The backslashed path must come back byte for byte in every format, ASCII included.
    EXPECT_EQ(bark->fileName(), "C:\\art\\tree\\bark.png");

    // C's list {2, 3, 4} makes Nested, Plain and Several its sources 0, 1 and 2.
    const fbx::Property* several = scene.node("C")->source<fbx::SurfaceMaterial>(2)->findProperty("DiffuseColor");
    ASSERT_EQ(several->sourceCount<fbx::FileTexture>(), 2);
    EXPECT_EQ(several->source<fbx::FileTexture>(1)->fileName(), "y.png");
    // Plain has no textures, yet its DiffuseColor property is still present.
    const fbx::Property* plain = scene.node("C")->source<fbx::SurfaceMaterial>(1)->findProperty("DiffuseColor");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->sourceCount<fbx::Texture>(), 0);
}

TEST_P(FbxRoundTripTest, LayeredTexturesListTheirLayersWithNonFileOnesCountedAsTextures)
{
    const FbxImport scene = import();
    ASSERT_TRUE(scene.ok()) << scene.status();
    const fbx::Property* mixed = scene.node("A")->source<fbx::SurfaceMaterial>(1)->findProperty("DiffuseColor");
    ASSERT_EQ(mixed->sourceCount<fbx::LayeredTexture>(), 1);
    const fbx::LayeredTexture* stack = mixed->source<fbx::LayeredTexture>(0);
    // A layered texture counts as a Texture but never as a FileTexture, so it has to be fetched as
    // LayeredTexture.
    EXPECT_TRUE(stack->isA(fbx::Class::Texture));
    EXPECT_FALSE(stack->isA(fbx::Class::FileTexture));
    ASSERT_EQ(stack->sourceCount<fbx::Texture>(), 2);
    EXPECT_EQ(stack->source<fbx::FileTexture>(0)->fileName(), "a.png");
    EXPECT_EQ(stack->source<fbx::FileTexture>(1)->fileName(), "b.png");

    const fbx::Property* nested = scene.node("C")->source<fbx::SurfaceMaterial>(0)->findProperty("DiffuseColor");
    // Outer holds file C and layered Inner: two Textures but only one FileTexture. A FileTexture
    // at index 1 is null, while the Texture at index 1 is Inner.
    const fbx::LayeredTexture* outer = nested->source<fbx::LayeredTexture>(0);
    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(outer->sourceCount<fbx::Texture>(), 2);
    EXPECT_EQ(outer->sourceCount<fbx::FileTexture>(), 1);
    EXPECT_EQ(outer->source<fbx::FileTexture>(1), nullptr);
    EXPECT_TRUE(outer->source<fbx::Texture>(1)->isA(fbx::Class::LayeredTexture));
}

TEST_P(FbxRoundTripTest, GlobalTransformCarriesTranslationAndScale)
{
    const FbxImport scene = import();
    ASSERT_TRUE(scene.ok()) << scene.status();
    // T(1, 2, 3) with scale 2: the point (1, 0, 0) scales to (2, 0, 0) and moves to (3, 2, 3).
    const fbx::AffineMatrix global = scene.node("A")->evaluateGlobalTransform();
    EXPECT_EQ(global.translation(), (fbx::Double3{1, 2, 3}));
    EXPECT_EQ(global.rotation(), (fbx::Double3{0, 0, 0}));
    EXPECT_EQ(global.scaling(), (fbx::Double3{2, 2, 2}));
    EXPECT_EQ(global.transformPoint({1, 0, 0, 1}), (fbx::Double4{3, 2, 3, 1}));
    // D's own transform is left at its default, so its global translation equals A's.
    EXPECT_EQ(scene.node("D")->evaluateGlobalTransform().translation(), (fbx::Double3{1, 2, 3}));
}

// Builds its own scene so it can check that explicit mode strings are written as given rather than
// replaced with the sample's defaults.
TEST_P(FbxRoundTripTest, ElementModesAndIndexArraysAreWrittenAsDescribed)
{
    fbxwriter::MeshDescription mesh;
    mesh.name = "Modes";
    mesh.controlPoints = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    mesh.polygons = {{0, 1, 2}};
    // Two normals mapped per control point through indices: control point 0 uses normal 1, which
    // the test reads back.
    mesh.normals = {{0, 0, 1}, {0, 1, 0}};
    mesh.normalIndices = {1, 0, 1};
    mesh.normalMode = {"ByControlPoint", "IndexToDirect"};
    mesh.uvs = {{0, 0}, {1, 0}, {0, 1}};
    mesh.uvIndices = {2, 1, 0};
    mesh.uvMode = {"ByPolygonVertex", "Direct"};
    // The test expects the material element to exist in the single layer, mapped AllSame, with an
    // empty index array.
    mesh.materialMode = {"AllSame", "IndexToDirect"};
    mesh.emptyMaterialElement = true;
    fbxwriter::SceneDescription scene;
    scene.meshes = {mesh};
    // resize adds one node whose parent and transform stay at their defaults; only the name and
    // mesh are set.
    scene.nodes.resize(1);
    scene.nodes[0].name = "N";
    scene.nodes[0].mesh = 0;
    const FbxImport read = FbxImport::bytes(fbxwriter::writeScene(scene, GetParam().options));
    ASSERT_TRUE(read.ok()) << read.status();
    const fbx::Mesh* m = read.node("N")->mesh();

    const fbx::LayerElement* normals = m->normalElement(0);
    ASSERT_NE(normals, nullptr);
    EXPECT_EQ(normals->mappingMode(), fbx::MappingMode::ByControlPoint);
    EXPECT_EQ(normals->referenceMode(), fbx::ReferenceMode::IndexToDirect);
    EXPECT_EQ(normals->directArray().count(), 2);
    ASSERT_EQ(normals->indexArray().count(), 3);
    int index = -1;
    normals->indexArray().getAt(0, index);
    EXPECT_EQ(index, 1);

    // A direct reference writes no index array, whatever indices the description holds.
    const fbx::LayerElement* uvs = m->uvElement(0);
    ASSERT_NE(uvs, nullptr);
    EXPECT_EQ(uvs->referenceMode(), fbx::ReferenceMode::Direct);
    EXPECT_EQ(uvs->indexArray().count(), 0);
    EXPECT_EQ(m->diffuseUVCount(), 3);

    ASSERT_EQ(m->layerCount(), 1);
    const fbx::LayerElement* materials = m->layer(0)->materials;
    ASSERT_NE(materials, nullptr);
    EXPECT_EQ(materials->mappingMode(), fbx::MappingMode::AllSame);
    EXPECT_EQ(materials->indexArray().count(), 0);
}
