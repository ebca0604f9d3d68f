// The reader on hand-written ASCII files: templates, property look-up, connection rules, layer
// element modes, array reads and the syntax real exporters use.
#include <gtest/gtest.h>

#include "platform/fbx/FileTexture.h"
#include "platform/fbx/LayeredTexture.h"
#include "platform/fbx/SurfaceMaterial.h"
#include "tests/unit/FbxImport.h"

namespace {

// Builds the smallest whole ASCII file the tests need: a header, then any Definitions text (it
// must come before Objects so templates exist when objects are read), then the given Objects and
// Connections bodies.
std::string document(const std::string& objects, const std::string& connections, const std::string& definitions = "")
{
    return "; FBX 7.4.0 project file\nFBXHeaderExtension:  {\n\tFBXVersion: 7400\n}\n" + definitions +
           "Objects:  {\n" + objects + "}\nConnections:  {\n" + connections + "}\n";
}

// Writes the stored name as "Model::" plus the name, while the tests look nodes up by the bare
// name, so the reader is expected to strip that class prefix. A Properties70 block is always
// written, even when it is empty.
std::string model(int id, const std::string& name, const std::string& properties = "")
{
    return "\tModel: " + std::to_string(id) + ", \"Model::" + name + "\", \"Mesh\" {\n\t\tProperties70:  {\n" +
           properties + "\t\t}\n\t}\n";
}

// Without properties the material gets no Properties70 block at all. Its values can then come only
// from a template or a connection, which is what the tests use it for.
std::string material(int id, const std::string& name, const std::string& properties = "")
{
    return "\tMaterial: " + std::to_string(id) + ", \"Material::" + name + "\", \"\" {\n" +
           (properties.empty() ? "" : "\t\tProperties70:  {\n" + properties + "\t\t}\n") + "\t}\n";
}

// An empty property gives an object-to-object link; otherwise it gives an object-to-property link
// naming the property. For example, link(4, 3, "DiffuseColor") writes C: "OP",4,3, "DiffuseColor".
// Destination 0 is where the tests hang top-level nodes.
std::string link(int source, int destination, const std::string& property = "")
{
    return std::string("\tC: \"") + (property.empty() ? "OO" : "OP") + "\"," + std::to_string(source) + "," +
           std::to_string(destination) + (property.empty() ? "" : ", \"" + property + "\"") + "\n";
}

// A triangle with one normal element of the given modes, 3 normals and 3 indices (by polygon one
// of each, as many as it maps onto).
std::string triangle(int id, const std::string& mapping, const std::string& reference)
{
    // A triangle has a single polygon, so ByPolygon needs only one normal and one index, while
    // every other mode gets three normals indexed in the order 2,1,0.
    const bool byPolygon = mapping == "ByPolygon";
    // The vertex array is broken across two lines so that a read continuing past a line end is
    // also exercised. The index -3 ends the polygon and stands for corner 2. Layer 0 names normal
    // element 0.
    return "\tGeometry: " + std::to_string(id) +
           ", \"Geometry::Tri\", \"Mesh\" {\n"
           "\t\tVertices: *9 {\n\t\t\ta: 0,0,0,1,0,0,\n0,1,0\n\t\t}\n"
           "\t\tPolygonVertexIndex: *3 {\n\t\t\ta: 0,1,-3\n\t\t}\n"
           "\t\tLayerElementNormal: 0 {\n"
           "\t\t\tMappingInformationType: \"" +
           mapping + "\"\n\t\t\tReferenceInformationType: \"" + reference +
           "\"\n" +
           (byPolygon ? "\t\t\tNormals: *3 {\n\t\t\t\ta: 0,0,1\n\t\t\t}\n\t\t\tNormalsIndex: *1 {\n\t\t\t\ta: 0\n\t\t\t}\n"
                      : "\t\t\tNormals: *9 {\n\t\t\t\ta: 0,0,1,0,0,1,0,0.5,1\n\t\t\t}\n"
                        "\t\t\tNormalsIndex: *3 {\n\t\t\t\ta: 2,1,0\n\t\t\t}\n") +
           "\t\t}\n"
           "\t\tLayer: 0 {\n\t\t\tLayerElement:  {\n\t\t\t\tType: \"LayerElementNormal\"\n\t\t\t\tTypedIndex: 0\n"
           "\t\t\t}\n\t\t}\n\t}\n";
}

} // namespace

// Material 2 has no own properties, so DiffuseColor 0.1 comes from the Material template, while
// material 3 overrides it with 0.9. Node N sets no scaling, so the global scaling of 3 comes from
// the Model template.
TEST(FbxAsciiTest, TemplatesGiveDefaultsThatAnObjectsOwnPropertiesOverride)
{
    const std::string definitions =
        "Definitions:  {\n\tObjectType: \"Material\" {\n\t\tPropertyTemplate: \"FbxSurfacePhong\" {\n"
        "\t\t\tProperties70:  {\n\t\t\t\tP: \"DiffuseColor\", \"Color\", \"\", \"A\",0.1,0.2,0.3\n\t\t\t}\n\t\t}\n\t}\n"
        "\tObjectType: \"Model\" {\n\t\tPropertyTemplate: \"FbxNode\" {\n\t\t\tProperties70:  {\n"
        "\t\t\t\tP: \"Lcl Scaling\", \"Lcl Scaling\", \"\", \"A\",3,3,3\n\t\t\t}\n\t\t}\n\t}\n}\n";
    const FbxImport scene = FbxImport::bytes(
        document(model(1, "N") + material(2, "Default") +
                     material(3, "Own", "\t\t\tP: \"DiffuseColor\", \"Color\", \"\", \"A\",0.9,0.8,0.7\n"),
                 link(1, 0) + link(2, 1) + link(3, 1), definitions));
    ASSERT_TRUE(scene.ok()) << scene.status();
    const fbx::Node* n = scene.node("N");
    // Source 0 is material 2 because its connection to the node is listed first.
    EXPECT_EQ(n->source<fbx::SurfaceMaterial>(0)->findProperty("DiffuseColor")->number(0), 0.1);
    EXPECT_EQ(n->source<fbx::SurfaceMaterial>(1)->findProperty("DiffuseColor")->number(0), 0.9);
    EXPECT_EQ(n->evaluateGlobalTransform().scaling(), (fbx::Double3{3, 3, 3}));
}

// Material Bare has neither its own property nor a template, so the lookup fails. Linked has no
// property written, yet the OP connection from texture 4 creates DiffuseColor on it.
TEST(FbxAsciiTest, PropertiesAreFoundByExactNameOrComeFromTheirConnections)
{
    // The file text holds single backslashes, and the test expects them back unchanged, so a
    // backslash is not treated as an escape.
    const std::string texture = "\tTexture: 4, \"Texture::T\", \"\" {\n\t\tFileName: \"C:\\art\\tree\\bark.png\"\n\t}\n";
    const FbxImport scene = FbxImport::bytes(
        document(model(1, "N") + material(2, "Bare") + material(3, "Linked") + texture,
                 link(1, 0) + link(2, 1) + link(3, 1) + link(4, 3, "DiffuseColor")));
    ASSERT_TRUE(scene.ok()) << scene.status();
    const fbx::Node* n = scene.node("N");
    EXPECT_EQ(n->source<fbx::SurfaceMaterial>(0)->findProperty("DiffuseColor"), nullptr);
    const fbx::Property* linked = n->source<fbx::SurfaceMaterial>(1)->findProperty("DiffuseColor");
    ASSERT_NE(linked, nullptr);
    // Lookup is case-sensitive: the name differs only in one letter's case and is not found.
    EXPECT_EQ(n->source<fbx::SurfaceMaterial>(1)->findProperty("Diffusecolor"), nullptr);
    ASSERT_EQ(linked->sourceCount<fbx::FileTexture>(), 1);
    EXPECT_EQ(linked->source<fbx::FileTexture>(0)->fileName(), "C:\\art\\tree\\bark.png");
    EXPECT_EQ(linked->source<fbx::FileTexture>(0)->name(), "T");
}

// Both nodes carry the same pre-rotation, rotation order and local rotation. Off lacks
// RotationActive, so only the local rotation counts, in XYZ order. On must apply the pre-rotation
// first and read order value 3 as YXZ.
TEST(FbxAsciiTest, PreRotationAndRotationOrderCountOnlyWithRotationActive)
{
    const std::string rotation = "\t\t\tP: \"PreRotation\", \"Vector3D\", \"Vector\", \"\",0,0,90\n"
                                 "\t\t\tP: \"RotationOrder\", \"enum\", \"\", \"\",3\n"
                                 "\t\t\tP: \"Lcl Rotation\", \"Lcl Rotation\", \"\", \"A\",90,90,0\n";
    const std::string active = "\t\t\tP: \"RotationActive\", \"bool\", \"\", \"\",1\n";
    const FbxImport scene =
        FbxImport::bytes(document(model(1, "Off", rotation) + model(2, "On", rotation + active), link(1, 0) + link(2, 0)));
    ASSERT_TRUE(scene.ok()) << scene.status();
    const fbx::AffineMatrix off = scene.node("Off")->evaluateGlobalTransform();
    const fbx::AffineMatrix on = scene.node("On")->evaluateGlobalTransform();
    const fbx::AffineMatrix xyz = fbx::AffineMatrix::rotation({90, 90, 0}, fbx::RotationOrder::XYZ);
    const fbx::AffineMatrix preThenYxz = fbx::AffineMatrix::rotation({0, 0, 90}, fbx::RotationOrder::XYZ) *
                                         fbx::AffineMatrix::rotation({90, 90, 0}, fbx::RotationOrder::YXZ);
    // Only the 3x3 rotation part is compared, since neither node is translated.
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(off.at(r, c), xyz.at(r, c), 1e-12);
            EXPECT_NEAR(on.at(r, c), preThenYxz.at(r, c), 1e-12);
        }
    }
}

// The links put X under the root, Y under X and Z under X. They also try to put X under Y (a
// second parent and a cycle), Z under Y (a second parent), Y under itself, and link to and from
// the unknown id 9. Only the first three survive, so Z keeps X as its parent.
TEST(FbxAsciiTest, NodeLinksThatMakeCyclesOrSecondParentsAreDropped)
{
    const FbxImport scene = FbxImport::bytes(
        document(model(1, "X") + model(2, "Y") + model(3, "Z"),
                 link(1, 0) + link(2, 1) + link(1, 2) + link(3, 1) + link(3, 2) + link(2, 2) + link(9, 1) + link(1, 9)));
    ASSERT_TRUE(scene.ok()) << scene.status();
    std::vector<std::string> order;
    for (const fbx::Node* n : scene.nodes()) {
        order.push_back(n->name());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"X", "Y", "Z"}));
    EXPECT_EQ(scene.node("Z")->parent(), scene.node("X"));
}

// Shape geometry 5 is linked to both nodes. Node Both also has the triangle, linked after the
// shape. mesh() passes over the shape and returns the first geometry of type Mesh, so ShapeOnly
// gets none.
TEST(FbxAsciiTest, ANodesMeshIsItsFirstMeshGeometry)
{
    const std::string shape = "\tGeometry: 5, \"Geometry::Blend\", \"Shape\" {\n\t}\n";
    const FbxImport scene = FbxImport::bytes(
        document(model(1, "ShapeOnly") + model(2, "Both") + shape + triangle(6, "ByPolygonVertex", "Direct"),
                 link(1, 0) + link(2, 0) + link(5, 1) + link(5, 2) + link(6, 2)));
    ASSERT_TRUE(scene.ok()) << scene.status();
    EXPECT_EQ(scene.node("ShapeOnly")->mesh(), nullptr);
    ASSERT_NE(scene.node("Both")->mesh(), nullptr);
    EXPECT_EQ(scene.node("Both")->mesh()->name(), "Tri");
}

// The expected modes are the enum values as integers. ByVertice reads the same as ByControlPoint,
// and Index reads the same as IndexToDirect.
struct ModeCase {
    const char* mapping;
    const char* reference;
    int mappingMode;
    int referenceMode;
};

class FbxLayerModeTest : public testing::TestWithParam<ModeCase> {};

INSTANTIATE_TEST_SUITE_P(Names, FbxLayerModeTest,
                         testing::Values(ModeCase{"ByControlPoint", "Direct", 1, 0},
                                         ModeCase{"ByVertice", "IndexToDirect", 1, 2},
                                         ModeCase{"ByPolygonVertex", "Index", 2, 2},
                                         ModeCase{"ByPolygon", "Direct", 3, 0}, ModeCase{"ByEdge", "Direct", 4, 0},
                                         ModeCase{"AllSame", "IndexToDirect", 5, 2},
                                         ModeCase{"NoMappingInformation", "Direct", 0, 0}));

TEST_P(FbxLayerModeTest, ModesReadByName)
{
    const FbxImport scene = FbxImport::bytes(
        document(model(1, "N") + triangle(2, GetParam().mapping, GetParam().reference), link(1, 0) + link(2, 1)));
    ASSERT_TRUE(scene.ok()) << scene.status();
    const fbx::LayerElement* normals = scene.node("N")->mesh()->normalElement(0);
    ASSERT_NE(normals, nullptr);
    EXPECT_EQ(static_cast<int>(normals->mappingMode()), GetParam().mappingMode);
    EXPECT_EQ(static_cast<int>(normals->referenceMode()), GetParam().referenceMode);
}

// Index 0 of the index array is 2, which selects the third normal (0, 0.5, 1). It is read as a
// Double4 whose last component is 1.
TEST(FbxAsciiTest, ArrayReadsGiveZeroOutOfRangeAndForAnotherType)
{
    const FbxImport scene =
        FbxImport::bytes(document(model(1, "N") + triangle(2, "ByControlPoint", "IndexToDirect"), link(1, 0) + link(2, 1)));
    ASSERT_TRUE(scene.ok()) << scene.status();
    const fbx::LayerElement* normals = scene.node("N")->mesh()->normalElement(0);
    int index = -1;
    EXPECT_TRUE(normals->indexArray().getAt(0, index));
    fbx::Double4 n{};
    EXPECT_TRUE(normals->directArray().getAt(index, n));
    EXPECT_EQ(n, (fbx::Double4{0, 0.5, 1, 1}));
    EXPECT_EQ(static_cast<int>(normals->indexArray().type()), 10);
    EXPECT_EQ(normals->indexArray().count(), 3);

    // Any failed read (index 3 past the three normals, index -1, or a Double2 or int out of a
    // double array) returns false and zeroes the whole output, including the fourth component that
    // a successful read sets to 1.
    n = {9, 9, 9, 9};
    EXPECT_FALSE(normals->directArray().getAt(3, n));
    EXPECT_EQ(n, (fbx::Double4{0, 0, 0, 0}));
    index = 9;
    EXPECT_FALSE(normals->indexArray().getAt(-1, index));
    EXPECT_EQ(index, 0);
    fbx::Double2 wrongType{9, 9};
    EXPECT_FALSE(normals->directArray().getAt(0, wrongType));
    EXPECT_EQ(wrongType, (fbx::Double2{0, 0}));
    index = 9;
    EXPECT_FALSE(normals->directArray().getAt(0, index));
    EXPECT_EQ(index, 0);
}

// Element 0 maps AllSame with one UV, and element 1 maps ByPolygonVertex with three. Layer 1 is
// written before layer 0, and layer 0 names element 1, so diffuseUVCount 3 follows layer 0's
// choice. uvElement(0) still indexes elements directly. No material element is named, so layer 0
// has no materials.
TEST(FbxAsciiTest, LayerZeroUsesTheElementsItNames)
{
    const std::string geometry =
        "\tGeometry: 2, \"Geometry::G\", \"Mesh\" {\n"
        "\t\tVertices: *9 {\n\t\t\ta: 0,0,0,1,0,0,0,1,0\n\t\t}\n"
        "\t\tPolygonVertexIndex: *3 {\n\t\t\ta: 0,1,-3\n\t\t}\n"
        "\t\tLayerElementUV: 0 {\n\t\t\tMappingInformationType: \"AllSame\"\n\t\t\tReferenceInformationType: \"Direct\"\n"
        "\t\t\tUV: *2 {\n\t\t\t\ta: 0,0\n\t\t\t}\n\t\t}\n"
        "\t\tLayerElementUV: 1 {\n\t\t\tMappingInformationType: \"ByPolygonVertex\"\n"
        "\t\t\tReferenceInformationType: \"Direct\"\n"
        "\t\t\tUV: *6 {\n\t\t\t\ta: 0,0,1,0,0,1\n\t\t\t}\n\t\t}\n"
        "\t\tLayer: 1 {\n\t\t\tLayerElement:  {\n\t\t\t\tType: \"LayerElementUV\"\n\t\t\t\tTypedIndex: 0\n\t\t\t}\n\t\t}\n"
        "\t\tLayer: 0 {\n\t\t\tLayerElement:  {\n\t\t\t\tType: \"LayerElementUV\"\n\t\t\t\tTypedIndex: 1\n\t\t\t}\n\t\t}\n"
        "\t}\n";
    const FbxImport scene = FbxImport::bytes(document(model(1, "N") + geometry, link(1, 0) + link(2, 1)));
    ASSERT_TRUE(scene.ok()) << scene.status();
    const fbx::Mesh* mesh = scene.node("N")->mesh();
    EXPECT_EQ(mesh->layerCount(), 2);
    EXPECT_EQ(mesh->diffuseUVCount(), 3);
    EXPECT_EQ(mesh->uvElement(0)->directArray().count(), 1);
    EXPECT_EQ(mesh->layer(0)->materials, nullptr);
}

// This covers comment lines, a comment after an opening brace, the bare word T, a property value
// list continued on the next line after a comma, 1.5e1 and +3 as numbers, &quot; inside a name,
// and a Video whose Content starts with an empty value. Only the Model becomes a node, and its
// translation reads as (15, -2, 3).
TEST(FbxAsciiTest, CommentsQuotesAndBareWordsParse)
{
    const std::string objects = "\t; a comment line\n"
                                "\tModel: 1, \"Model::Say &quot;hi&quot;\", \"Null\" { ; trailing comment\n"
                                "\t\tShading: T\n\t\tCulling: \"CullingOff\"\n"
                                "\t\tProperties70:  {\n\t\t\tP: \"Lcl Translation\", \"Lcl Translation\", \"\", \"A\",\n"
                                "\t\t\t\t1.5e1,-2,+3\n\t\t}\n\t}\n"
                                "\tVideo: 2, \"Video::V\", \"Clip\" {\n\t\tContent: ,\n\t\t\t\"iVBORw0KGgo=\"\n\t}\n";
    const FbxImport scene = FbxImport::bytes(document(objects, link(1, 0)));
    ASSERT_TRUE(scene.ok()) << scene.status();
    ASSERT_EQ(scene.nodes().size(), 1u);
    EXPECT_EQ(scene.nodes()[0]->name(), "Say \"hi\"");
    EXPECT_EQ(scene.nodes()[0]->evaluateGlobalTransform().translation(), (fbx::Double3{15, -2, 3}));
}
