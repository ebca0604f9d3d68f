// Every mapping and reference mode the loader tells apart, for normals, UVs and materials, read
// from binary and ASCII files alike.
#include <gtest/gtest.h>

#include "tests/gl/LoaderFixtures.h"
#include "tests/gl/ModelFileFolder.h"

namespace {

using fbxwriter::ElementMode;
using fbxwriter::MeshDescription;

// Pairs a name, used in the generated test names, with the options passed to writeModel.
struct Encoding {
    const char* name;
    fbxwriter::WriteOptions options;
};

// Two binary versions, one of them compressed, and one ASCII. Every mode case runs under all
// three.
const Encoding ENCODINGS[] = {
    {"Binary7400", binary7400()}, {"Binary7500Compressed", binary7500Compressed()}, {"Ascii7400", ascii7400()}};

// The quad mesh's corners use control points 0, 1, 2, 0, 2, 3.
struct NormalCase {
    const char* name;
    // Mapping, then reference, as written into the layer element.
    ElementMode mode;
    std::vector<fbx::Double3> normals;
    // The element's index array, left empty for Direct references.
    std::vector<int> indices;
    // The normal expected at each of the six loaded corners, in corner order, with w = 1.
    std::vector<Float4> perCorner;
};

// The quad lies in the XY plane and winds counter-clockwise seen from +Z.
const std::vector<Float4> FACE_NORMALS(6, Float4{0, 0, 1, 1});

// Worked case ByControlPointIndexToDirect: indices {1, 0, 1, 0} give points 0 to 3 the normals
// (0,1,0), (1,0,0), (0,1,0), (1,0,0). Corners over points 0, 1, 2, 0, 2, 3 then read (0,1,0),
// (1,0,0), (0,1,0), (0,1,0), (0,1,0), (1,0,0). ByPolygonVertexShort has four normals, so corners 4
// and 5 take the face's (0, 0, 1).
const NormalCase NORMAL_CASES[] = {
    // Each corner has its own normal.
    {"ByPolygonVertexDirect",
     {"ByPolygonVertex", "Direct"},
     {{0, 0, 1}, {0.25, 0, 1}, {0.5, 0, 1}, {0.75, 0, 1}, {1, 0, 1}, {1.25, 0, 1}},
     {},
     {{0, 0, 1, 1}, {0.25f, 0, 1, 1}, {0.5f, 0, 1, 1}, {0.75f, 0, 1, 1}, {1, 0, 1, 1}, {1.25f, 0, 1, 1}}},
    // Through the index array.
    {"ByPolygonVertexIndexToDirect",
     {"ByPolygonVertex", "IndexToDirect"},
     {{0, 0, 1}, {0.25, 0, 1}, {0.5, 0, 1}, {0.75, 0, 1}, {1, 0, 1}, {1.25, 0, 1}},
     {5, 4, 3, 2, 1, 0},
     {{1.25f, 0, 1, 1}, {1, 0, 1, 1}, {0.75f, 0, 1, 1}, {0.5f, 0, 1, 1}, {0.25f, 0, 1, 1}, {0, 0, 1, 1}}},
    {"ByControlPointDirect",
     {"ByControlPoint", "Direct"},
     {{0, 1, 0}, {0.5, 1, 0}, {1, 1, 0}, {1.5, 1, 0}},
     {},
     {{0, 1, 0, 1}, {0.5f, 1, 0, 1}, {1, 1, 0, 1}, {0, 1, 0, 1}, {1, 1, 0, 1}, {1.5f, 1, 0, 1}}},
    {"ByControlPointIndexToDirect",
     {"ByControlPoint", "IndexToDirect"},
     {{1, 0, 0}, {0, 1, 0}},
     {1, 0, 1, 0},
     {{0, 1, 0, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}, {0, 1, 0, 1}, {0, 1, 0, 1}, {1, 0, 0, 1}}},
    // The reader takes a written "Index" as index to direct.
    {"ByControlPointIndex",
     {"ByControlPoint", "Index"},
     {{1, 0, 0}, {0, 1, 0}},
     {1, 0, 1, 0},
     {{0, 1, 0, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}, {0, 1, 0, 1}, {0, 1, 0, 1}, {1, 0, 0, 1}}},
    // Each corner takes its polygon's normal.
    {"ByPolygonDirect",
     {"ByPolygon", "Direct"},
     {{1, 0, 0}, {0, 1, 0}},
     {},
     {{1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}, {0, 1, 0, 1}, {0, 1, 0, 1}}},
    {"ByPolygonIndexToDirect",
     {"ByPolygon", "IndexToDirect"},
     {{1, 0, 0}, {0, 1, 0}},
     {1, 0},
     {{0, 1, 0, 1}, {0, 1, 0, 1}, {0, 1, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}}},
    {"AllSame", {"AllSame", "Direct"}, {{1, 0, 0}}, {}, std::vector<Float4>(6, Float4{1, 0, 0, 1})},
    // Without normals from the file, or where a list ends early, a corner takes its face's.
    {"NoElement", {"ByPolygonVertex", "Direct"}, {}, {}, FACE_NORMALS},
    {"ByPolygonVertexShort",
     {"ByPolygonVertex", "Direct"},
     {{1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}},
     {},
     {{1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}, {0, 0, 1, 1}, {0, 0, 1, 1}}},
    {"ByEdge", {"ByEdge", "Direct"}, {{1, 0, 0}}, {}, FACE_NORMALS},
};

struct UvCase {
    const char* name;
    ElementMode mode;
    std::vector<fbx::Double2> uvs;
    std::vector<int> indices;
    // The UV expected at each of the six loaded corners, in corner order.
    std::vector<Float2> perCorner;
};

// Six (0, 0) pairs, the value every corner gets when the file has no UVs.
const std::vector<Float2> NO_UVS(6, Float2{0, 0});

// Worked case ByControlPointIndexToDirect: indices {1, 1, 0, 0} give points 0 and 1 the UV (1, 1)
// and points 2 and 3 the UV (0, 1). Corners over 0, 1, 2, 0, 2, 3 then read (1,1), (1,1), (0,1),
// (1,1), (0,1), (0,1).
const UvCase UV_CASES[] = {
    {"ByPolygonVertexDirect",
     {"ByPolygonVertex", "Direct"},
     {{0, 0.5}, {0.125, 0.5}, {0.25, 0.5}, {0.375, 0.5}, {0.5, 0.5}, {0.625, 0.5}},
     {},
     {{0, 0.5f}, {0.125f, 0.5f}, {0.25f, 0.5f}, {0.375f, 0.5f}, {0.5f, 0.5f}, {0.625f, 0.5f}}},
    {"ByPolygonVertexIndexToDirect",
     {"ByPolygonVertex", "IndexToDirect"},
     {{0, 0}, {1, 0}, {0.5, 1}},
     {0, 1, 2, 2, 1, 0},
     {{0, 0}, {1, 0}, {0.5f, 1}, {0.5f, 1}, {1, 0}, {0, 0}}},
    {"ByPolygonVertexIndex",
     {"ByPolygonVertex", "Index"},
     {{0, 0}, {1, 0}, {0.5, 1}},
     {0, 1, 2, 2, 1, 0},
     {{0, 0}, {1, 0}, {0.5f, 1}, {0.5f, 1}, {1, 0}, {0, 0}}},
    // A corner takes its control point's UV, through the index array where there is one.
    {"ByControlPointDirect",
     {"ByControlPoint", "Direct"},
     {{0.25, 0}, {0.5, 0}, {0.75, 0}, {1, 0}},
     {},
     {{0.25f, 0}, {0.5f, 0}, {0.75f, 0}, {0.25f, 0}, {0.75f, 0}, {1, 0}}},
    {"ByControlPointIndexToDirect",
     {"ByControlPoint", "IndexToDirect"},
     {{0, 1}, {1, 1}},
     {1, 1, 0, 0},
     {{1, 1}, {1, 1}, {0, 1}, {1, 1}, {0, 1}, {0, 1}}},
    {"ByPolygonIndexToDirect",
     {"ByPolygon", "IndexToDirect"},
     {{0, 1}, {1, 1}},
     {1, 0},
     {{1, 1}, {1, 1}, {1, 1}, {0, 1}, {0, 1}, {0, 1}}},
    // Where a list ends early, the corners past it get (0, 0).
    {"ByPolygonVertexShort",
     {"ByPolygonVertex", "IndexToDirect"},
     {{0.5, 0.5}},
     {0, 0, 0},
     {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0}}},
    {"NoElement", {"ByPolygonVertex", "Direct"}, {}, {}, NO_UVS},
};

// The node's materials carry a.png and b.png; entries name them without TEXTURES_PATH.
struct MaterialCase {
    const char* name;
    ElementMode mode;
    // Material slots per polygon, per corner or once for all, as the mode's mapping says.
    std::vector<int> indices;
    // Expected entries and their corner counts, in slot order.
    std::vector<Entry> entries;
};

// Worked case ByPolygonShort: the one index puts the first triangle in slot 1, and the second goes
// to slot 0. The entries still come out in slot order, a.png 3 then b.png 3. ByPolygonVertex {0,
// 0, 0, 0, 1, 1} counts corners instead: four for a.png and two for b.png.
const MaterialCase MATERIAL_CASES[] = {
    {"AllSame", {"AllSame", "IndexToDirect"}, {0}, {{"a.png", 6}}},
    {"ByPolygon", {"ByPolygon", "IndexToDirect"}, {0, 1}, {{"a.png", 3}, {"b.png", 3}}},
    // The index picks the material.
    {"ByPolygonOneRun", {"ByPolygon", "IndexToDirect"}, {1, 1}, {{"b.png", 6}}},
    {"AllSameSecond", {"AllSame", "IndexToDirect"}, {1}, {{"b.png", 6}}},
    {"ByPolygonVertex",
     {"ByPolygonVertex", "IndexToDirect"},
     {0, 0, 0, 0, 1, 1},
     {{"a.png", 4}, {"b.png", 2}}},
    // Without indices, or under a mapping without them, every corner is in slot 0.
    {"ByPolygonEmpty", {"ByPolygon", "IndexToDirect"}, {}, {{"a.png", 6}}},
    {"ByPolygonVertexEmpty", {"ByPolygonVertex", "IndexToDirect"}, {}, {{"a.png", 6}}},
    {"ByPolygonShort", {"ByPolygon", "IndexToDirect"}, {1}, {{"a.png", 3}, {"b.png", 3}}},
    {"ByEdge", {"ByEdge", "IndexToDirect"}, {0, 1}, {{"a.png", 6}}},
};

// Joins case and encoding, e.g. ByPolygonVertexDirect_Ascii7400. googletest allows only letters,
// digits and underscores in these names, and every case name keeps to them.
template <typename Case>
std::string caseName(const testing::TestParamInfo<std::tuple<Case, Encoding>>& info)
{
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
}

// googletest finds these overloads through argument-dependent lookup and prints a parameter by its
// name rather than as raw bytes.
void PrintTo(const NormalCase& c, std::ostream* os) { *os << c.name; }
void PrintTo(const UvCase& c, std::ostream* os) { *os << c.name; }
void PrintTo(const MaterialCase& c, std::ostream* os) { *os << c.name; }
void PrintTo(const Encoding& e, std::ostream* os) { *os << e.name; }

// Writes the quad with the given layout under a node with the a.png and b.png materials and
// loads it as a static model.
Model& loadQuad(ModelFileFolder& folder, const MeshDescription& mesh, const Encoding& encoding)
{
    fbxwriter::SceneDescription scene;
    // Slot 0 carries a.png and slot 1 carries b.png, the two materials the material cases pick
    // between.
    addMeshNode(scene, mesh, -1, {materialWith({fileTexture("a.png")}), materialWith({fileTexture("b.png")})});
    folder.writeModel("quad/quad.fbx", scene, encoding.options);
    const LoadedModel loaded = folder.load("quad/quad.fbx");
    // Every mode here must load without printing a line.
    EXPECT_EQ(loaded.output, "");
    return *loaded.model;
}

class NormalModeTest : public testing::TestWithParam<std::tuple<NormalCase, Encoding>> {};
class UvModeTest : public testing::TestWithParam<std::tuple<UvCase, Encoding>> {};
class MaterialModeTest : public testing::TestWithParam<std::tuple<MaterialCase, Encoding>> {};

// Crosses each normal case with the three encodings; caseName names each combination.
INSTANTIATE_TEST_SUITE_P(Files, NormalModeTest, testing::Combine(testing::ValuesIn(NORMAL_CASES), testing::ValuesIn(ENCODINGS)),
                         caseName<NormalCase>);
INSTANTIATE_TEST_SUITE_P(Files, UvModeTest, testing::Combine(testing::ValuesIn(UV_CASES), testing::ValuesIn(ENCODINGS)),
                         caseName<UvCase>);
INSTANTIATE_TEST_SUITE_P(Files, MaterialModeTest,
                         testing::Combine(testing::ValuesIn(MATERIAL_CASES), testing::ValuesIn(ENCODINGS)),
                         caseName<MaterialCase>);

} // namespace

TEST_P(NormalModeTest, CornersGetTheNormalOfTheirControlPoint)
{
    const NormalCase& c = std::get<0>(GetParam());
    MeshDescription mesh = quadMesh("Quad");
    mesh.normals = c.normals;
    mesh.normalIndices = c.indices;
    mesh.normalMode = c.mode;
    ModelFileFolder folder;
    // float4s turns the loaded normals into Float4 values, so whole lists compare at once.
    EXPECT_EQ(float4s(loadQuad(folder, mesh, std::get<1>(GetParam())).meshData().normals()), c.perCorner);
}

TEST_P(UvModeTest, CornersGetTheirUVs)
{
    const UvCase& c = std::get<0>(GetParam());
    MeshDescription mesh = quadMesh("Quad");
    mesh.uvs = c.uvs;
    mesh.uvIndices = c.indices;
    mesh.uvMode = c.mode;
    ModelFileFolder folder;
    EXPECT_EQ(float2s(loadQuad(folder, mesh, std::get<1>(GetParam())).meshData().uvs()), c.perCorner);
}

TEST_P(MaterialModeTest, RunsOfMaterialIndicesGiveTheEntryCounts)
{
    const MaterialCase& c = std::get<0>(GetParam());
    MeshDescription mesh = quadMesh("Quad");
    mesh.materialIndices = c.indices;
    mesh.materialMode = c.mode;
    mesh.emptyMaterialElement = true;
    ModelFileFolder folder;
    std::vector<Entry> expected = c.entries;
    // The cases name files without TEXTURES_PATH, and texturePath adds it to match the names in
    // the loaded entries.
    for (Entry& entry : expected) {
        entry.first = texturePath(entry.first);
    }
    EXPECT_EQ(entries(loadQuad(folder, mesh, std::get<1>(GetParam()))), expected);
}
