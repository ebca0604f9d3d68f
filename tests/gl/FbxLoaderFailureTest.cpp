// Model files that do not load: the loader's exact lines, and the empty model that results.
#include <algorithm>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "tests/gl/LoaderFixtures.h"
#include "tests/gl/LoaderMessages.h"
#include "tests/gl/ModelFileFolder.h"

namespace {

// Two triangles with one textured material.
std::string quadFile()
{
    fbxwriter::MeshDescription quad = quadMesh("Quad");
    // Both polygons sit in slot 0, so the one a.png material covers all six corners, which is the
    // single entry of 6 that the loaded-model test below expects.
    quad.materialIndices = {0, 0};
    fbxwriter::SceneDescription scene;
    // The -1 fills the parent argument, where other calls in these tests pass an existing node's
    // index. The material list gives the node its slot 0.
    addMeshNode(scene, quad, -1, {materialWith({fileTexture("a.png")})});
    // Written with empty options. The bytes serve twice: whole, as an intact collider, and cut to
    // 27 bytes, as a truncated model, so the written file must be longer than that.
    return fbxwriter::writeScene(scene, {});
}

// One triangle named Tri whose geometry holds `inside` after its vertices.
std::string asciiTriangleWith(const std::string& inside)
{
    // Object 1 is the node and 2 is its geometry. The connections hang node 1 under the root 0 and
    // geometry 2 on node 1. `inside` lands after the three control points and before the geometry
    // closes, so an empty string leaves the geometry with no PolygonVertexIndex at all.
    return "FBXHeaderExtension:  {\n\tFBXVersion: 7400\n}\nObjects:  {\n"
           "\tGeometry: 2, \"Geometry::Tri\", \"Mesh\" {\n\t\tVertices: *9 {\n\t\t\ta: 0,0,0,1,0,0,0,1,0\n\t\t}\n" +
           inside + "\t}\n\tModel: 1, \"Model::Tri\", \"Mesh\" {\n\t}\n}\nConnections:  {\n"
           "\tC: \"OO\",1,0\n\tC: \"OO\",2,1\n}\n";
}

// A polygon's last corner is written as the bitwise complement of its control point, so -3 (~2)
// closes the triangle 0, 1, 2.
const char POLYGON[] = "\t\tPolygonVertexIndex: *3 {\n\t\t\ta: 0,1,-3\n\t\t}\n";

// A layer element record with the given mapping and reference lines (either may be empty) and arrays.
std::string element(const std::string& name, const std::string& mapping, const std::string& reference,
                    const std::string& arrays)
{
    // An empty value writes no line rather than an empty string. This is how the no-mapping and
    // no-reference cases leave the key out of the record.
    const auto line = [](const char* key, const std::string& value) {
        return value.empty() ? std::string() : "\t\t\t" + std::string(key) + ": \"" + value + "\"\n";
    };
    // The 0 after the element name is the layer index. Every array goes inside the record before
    // its closing brace.
    return "\t\t" + name + ": 0 {\n" + line("MappingInformationType", mapping) +
           line("ReferenceInformationType", reference) + arrays + "\t\t}\n";
}

// The declared count *N comes from the vector's size, so a written array always agrees with its
// own count. The mismatches the loader must catch are between arrays, not within one.
std::string array(const std::string& name, const std::vector<double>& values)
{
    std::string text;
    for (const double v : values) {
        // std::to_string prints six decimals, so {0, 1} becomes "0.000000,1.000000". No comma
        // precedes the first value.
        text += (text.empty() ? "" : ",") + std::to_string(v);
    }
    return "\t\t\t" + name + ": *" + std::to_string(values.size()) + " {\n\t\t\t\ta: " + text + "\n\t\t\t}\n";
}

// Checks x, y and z, but not w, of positions, normals and collider corners, and both UV
// components. `name` labels each failure with its case.
void expectAllFinite(const Model& model, const std::string& name)
{
    const auto finite = [](const Vector4& v) { return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z()); };
    // Pointers let one loop run the same check over the positions and the normals without copying
    // either list.
    for (const std::vector<Vector4>* list : {&model.meshData().positions(), &model.meshData().normals()}) {
        EXPECT_TRUE(std::all_of(list->begin(), list->end(), finite)) << name;
    }
    for (const Vector2& uv : model.meshData().uvs()) {
        EXPECT_TRUE(std::isfinite(uv.u) && std::isfinite(uv.v)) << name;
    }
    for (const ColliderTriangle& t : model.collider().triangles()) {
        EXPECT_TRUE(finite(t.a) && finite(t.b) && finite(t.c)) << name;
    }
}

// Holds one ModelFileFolder for tests that load a single model. Looped tests make their own per
// case, since every case writes the same paths.
class FbxLoaderFailureTest : public ::testing::Test {
protected:
    ModelFileFolder folder;
};

} // namespace

TEST_F(FbxLoaderFailureTest, AMissingModelAndColliderEachReportInitialisationAndImport)
{
    // Nothing is written first, so neither the model file nor its collider exists.
    const LoadedModel loaded = folder.load("lost/lost.fbx");
    const std::string missing = "Cannot open the file: No such file or directory";
    // The collider path comes from the model's folder: lost/lost.fbx under ../assets/meshes/ gives
    // lost/collider.fbx. Each missing file yields an initialisation line, then an import line.
    // NO_VERTICES follows the model's pair and comes before the collider's pair.
    EXPECT_EQ(loaded.output, initializeFailed() + importFailed("../assets/meshes/lost/lost.fbx", missing) + NO_VERTICES +
                                 initializeFailed() + importFailed("../assets/meshes/lost/collider.fbx", missing));
    EXPECT_TRUE(loaded.model->meshData().positions().empty());
    EXPECT_TRUE(loaded.model->meshData().indices().empty());
    EXPECT_TRUE(loaded.model->textures().empty());
    EXPECT_TRUE(loaded.model->collider().triangles().empty());
    // With no corners, no index data is uploaded at all.
    EXPECT_EQ(elementBufferBytes(*loaded.model), 0);
}

TEST_F(FbxLoaderFailureTest, ADamagedModelFileReportsTheImportWithTheReadersStatus)
{
    // One set of bytes serves twice: its 27-byte prefix is a damaged model, and the whole is the
    // intact collider.
    const std::string quad = quadFile();
    // Each case pairs file bytes with the reader's status, which importFailed wraps. The counts
    // come from the text: 12 normal values make 4 normals for 3 control points; 4 UV doubles make
    // 2 UVs, so index 2 is out of range; and four UVIndex entries exceed the triangle's 3 corners.
    const struct {
        const char* name;
        std::string bytes;
        std::string status;
    } cases[] = {
        {"cut after the header", quad.substr(0, 27),
         "Truncated file: the record list ends without its end marker at byte 27"},
        {"unterminated text", "FBXHeaderExtension:  {\n\tCreator: \"Sablewick\n}\n",
         "Damaged file: unterminated string on line 2"},
        {"not FBX", "P6\n1 1\n255\n\x01\x02\x03", "Damaged file: expected a record name, found 'P6' on line 1"},
        {"no version", "FBXHeaderExtension:  {\n}\n", "Not an FBX 7 file: the header has no FBX version"},
        {"no polygon list", asciiTriangleWith(""), "Damaged file: the geometry 'Tri' has no PolygonVertexIndex"},
        {"unknown mapping",
         asciiTriangleWith(POLYGON + element("LayerElementNormal", "ByCorner", "Direct", array("Normals", std::vector<double>(9, 0.0)))),
         "Damaged file: the geometry 'Tri' has a normal element with the unknown mapping 'ByCorner'"},
        {"no mapping", asciiTriangleWith(POLYGON + element("LayerElementUV",
         "", "Direct", array("UV", {0, 0, 1, 0, 0, 1}))),
         "Damaged file: the geometry 'Tri' has a UV element with no MappingInformationType"},
        {"unknown reference",
         asciiTriangleWith(POLYGON + element("LayerElementUV", "ByPolygonVertex", "Indexed", array("UV", {0, 0, 1, 0, 0, 1}))),
         "Damaged file: the geometry 'Tri' has a UV element with the unknown reference 'Indexed'"},
        {"no reference", asciiTriangleWith(POLYGON + element("LayerElementMaterial",
         "ByPolygon", "", array("Materials", {0}))),
         "Damaged file: the geometry 'Tri' has a material element with no ReferenceInformationType"},
        {"material indices past the polygons",
         asciiTriangleWith(POLYGON + element("LayerElementMaterial", "ByPolygon", "IndexToDirect",
                                             array("Materials", std::vector<double>(1000, 0.0)))),
         "Damaged file: the geometry 'Tri' has 1000 material indices for 1 polygons"},
        {"normals past the control points",
         asciiTriangleWith(POLYGON + element("LayerElementNormal", "ByControlPoint", "Direct",
                                             array("Normals", {1, 0, 0, 0, 0, 1, 0, 1, 0, 1, 0, 0}))),
         "Damaged file: the geometry 'Tri' has 4 normal values for 3 control points"},
        {"UV indices past the corners",
         asciiTriangleWith(POLYGON + element("LayerElementUV", "ByPolygonVertex", "IndexToDirect",
                                             array("UV", {0, 0, 1, 0, 0, 1}) + array("UVIndex", {0, 1, 2, 0}))),
         "Damaged file: the geometry 'Tri' has 4 UV indices for 3 polygon corners"},
        {"UV index past the UVs",
         asciiTriangleWith(POLYGON + element("LayerElementUV", "ByPolygonVertex", "IndexToDirect",
                                             array("UV", {0, 0, 1, 0}) + array("UVIndex", {0, 1, 2}))),
         "Damaged file: the geometry 'Tri' has the UV index 2 outside its 2 values"},
    };
    for (const auto& c : cases) {
        // A fresh folder per case, because every case writes the same two file names.
        ModelFileFolder run;
        run.writeMesh("broken/broken.fbx", c.bytes);
        // The collider is the intact quad, so its two triangles show that a damaged model does not
        // stop the collider beside it from loading.
        run.writeMesh("broken/collider.fbx", quad);
        const LoadedModel loaded = run.load("broken/broken.fbx");
        // Unlike a missing file, a file that exists but fails to import gives no initialisation
        // line, only the import line and then NO_VERTICES.
        EXPECT_EQ(loaded.output, importFailed("../assets/meshes/broken/broken.fbx", c.status) + NO_VERTICES) << c.name;
        EXPECT_TRUE(loaded.model->meshData().positions().empty()) << c.name;
        EXPECT_TRUE(loaded.model->textures().empty()) << c.name;
        EXPECT_EQ(elementBufferBytes(*loaded.model), 0) << c.name;
        // The collider beside it still loads.
        EXPECT_EQ(loaded.model->collider().triangles().size(), 2u) << c.name;
    }
}

TEST_F(FbxLoaderFailureTest, ALoadedModelPrintsNothingAndUploadsOneIndexPerCorner)
{
    folder.writeMesh("good/good.fbx", quadFile());
    folder.writeMesh("good/collider.fbx", quadFile());
    const LoadedModel loaded = folder.load("good/good.fbx");
    EXPECT_EQ(loaded.output, "");
    // Two triangles of three corners give six indices of sizeof(int) bytes each, e.g. 24 bytes
    // with a four-byte int.
    EXPECT_EQ(elementBufferBytes(*loaded.model), 6 * static_cast<int>(sizeof(int)));
    // Both triangles are in slot 0, so a single entry covers all six corners.
    EXPECT_EQ(entries(*loaded.model), (std::vector<Entry>{{texturePath("a.png"), 6}}));
}

TEST_F(FbxLoaderFailureTest, EachPolygonIsTriangulatedOrLeftOutWithItsLineAndTheRestLoads)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    // A flat unit quad for the normal and UV cases. Its positions are all finite, so only the
    // attribute is at fault.
    const std::vector<fbx::Double3> quad{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const fbx::Double3 unscaled{1, 1, 1};
    // One normal or UV per corner of the odd mesh: its triangle's three, then the quad's four.
    const auto withNormal = [](const fbx::Double3& odd) {
        // Index 5 is the quad's third corner, after the triangle's three. Every other normal is
        // (0, 0, 1).
        std::vector<fbx::Double3> normals(7, {0, 0, 1});
        normals[5] = odd;
        return normals;
    };
    const auto withUV = [](const fbx::Double2& odd) {
        std::vector<fbx::Double2> uvs(7, {0.5, 0.5});
        // Index 4 is the quad's second corner, after the triangle's three.
        uvs[4] = odd;
        return uvs;
    };
    const struct {
        const char* name;
        std::vector<fbx::Double3> points;
        std::vector<int> polygon;
        // How many triangles the odd polygon yields: 4 for the concave hexagon, 2 for the bent
        // quad, 1 once the repeated corner of {0, 1, 2, 2} is dropped, and 0 for a collinear or
        // left-out polygon.
        std::size_t triangles;
        // The reason in the left-out line. It is empty both when the polygon loads and when it is
        // dropped without a line, as in the zero-area case.
        std::string reason;
        std::vector<fbx::Double3> normals;
        std::vector<fbx::Double2> uvs;
        // Scaling of the odd node. In the last case, 1e10 times 1e30 gives 1e40, beyond the float
        // maximum of about 3.4e38, while the first triangle's corners reach only 1e30 and stay
        // finite.
        fbx::Double3 scaling;
    } cases[] = {
        {"concave", {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}}, {0, 1, 2, 3, 4, 5}, 4,
         "", {}, {}, unscaled},
        {"gently non-planar", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0.001}, {0, 1, 0}}, {0, 1, 2, 3}, 2, "", {}, {}, unscaled},
        {"repeated corner", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {0, 1, 2, 2}, 1, "", {}, {}, unscaled},
        {"zero area", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, {0, 1, 2, 3}, 0, "", {}, {}, unscaled},
        {"bow tie", {{0, 0, 0}, {1, 1, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2, 3}, 0,
         "it crosses itself", {}, {}, unscaled},
        {"NaN corner of a triangle", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {nan, 0, 0}}, {0, 1, 3}, 0,
         "a corner's position is not finite", {}, {}, unscaled},
        {"infinite corner of a quad", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, infinity, 0}}, {0, 1, 2, 3}, 0,
         "a corner's position is not finite", {}, {}, unscaled},
        {"corner past the float range", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1e39, 0}}, {0, 1, 2, 3}, 0,
         "a corner's position is not finite", {}, {}, unscaled},
        {"NaN normal", quad, {0, 1, 2, 3}, 0, "a corner's normal is not finite", withNormal({0, nan, 1}), {}, unscaled},
        {"infinite UV", quad, {0, 1, 2, 3}, 0, "a corner's UV is not finite", {}, withUV({infinity, 0}), unscaled},
        {"corner placed past the float range", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1e10, 0, 0}, {1e10, 1e10, 0}},
         {0, 3, 4}, 0, "a corner is not finite once placed by its node", {}, {}, {1e30, 1e30, 1e30}},
    };
    for (const auto& c : cases) {
        fbxwriter::SceneDescription scene;
        addMeshNode(scene, quadMesh("First"));
        // The first polygon, a triangle over points 0, 1 and 2, is finite in every case, so only
        // the second polygon is under test.
        fbxwriter::MeshDescription odd = meshOf("Odd", c.points, {{0, 1, 2}, c.polygon});
        odd.normals = c.normals;
        odd.uvs = c.uvs;
        // ByPolygonVertex with Direct makes the seven normals or UVs map one per corner, as the
        // lambdas above lay them out.
        odd.uvMode = {"ByPolygonVertex", "Direct"};
        // addMeshNode returns the new node's index, so only the odd node gets the case's scaling.
        scene.nodes[static_cast<std::size_t>(addMeshNode(scene, odd))].transform.scaling = c.scaling;
        // The quads before and after the odd mesh show that leaving a polygon out disturbs neither
        // neighbour.
        addMeshNode(scene, quadMesh("Last"));
        ModelFileFolder run;
        run.writeMesh("odd/odd.fbx", scene);
        run.writeMesh("odd/collider.fbx", scene);
        // Model and collider are read from the same scene, so both see the odd polygon.
        const LoadedModel loaded = run.load("odd/odd.fbx");
        const std::string line =
            c.reason.empty() ? "" : leftOut("Odd", 1, static_cast<int>(c.polygon.size()), c.reason);
        // The collider has no normals or UVs to refuse.
        const bool colliderRefuses = c.normals.empty() && c.uvs.empty();
        // A position problem is reported by the model and again by the collider; a normal or UV
        // problem is reported only by the model.
        EXPECT_EQ(loaded.output, line + (colliderRefuses ? line : "")) << c.name;
        // Both quads and the odd mesh's triangle load, in the model and in the collider.
        const std::size_t triangles = 2 + 1 + c.triangles + 2;
        // Static models lay out three positions per triangle. The concave case gives 2 + 1 + 4 + 2
        // = 9 triangles and 27 positions.
        EXPECT_EQ(loaded.model->meshData().positions().size(), 3 * triangles) << c.name;
        // The entries' counts must add up to every loaded corner, so a left-out polygon takes
        // corners from no entry.
        int listed = 0;
        for (const Entry& entry : entries(*loaded.model)) {
            listed += entry.second;
        }
        EXPECT_EQ(listed, static_cast<int>(3 * triangles)) << c.name;
        // Where only the model refuses a normal or UV, the collider keeps the odd quad as two
        // triangles. For the NaN normal that is 5 triangles in the model and 7 in the collider.
        EXPECT_EQ(loaded.model->collider().triangles().size(), colliderRefuses ? triangles : triangles + 2) << c.name;
        expectAllFinite(*loaded.model, c.name);
    }
}

TEST_F(FbxLoaderFailureTest, ANonFiniteTransformLeavesOutTheMeshesItWouldPlace)
{
    const double infinity = std::numeric_limits<double>::infinity();
    const struct {
        const char* name;
        fbxwriter::TransformDescription transform;
    } cases[] = {
        {"infinite scaling", [&] {
             fbxwriter::TransformDescription t;
             t.scaling = {infinity, 1, 1};
             return t;
         }()},
        {"NaN translation", [&] {
             fbxwriter::TransformDescription t;
             t.translation = {0, std::numeric_limits<double>::quiet_NaN(), 0};
             return t;
         }()},
        {"infinite rotation", [&] {
             fbxwriter::TransformDescription t;
             t.rotation = {0, 0, -infinity};
             return t;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fbxwriter::SceneDescription scene;
        addMeshNode(scene, quadMesh("First"));
        // Odd carries the broken transform and Child hangs beneath it. First has no parent and no
        // transform set.
        const int parent = addMeshNode(scene, quadMesh("Odd"));
        scene.nodes[static_cast<std::size_t>(parent)].transform = c.transform;
        addMeshNode(scene, quadMesh("Child"), parent);
        ModelFileFolder run;
        run.writeMesh("odd/odd.fbx", scene);
        run.writeMesh("odd/collider.fbx", scene);
        // The child inherits the transform; the first mesh is placed and kept.
        const std::string lines = transformNotFinite("Odd", "Odd") + transformNotFinite("Child", "Child");
        const LoadedModel loaded = run.load("odd/odd.fbx");
        // The model and the collider each print both lines, so the pair appears twice.
        EXPECT_EQ(loaded.output, lines + lines);
        // Only First's two triangles remain: six positions and six listed corners.
        EXPECT_EQ(loaded.model->meshData().positions().size(), 6u);
        EXPECT_EQ(loaded.model->textureListVertexCount(), 6);
        EXPECT_EQ(loaded.model->collider().triangles().size(), 2u);
        // An animated model places nothing by its nodes: every mesh loads.
        const LoadedModel animated = run.load("odd/odd.fbx", MODEL_KIND_ANIMATED);
        EXPECT_EQ(animated.output, "");
        // The animated kind keeps control points: three quads of four points give 12 positions,
        // and three quads of two triangles give 18 indices.
        EXPECT_EQ(animated.model->meshData().positions().size(), 12u);
        EXPECT_EQ(animated.model->meshData().indices().size(), 18u);
    }
}

TEST_F(FbxLoaderFailureTest, AnAnimatedModelKeepsNoNonFiniteValueOfAPolygonLeftOut)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The second triangle uses control point 3, whose x is NaN. The first triangle's points are
    // all finite.
    fbxwriter::MeshDescription odd = meshOf("Odd", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {nan, 0, 0}}, {{0, 1, 2}, {0, 1, 3}});
    // One normal and one UV per corner. Only the sixth, the second triangle's last corner, holds a
    // NaN.
    odd.normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {nan, 0, 1}};
    odd.uvs = {{0, 0}, {1, 0}, {0, 1}, {0, 0}, {1, 0}, {nan, 1}};
    odd.uvMode = {"ByPolygonVertex", "Direct"};
    fbxwriter::SceneDescription scene;
    addMeshNode(scene, odd);
    folder.writeMesh("animated/odd.fbx", scene);
    const LoadedModel loaded = folder.load("animated/odd.fbx", MODEL_KIND_ANIMATED);
    // The position is named as the reason, although that corner's normal and UV are NaN too.
    EXPECT_EQ(loaded.output, leftOut("Odd", 1, 3, "a corner's position is not finite"));
    // Only the first triangle's indices remain.
    EXPECT_EQ(loaded.model->meshData().indices(), (std::vector<int>{0, 1, 2}));
    // Point 3 keeps its place among the four positions though no kept triangle uses it. The check
    // below requires that it no longer holds NaN.
    EXPECT_EQ(loaded.model->meshData().positions().size(), 4u);
    expectAllFinite(*loaded.model, "animated");
}
