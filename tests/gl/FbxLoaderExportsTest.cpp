// Models exported by a modelling tool (tests/fixtures/fbx, binary FBX 7.4 and an ASCII copy of
// each): the loader's lists against Assimp's reading of the same files.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "tests/gl/AssimpCorners.h"
#include "tests/gl/FlatNormals.h"
#include "tests/gl/LoaderFixtures.h"
#include "tests/gl/LoaderMessages.h"
#include "tests/gl/ModelFileFolder.h"

namespace {

std::string fixture(const std::string& name)
{
    std::ifstream in(std::string(SABLEWICK_SOURCE_DIR) + "/tests/fixtures/fbx/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    EXPECT_FALSE(bytes.str().empty()) << name;
    return bytes.str();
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

TEST_P(FbxLoaderExportsTest, EachMaterialSlotGetsItsOwnCorners)
{
    const struct {
        const char* file;
        // Material names in entry order, with their corner counts.
        std::vector<std::pair<std::string, int>> materials;
    } cases[] = {
        // The box's triangles alternate between red and blue in the file.
        {"two_material_box", {{"red", 18}, {"blue", 18}, {"green", 36}}},
        // Three slots, the middle one unused.
        {"unused_slot_box", {{"red", 18}, {"green", 18}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        Model& model = load(c.file);
        EXPECT_EQ(output, "");
        std::vector<Entry> expected;
        for (const auto& [material, count] : c.materials) {
            expected.emplace_back(texturePath("textures/" + material + ".png"), count);
        }
        ASSERT_EQ(entries(model), expected);
        const AssimpCorners theirs = assimpCorners(path());
        ASSERT_EQ(theirs.byMaterial.size(), c.materials.size());
        std::size_t start = 0;
        for (const auto& [material, count] : c.materials) {
            const std::size_t corners = static_cast<std::size_t>(count);
            EXPECT_EQ(sorted(gridPoints(model.meshData().positions(), start, corners)),
                      sorted(theirs.byMaterial.at(material)))
                << material;
            start += corners;
        }
        EXPECT_EQ(start, model.meshData().positions().size());
    }
}

TEST_P(FbxLoaderExportsTest, FlatFacesKeepOutwardNormalsOnTheirFrontSide)
{
    const struct {
        const char* file;
        std::size_t corners;
    } cases[] = {
        {"hard_box", 36},
        // Scaled by (-1, 1, 1).
        {"mirrored_cube", 36},
        // A sphere of 16 x 8 faces scaled by (1, 1, 0.25).
        {"flat_sphere", 3 * (2 * 16 + 2 * 16 * 6)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        Model& model = load(c.file);
        EXPECT_EQ(output, "");
        const MeshData& data = model.meshData();
        ASSERT_EQ(data.positions().size(), c.corners);
        ASSERT_EQ(data.normals().size(), c.corners);
        const AssimpCorners theirs = assimpCorners(path());
        std::vector<Point> all;
        for (const auto& [name, corners] : theirs.byMaterial) {
            all.insert(all.end(), corners.begin(), corners.end());
        }
        EXPECT_EQ(sorted(gridPoints(data.positions(), 0, c.corners)), sorted(all));
        // Each corner's normal is its face's, taken from the winding (the front side), and
        // points away from the centre of the convex shape.
        const FlatNormals fit = flatNormals(data);
        EXPECT_LT(fit.medianErrorDegrees, 1e-2);
        EXPECT_EQ(fit.facing, c.corners);
        EXPECT_EQ(fit.outward, c.corners);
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

TEST_P(FbxLoaderExportsTest, NonPlanarQuadsLoadEveryCornerAssimpReads)
{
    // The stock monkey of a modelling tool as it exports by default, and a grid of quads on waves.
    const struct {
        const char* name;
        std::size_t corners;
    } cases[] = {{"monkey", 2904}, {"rolling_grid", 864}};
    for (const auto& c : cases) {
        Model& model = load(c.name);
        EXPECT_EQ(output, "") << c.name;
        const std::vector<Vector4>& positions = model.meshData().positions();
        const AssimpCorners theirs = assimpCorners(path());
        std::vector<Point> all;
        for (const auto& [material, corners] : theirs.byMaterial) {
            all.insert(all.end(), corners.begin(), corners.end());
        }
        ASSERT_EQ(positions.size(), c.corners) << c.name;
        EXPECT_EQ(all.size(), c.corners) << c.name;
        // The same points, though a non-planar quad may be split along the other diagonal.
        std::vector<Point> ours = sorted(gridPoints(positions, 0, positions.size()));
        ours.erase(std::unique(ours.begin(), ours.end()), ours.end());
        all = sorted(all);
        all.erase(std::unique(all.begin(), all.end()), all.end());
        EXPECT_EQ(ours, all) << c.name;
        double area = 0.0;
        for (std::size_t k = 0; k + 2 < positions.size(); k += 3) {
            area += triangleArea(positions[k], positions[k + 1], positions[k + 2]);
        }
        EXPECT_NEAR(area, theirs.area, 1e-3 * theirs.area) << c.name;
        EXPECT_EQ(model.collider().triangles().size(), c.corners / 3) << c.name;
    }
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

TEST_P(FbxLoaderExportsTest, EveryMeshDrawsWithItsOwnSlotsTextureOrNone)
{
    const struct {
        const char* file;
        // Entry names (a texture's file stem, or none) with their corner counts, in entry order.
        std::vector<std::pair<std::string, int>> entries;
        // Assimp's material names by the entry each belongs to.
        std::map<std::string, std::string> assimpMaterials;
    } cases[] = {
        // A bare cube, a textured cylinder, a colour-only cone, a textured sphere, a bare cube.
        {"mixed_primitives",
         {{"", 36}, {"wood", 84}, {"", 42}, {"stone", 144}, {"", 36}},
         {{"DefaultMaterial", ""}, {"wood", "wood"}, {"paint", ""}, {"stone", "stone"}}},
        // A label round the side and colour-only caps.
        {"barrel", {{"label", 48}, {"", 36}}, {{"label", "label"}, {"lid", ""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        Model& model = load(c.file);
        EXPECT_EQ(output, "");
        std::vector<Entry> expected;
        for (const auto& [stem, count] : c.entries) {
            expected.emplace_back(stem.empty() ? UNTEXTURED_ENTRY : texturePath("textures/" + stem + ".png"), count);
        }
        ASSERT_EQ(entries(model), expected);
        const std::vector<Vector4>& positions = model.meshData().positions();
        EXPECT_EQ(model.textureListVertexCount(), static_cast<int>(positions.size()));
        std::map<std::string, std::vector<Point>> ours;
        std::size_t start = 0;
        for (const auto& [stem, count] : c.entries) {
            const std::vector<Point> corners = gridPoints(positions, start, static_cast<std::size_t>(count));
            ours[stem].insert(ours[stem].end(), corners.begin(), corners.end());
            start += static_cast<std::size_t>(count);
        }
        std::map<std::string, std::vector<Point>> theirs;
        for (const auto& [material, corners] : assimpCorners(path()).byMaterial) {
            ASSERT_EQ(c.assimpMaterials.count(material), 1u) << material;
            std::vector<Point>& into = theirs[c.assimpMaterials.at(material)];
            into.insert(into.end(), corners.begin(), corners.end());
        }
        // The same corners, though an n-gon may be split along other diagonals.
        const auto distinct = [](std::vector<Point> points) {
            points = sorted(std::move(points));
            points.erase(std::unique(points.begin(), points.end()), points.end());
            return points;
        };
        ASSERT_EQ(ours.size(), theirs.size());
        for (auto& [stem, corners] : ours) {
            EXPECT_EQ(corners.size(), theirs[stem].size()) << "entry '" << stem << "'";
            EXPECT_EQ(distinct(corners), distinct(theirs[stem])) << "entry '" << stem << "'";
        }
    }
}

TEST_P(FbxLoaderExportsTest, LooseEdgesAfterTheFacesLeaveTheFacesWhole)
{
    // Two quads of a board and two loose posts, which the exporter writes after the faces as one
    // polygon of their four ends (a bow tie), without normals or UVs.
    Model& model = load("fence");
    EXPECT_EQ(output, leftOut("Fence", 2, 4, "it crosses itself") + leftOut("Fence", 2, 4, "it crosses itself"));
    const MeshData& data = model.meshData();
    ASSERT_EQ(data.positions().size(), 12u);
    EXPECT_EQ(entries(model), (std::vector<Entry>{{UNTEXTURED_ENTRY, 12}}));
    EXPECT_EQ(flatNormals(data).facing, 12u);
    EXPECT_EQ(model.collider().triangles().size(), 4u);
}

TEST(FbxLoaderSecondExporterTest, AFileWithoutNormalsLightsEachFaceByItsWinding)
{
    // A box of quads written by another exporter, which gives no normal element.
    ModelFileFolder folder;
    const std::string bytes = fixture("assimp_box_without_normals.fbx");
    folder.writeMesh("box/box.fbx", bytes);
    folder.writeMesh("box/collider.fbx", bytes);
    const LoadedModel loaded = folder.load("box/box.fbx");
    EXPECT_EQ(loaded.output, "");
    const MeshData& data = loaded.model->meshData();
    ASSERT_EQ(data.positions().size(), 36u);
    const FlatNormals fit = flatNormals(data);
    EXPECT_EQ(fit.facing, 36u);
    EXPECT_EQ(fit.outward, 36u);
    EXPECT_EQ(entries(*loaded.model), (std::vector<Entry>{{UNTEXTURED_ENTRY, 36}}));
}
