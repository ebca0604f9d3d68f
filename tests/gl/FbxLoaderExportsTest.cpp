// Models exported by a modelling tool (tests/fixtures/fbx, binary FBX 7.4 and an ASCII copy of
// each): the loader's lists against Assimp's reading of the same files.
#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <gtest/gtest.h>

#include "tests/gl/LoaderFixtures.h"
#include "tests/gl/LoaderMessages.h"
#include "tests/gl/ModelFileFolder.h"

namespace {

using Point = std::array<long long, 3>;

std::string fixture(const std::string& name)
{
    std::ifstream in(std::string(SABLEWICK_SOURCE_DIR) + "/tests/fixtures/fbx/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    EXPECT_FALSE(bytes.str().empty()) << name;
    return bytes.str();
}

// Corners on a grid of 1e-3 units, so that two readers' rounding agrees.
Point gridPoint(double x, double y, double z)
{
    return {std::llround(x * 1000.0), std::llround(y * 1000.0), std::llround(z * 1000.0)};
}

// Assimp's world-space corners by material name, and the summed area of its triangles.
struct AssimpCorners {
    std::map<std::string, std::vector<Point>> byMaterial;
    double area = 0.0;
};

void collect(const aiScene& scene, const aiNode& node, const aiMatrix4x4& parent, AssimpCorners& out)
{
    const aiMatrix4x4 global = parent * node.mTransformation;
    for (unsigned m = 0; m < node.mNumMeshes; ++m) {
        const aiMesh& mesh = *scene.mMeshes[node.mMeshes[m]];
        std::vector<Point>& corners = out.byMaterial[scene.mMaterials[mesh.mMaterialIndex]->GetName().C_Str()];
        for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
            const aiFace& face = mesh.mFaces[f];
            EXPECT_EQ(face.mNumIndices, 3u);
            aiVector3D p[3];
            for (unsigned c = 0; c < 3 && c < face.mNumIndices; ++c) {
                p[c] = global * mesh.mVertices[face.mIndices[c]];
                corners.push_back(gridPoint(p[c].x, p[c].y, p[c].z));
            }
            out.area += ((p[1] - p[0]) ^ (p[2] - p[0])).Length() / 2.0;
        }
    }
    for (unsigned c = 0; c < node.mNumChildren; ++c) {
        collect(scene, *node.mChildren[c], global, out);
    }
}

AssimpCorners assimpCorners(const std::string& path)
{
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(path, aiProcess_Triangulate);
    EXPECT_NE(scene, nullptr) << importer.GetErrorString();
    AssimpCorners out;
    if (scene != nullptr) {
        collect(*scene, *scene->mRootNode, aiMatrix4x4(), out);
    }
    return out;
}

std::vector<Point> sorted(std::vector<Point> points)
{
    std::sort(points.begin(), points.end());
    return points;
}

std::vector<Point> gridPoints(const std::vector<Vector4>& positions, std::size_t from, std::size_t count)
{
    std::vector<Point> out;
    for (std::size_t i = from; i < from + count && i < positions.size(); ++i) {
        out.push_back(gridPoint(positions[i].x(), positions[i].y(), positions[i].z()));
    }
    return out;
}

Vector4 minus(const Vector4& a, const Vector4& b) { return {a.x() - b.x(), a.y() - b.y(), a.z() - b.z(), 1.0f}; }

double triangleArea(const Vector4& a, const Vector4& b, const Vector4& c)
{
    return minus(b, a).cross(minus(c, a)).length() / 2.0;
}

const char* const ENCODINGS[] = {"", "-ascii"};

class FbxLoaderExportsTest : public testing::TestWithParam<const char*> {
protected:
    // Loads <name><encoding>.fbx as a model, with the same file as its collider.
    Model& load(const std::string& name)
    {
        file = name + GetParam() + ".fbx";
        const std::string bytes = fixture(file);
        folder.writeMesh("export/" + file, bytes);
        folder.writeMesh("export/collider.fbx", bytes);
        LoadedModel loaded = folder.load("export/" + file);
        output = loaded.output;
        return *loaded.model;
    }

    std::string path() const { return folder.meshesDirectory() + "export/" + file; }

    ModelFileFolder folder;
    std::string file;
    std::string output;
};

INSTANTIATE_TEST_SUITE_P(Encodings, FbxLoaderExportsTest, testing::ValuesIn(ENCODINGS),
                         [](const testing::TestParamInfo<const char*>& encoding) {
                             return std::string(encoding.param[0] == '\0' ? "Binary" : "Ascii");
                         });

} // namespace

TEST_P(FbxLoaderExportsTest, InterleavedMaterialsGiveEachMaterialItsOwnCorners)
{
    Model& model = load("two_material_box");
    EXPECT_EQ(output, "");
    // The box's triangles alternate between red and blue in the file.
    const std::vector<Entry> list = entries(model);
    ASSERT_EQ(list, (std::vector<Entry>{{texturePath("textures/red.png"), 18}, {texturePath("textures/blue.png"), 18},
                                         {texturePath("textures/green.png"), 36}}));
    const AssimpCorners theirs = assimpCorners(path());
    const std::vector<Vector4>& positions = model.meshData().positions();
    ASSERT_EQ(positions.size(), 72u);
    std::size_t start = 0;
    for (const char* material : {"red", "blue", "green"}) {
        const std::size_t count = static_cast<std::size_t>(list[start == 0 ? 0 : start == 18 ? 1 : 2].second);
        EXPECT_EQ(sorted(gridPoints(positions, start, count)), sorted(theirs.byMaterial.at(material))) << material;
        start += count;
    }
}

TEST_P(FbxLoaderExportsTest, HardEdgesKeepEachCornersOwnNormal)
{
    Model& model = load("hard_box");
    EXPECT_EQ(output, "");
    const MeshData& data = model.meshData();
    ASSERT_EQ(data.positions().size(), 36u);
    ASSERT_EQ(data.normals().size(), 36u);
    for (std::size_t t = 0; t < 12; ++t) {
        const Vector4* p = &data.positions()[3 * t];
        Vector4 face = minus(p[1], p[0]).cross(minus(p[2], p[0]));
        face.normalize();
        for (std::size_t c = 0; c < 3; ++c) {
            const Vector4& n = data.normals()[3 * t + c];
            EXPECT_NEAR(n.x(), face.x(), 1e-5) << "triangle " << t << " corner " << c;
            EXPECT_NEAR(n.y(), face.y(), 1e-5) << "triangle " << t << " corner " << c;
            EXPECT_NEAR(n.z(), face.z(), 1e-5) << "triangle " << t << " corner " << c;
        }
    }
}

TEST_P(FbxLoaderExportsTest, QuadsAndAnOctagonBecomeFansThatCoverThem)
{
    Model& model = load("quads");
    EXPECT_EQ(output, "");
    const MeshData& data = model.meshData();
    // Six quads of two triangles and an octagon of six.
    ASSERT_EQ(data.positions().size(), 3u * (12 + 6));
    double area = 0.0;
    for (std::size_t c = 0; c + 2 < data.positions().size(); c += 3) {
        area += triangleArea(data.positions()[c], data.positions()[c + 1], data.positions()[c + 2]);
    }
    const AssimpCorners theirs = assimpCorners(path());
    std::vector<Point> all;
    for (const auto& [name, corners] : theirs.byMaterial) {
        all.insert(all.end(), corners.begin(), corners.end());
    }
    EXPECT_EQ(all.size(), data.positions().size());
    EXPECT_NEAR(area, theirs.area, 1e-3 * theirs.area);
    double colliderArea = 0.0;
    for (const ColliderTriangle& t : model.collider().triangles()) {
        colliderArea += triangleArea(t.a, t.b, t.c);
    }
    EXPECT_EQ(model.collider().triangles().size(), 18u);
    EXPECT_NEAR(colliderArea, theirs.area, 1e-3 * theirs.area);
}

TEST_P(FbxLoaderExportsTest, AConcavePolygonIsCoveredOnce)
{
    Model& model = load("concave");
    EXPECT_EQ(output, "");
    const std::vector<Vector4>& positions = model.meshData().positions();
    const AssimpCorners theirs = assimpCorners(path());
    ASSERT_EQ(positions.size(), 3u * 4);
    EXPECT_EQ(theirs.byMaterial.begin()->second.size(), positions.size());
    // Three unit squares at the file's scale of 100. Assimp's triangles overlap outside the L
    // and cover 4 of them.
    double area = 0.0;
    for (std::size_t c = 0; c + 2 < positions.size(); c += 3) {
        area += triangleArea(positions[c], positions[c + 1], positions[c + 2]);
    }
    EXPECT_NEAR(area, 3e4, 1e-2);
    EXPECT_EQ(model.collider().triangles().size(), 4u);
}

TEST_P(FbxLoaderExportsTest, ShearedChildrenLieWhereAssimpPutsThem)
{
    Model& model = load("sheared_chain");
    EXPECT_EQ(output, "");
    const AssimpCorners theirs = assimpCorners(path());
    std::vector<Point> all;
    for (const auto& [name, corners] : theirs.byMaterial) {
        all.insert(all.end(), corners.begin(), corners.end());
    }
    const std::vector<Vector4>& positions = model.meshData().positions();
    ASSERT_EQ(positions.size(), 3u * 36);
    EXPECT_EQ(sorted(gridPoints(positions, 0, positions.size())), sorted(all));
    std::vector<Vector4> colliderCorners;
    for (const ColliderTriangle& t : model.collider().triangles()) {
        colliderCorners.insert(colliderCorners.end(), {t.a, t.b, t.c});
    }
    EXPECT_EQ(sorted(gridPoints(colliderCorners, 0, colliderCorners.size())), sorted(all));
    // The flat faces' normals stay perpendicular to them, with the file's unit length.
    for (std::size_t t = 0; t < positions.size() / 3; ++t) {
        const Vector4* p = &positions[3 * t];
        Vector4 face = minus(p[1], p[0]).cross(minus(p[2], p[0]));
        face.normalize();
        for (std::size_t c = 0; c < 3; ++c) {
            const Vector4& n = model.meshData().normals()[3 * t + c];
            EXPECT_NEAR(n.x() * face.x() + n.y() * face.y() + n.z() * face.z(), 1.0, 1e-4) << "triangle " << t;
        }
    }
}
