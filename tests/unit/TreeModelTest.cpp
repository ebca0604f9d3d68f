// The show's tree and collider files: layout the loader relies on, size, and repeatable bytes.
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <utility>

#include <gtest/gtest.h>

#include "platform/fbx/FileTexture.h"
#include "platform/fbx/LayeredTexture.h"
#include "platform/fbx/SurfaceMaterial.h"
#include "tests/unit/FbxImport.h"
#include "tools/assetgen/TreeModel.h"

namespace {

// Reads the whole file as bytes; the result is empty when the file cannot be opened.
std::string contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Bounds {
    // Bounds start inverted at plus and minus 1e300 so the first point sets both ends; if no
    // corner matches, low stays above high.
    fbx::Double3 low{1e300, 1e300, 1e300};
    fbx::Double3 high{-1e300, -1e300, -1e300};
};

// Bounds of the corners whose polygons use `material` (-1: all).
Bounds bounds(const fbx::Mesh& mesh, int material)
{
    // Without layer 0 or a material element, every polygon counts as material -1, which only the
    // all-materials filter of -1 accepts.
    const fbx::LayerElement* materials = mesh.layer(0) ? mesh.layer(0)->materials : nullptr;
    Bounds b;
    for (int k = 0; k < mesh.polygonVertexCount(); ++k) {
        int polygonMaterial = -1;
        if (materials != nullptr) {
            // Corner k belongs to polygon k / 3, which assumes every polygon is a triangle, as the
            // mesh test below checks.
            materials->indexArray().getAt(k / 3, polygonMaterial);
        }
        if (material >= 0 && polygonMaterial != material) {
            continue;
        }
        // The corner's control-point index selects the position; only x, y and z enter the bounds.
        const fbx::Double4 p = mesh.controlPointAt(mesh.polygonVertices()[static_cast<size_t>(k)]);
        for (size_t i = 0; i < 3; ++i) {
            b.low[i] = std::min(b.low[i], p[i]);
            b.high[i] = std::max(b.high[i], p[i]);
        }
    }
    return b;
}

class TreeModelTest : public testing::Test {
protected:
    // Both files are written into a fresh temporary folder before each test; tree() and collider()
    // name them under tree/.
    void SetUp() override { writeTreeModels(directory_.path()); }
    std::string tree() const { return directory_.file("tree/tree.fbx"); }
    std::string collider() const { return directory_.file("tree/collider.fbx"); }

    TempDirectory directory_;
};

} // namespace

TEST_F(TreeModelTest, FilesAreBinary74AndTheSameOnEveryRun)
{
    // A second write into another folder, below meshes/, shows that the output lands relative to
    // the given path, and it lets the bytes of the two runs be compared.
    TempDirectory again;
    writeTreeModels(again.path() + "/meshes");
    const std::string bytes = contents(tree());
    // At least 27 bytes are needed so that the header reads at offsets 0 to 26 stay in range.
    ASSERT_GT(bytes.size(), 27u);
    EXPECT_EQ(bytes.substr(0, 20), "Kaydara FBX Binary  ");
    // The four bytes at offset 23 must match a fixed field. The expected string is given an
    // explicit length of 4 because it contains zero bytes.
    EXPECT_EQ(bytes.substr(23, 4), std::string("\xe8\x1c\0\0", 4));
    EXPECT_EQ(bytes, contents(again.file("meshes/tree/tree.fbx")));
    EXPECT_EQ(contents(collider()), contents(again.file("meshes/tree/collider.fbx")));
    // The tree file must stay under 200 KiB.
    EXPECT_LT(bytes.size(), 200u * 1024u);
}

TEST_F(TreeModelTest, TreeIsOneTriangulatedMeshSortedByMaterialWithPerCornerNormalsAndUVs)
{
    const FbxImport scene = FbxImport::file(tree());
    ASSERT_TRUE(scene.ok()) << scene.status();
    ASSERT_EQ(scene.nodes().size(), 1u);
    const fbx::Mesh* mesh = scene.nodes()[0]->mesh();
    ASSERT_NE(mesh, nullptr);
    // Three corners per polygon means the mesh is made only of triangles.
    EXPECT_EQ(mesh->polygonVertexCount(), 3 * mesh->polygonCount());
    EXPECT_GE(mesh->polygonCount(), 300);
    EXPECT_LE(mesh->polygonCount(), 3000);

    const fbx::LayerElement* normals = mesh->normalElement(0);
    ASSERT_NE(normals, nullptr);
    // ByPolygonVertex with Direct means one normal is stored per corner and read at the corner's
    // own position.
    EXPECT_EQ(normals->mappingMode(), fbx::MappingMode::ByPolygonVertex);
    EXPECT_EQ(normals->referenceMode(), fbx::ReferenceMode::Direct);
    ASSERT_EQ(normals->directArray().count(), mesh->polygonVertexCount());
    for (int i = 0; i < normals->directArray().count(); ++i) {
        fbx::Double4 n{};
        normals->directArray().getAt(i, n);
        // Each normal must have unit length to within 1e-6.
        ASSERT_NEAR(std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]), 1.0, 1e-6) << "unit normal in single precision " << i;
    }
    const fbx::LayerElement* uvs = mesh->uvElement(0);
    ASSERT_NE(uvs, nullptr);
    EXPECT_EQ(uvs->mappingMode(), fbx::MappingMode::ByPolygonVertex);
    // IndexToDirect means each corner holds an index into the UV array, and that index must lie
    // below diffuseUVCount.
    EXPECT_EQ(uvs->referenceMode(), fbx::ReferenceMode::IndexToDirect);
    ASSERT_EQ(uvs->indexArray().count(), mesh->polygonVertexCount());
    for (int i = 0; i < uvs->indexArray().count(); ++i) {
        int index = -1;
        uvs->indexArray().getAt(i, index);
        ASSERT_TRUE(index >= 0 && index < mesh->diffuseUVCount()) << "corner " << i;
    }

    const fbx::LayerElement* materials = mesh->layer(0)->materials;
    ASSERT_NE(materials, nullptr);
    EXPECT_EQ(materials->mappingMode(), fbx::MappingMode::ByPolygon);
    ASSERT_EQ(materials->indexArray().count(), mesh->polygonCount());
    // runs counts the material changes between consecutive triangles, plus one. Example: 0,0,1,1
    // gives 2 and 0,1,0,1 gives 4. Starting at 0, ending at 1 and having exactly 2 runs means
    // every material-0 triangle precedes every material-1 triangle.
    int runs = 1;
    int previous = 0;
    materials->indexArray().getAt(0, previous);
    EXPECT_EQ(previous, 0);
    for (int i = 1; i < mesh->polygonCount(); ++i) {
        int m = -1;
        materials->indexArray().getAt(i, m);
        runs += m != previous ? 1 : 0;
        previous = m;
    }
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(previous, 1);
}

// Trunk and branches are closed tubes: each edge between their control points is run once in each
// direction, which lets the forward pass cull their back faces.
TEST_F(TreeModelTest, TheBarkIsAClosedSurface)
{
    const FbxImport scene = FbxImport::file(tree());
    ASSERT_TRUE(scene.ok()) << scene.status();
    const fbx::Mesh* mesh = scene.nodes()[0]->mesh();
    ASSERT_NE(mesh, nullptr);
    const fbx::LayerElement* materials = mesh->layer(0)->materials;
    ASSERT_NE(materials, nullptr);
    // Counts directed edges over the material-0 triangles only; a triangle (a, b, c) adds a to b,
    // b to c and c to a.
    std::map<std::pair<int, int>, int> edges;
    int barkTriangles = 0;
    for (int t = 0; t < mesh->polygonCount(); ++t) {
        int material = -1;
        materials->indexArray().getAt(t, material);
        if (material != 0) {
            continue;
        }
        ++barkTriangles;
        for (int c = 0; c < 3; ++c) {
            const int from = mesh->polygonVertices()[static_cast<std::size_t>(3 * t + c)];
            const int to = mesh->polygonVertices()[static_cast<std::size_t>(3 * t + (c + 1) % 3)];
            ++edges[{from, to}];
        }
    }
    EXPECT_GT(barkTriangles, 0);
    for (const auto& [edge, count] : edges) {
        const auto reverse = edges.find({edge.second, edge.first});
        EXPECT_EQ(count, 1) << edge.first << " -> " << edge.second;
        // A closed, consistently wound surface has each directed edge exactly once and its reverse
        // exactly once.
        EXPECT_TRUE(reverse != edges.end() && reverse->second == count) << edge.first << " -> " << edge.second;
    }
}

TEST_F(TreeModelTest, TrunkThenLeavesMaterialsNameTheirTexturesThroughDiffuseColor)
{
    const FbxImport scene = FbxImport::file(tree());
    ASSERT_TRUE(scene.ok()) << scene.status();
    const fbx::Node* node = scene.nodes()[0];
    // The node must have exactly two materials: material 0 with bark.png and material 1 with
    // leaves.png.
    ASSERT_EQ(node->sourceCount<fbx::SurfaceMaterial>(), 2);
    const char* expected[2] = {"textures/tree/bark.png", "textures/tree/leaves.png"};
    for (int m = 0; m < 2; ++m) {
        const fbx::Property* diffuse = node->source<fbx::SurfaceMaterial>(m)->findProperty("DiffuseColor");
        ASSERT_NE(diffuse, nullptr);
        // DiffuseColor must connect to one texture and no layered texture, and the texture's file
        // name must equal the expected relative path exactly.
        ASSERT_EQ(diffuse->sourceCount<fbx::Texture>(), 1);
        ASSERT_EQ(diffuse->sourceCount<fbx::LayeredTexture>(), 0);
        EXPECT_EQ(diffuse->source<fbx::FileTexture>(0)->fileName(), expected[m]);
    }
}

TEST_F(TreeModelTest, TreeStandsOnTheOriginAtTheShowsSize)
{
    const FbxImport scene = FbxImport::file(tree());
    ASSERT_TRUE(scene.ok()) << scene.status();
    const fbx::Node* node = scene.nodes()[0];
    // Zero translation and unit scale mean the control points are already in scene units.
    const fbx::AffineMatrix global = node->evaluateGlobalTransform();
    EXPECT_EQ(global.translation(), (fbx::Double3{0, 0, 0}));
    EXPECT_EQ(global.scaling(), (fbx::Double3{1, 1, 1}));
    const Bounds all = bounds(*node->mesh(), -1);
    // The lowest point must be at y = 0, and the top must lie between 150 and 200.
    EXPECT_NEAR(all.low[1], 0.0, 1e-9);
    EXPECT_GE(all.high[1], 150.0);
    EXPECT_LE(all.high[1], 200.0);
    const Bounds leaves = bounds(*node->mesh(), 1);
    // The leaves must span 100 to 140 on x and on z and be centred on the origin, which high + low
    // being about 0 shows.
    for (size_t axis : {0u, 2u}) {
        EXPECT_GE(leaves.high[axis] - leaves.low[axis], 100.0) << axis;
        EXPECT_LE(leaves.high[axis] - leaves.low[axis], 140.0) << axis;
        EXPECT_NEAR(leaves.high[axis] + leaves.low[axis], 0.0, 1e-6) << axis;
    }
    // The trunk's base ring.
    double baseRadius = 0.0;
    for (int i = 0; i < node->mesh()->controlPointsCount(); ++i) {
        const fbx::Double4 p = node->mesh()->controlPointAt(i);
        // Control points at exactly y = 0 form the base; the largest horizontal distance among
        // them must lie between 8 and 12.
        if (p[1] == 0.0) {
            baseRadius = std::max(baseRadius, std::hypot(p[0], p[2]));
        }
    }
    EXPECT_GE(baseRadius, 8.0);
    EXPECT_LE(baseRadius, 12.0);
}

TEST_F(TreeModelTest, ColliderIsOneClosedBoxAroundTheTrunk)
{
    const FbxImport scene = FbxImport::file(collider());
    ASSERT_TRUE(scene.ok()) << scene.status();
    ASSERT_EQ(scene.nodes().size(), 1u);
    const fbx::Mesh* mesh = scene.nodes()[0]->mesh();
    ASSERT_NE(mesh, nullptr);
    // A box made of 12 triangles with 36 corners.
    EXPECT_EQ(mesh->polygonCount(), 12);
    EXPECT_EQ(mesh->polygonVertexCount(), 36);
    const Bounds box = bounds(*mesh, -1);
    // Exact bounds: 24 wide on x and z, centred on the origin, and 115 tall from the ground.
    EXPECT_EQ(box.low, (fbx::Double3{-12, 0, -12}));
    EXPECT_EQ(box.high, (fbx::Double3{12, 115, 12}));
    // Outward-facing triangles enclose a positive volume: the box's own.
    double volume = 0.0;
    for (int t = 0; t < mesh->polygonCount(); ++t) {
        const fbx::Double4 a = mesh->controlPointAt(mesh->polygonVertices()[static_cast<size_t>(3 * t)]);
        const fbx::Double4 b = mesh->controlPointAt(mesh->polygonVertices()[static_cast<size_t>(3 * t + 1)]);
        const fbx::Double4 c = mesh->controlPointAt(mesh->polygonVertices()[static_cast<size_t>(3 * t + 2)]);
        // Each triangle adds a · (b × c) / 6, the signed volume of the tetrahedron it forms with
        // the origin. Outward winding sums to +24 * 24 * 115 = 66240, and inward winding gives its
        // negative.
        volume += (a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
                   a[2] * (b[0] * c[1] - b[1] * c[0])) / 6.0;
    }
    EXPECT_NEAR(volume, 24.0 * 24.0 * 115.0, 1e-6);
}
