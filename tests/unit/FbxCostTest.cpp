// What the reader's stages cost as their input grows: each stays linear in the file, measured by
// the bytes it allocates or by comparing two input sizes, never by bounding a time.
#include <gtest/gtest.h>

#include "platform/fbx/SurfaceMaterial.h"
#include "platform/fbx/Texture.h"
#include "tests/support/AllocationMeter.h"
#include "tests/support/CostGrowth.h"
#include "tests/unit/FbxImport.h"

namespace {

// Linear work grows with the input; this much more is a quadratic stage (8 x the input: 64 x).
constexpr double SIZE_RATIO = 8.0;
constexpr double LINEAR_BOUND = 3.0 * SIZE_RATIO;

std::string asciiFile(const std::string& objects, const std::string& connections, const std::string& definitions = "")
{
    return "FBXHeaderExtension:  {\n\tFBXVersion: 7400\n}\n" + definitions + "Objects:  {\n" + objects +
           "}\nConnections:  {\n" + connections + "}\n";
}

std::string namedNode(const std::string& storedName)
{
    return asciiFile("\tModel: 1, \"Model::" + storedName + "\", \"Null\" {\n\t}\n", "\tC: \"OO\",1,0\n");
}

std::string repeated(const std::string& piece, int times)
{
    std::string out;
    out.reserve(piece.size() * static_cast<size_t>(times));
    for (int i = 0; i < times; ++i) {
        out += piece;
    }
    return out;
}

// A one-triangle mesh with `elements` UV elements, each in a layer of its own that names it.
std::string layeredUVs(int elements)
{
    std::string geometry = "\tGeometry: 2, \"Geometry::Tri\", \"Mesh\" {\n\t\tVertices: *9 { a: 0,0,0,1,0,0,0,1,0 }\n"
                           "\t\tPolygonVertexIndex: *3 { a: 0,1,-3 }\n";
    for (int i = 0; i < elements; ++i) {
        geometry += "\t\tLayerElementUV: " + std::to_string(i) +
                    " {\n\t\t\tMappingInformationType: \"ByPolygonVertex\"\n\t\t\tReferenceInformationType: \"Direct\"\n"
                    "\t\t\tUV: *6 { a: 0,0,1,0," + std::to_string(i) + ",1 }\n\t\t}\n";
    }
    for (int i = 0; i < elements; ++i) {
        geometry += "\t\tLayer: " + std::to_string(i) + " {\n\t\t\tLayerElement:  {\n\t\t\t\tType: \"LayerElementUV\"\n"
                    "\t\t\t\tTypedIndex: " + std::to_string(elements - 1 - i) + "\n\t\t\t}\n\t\t}\n";
    }
    return asciiFile("\tModel: 1, \"Model::Tri\", \"Mesh\" {\n\t}\n" + geometry + "\t}\n",
                     "\tC: \"OO\",1,0\n\tC: \"OO\",2,1\n");
}

// A material template whose property "Big" holds `values` numbers, and `links` materials each with
// a texture connected to that property.
std::string sharedTemplate(int values, int links)
{
    const std::string definitions = "Definitions:  {\n\tObjectType: \"Material\" {\n\t\tPropertyTemplate: \"Lambert\" {\n"
                                    "\t\t\tProperties70:  {\n\t\t\t\tP: \"Big\", \"Compound\", \"\", \"\"" +
                                    repeated(",7", values) + "\n\t\t\t}\n\t\t}\n\t}\n}\n";
    std::string objects;
    std::string connections;
    for (int i = 0; i < links; ++i) {
        const std::string material = std::to_string(1000 + i);
        const std::string texture = std::to_string(5000 + i);
        objects += "\tMaterial: " + material + ", \"Material::M" + std::to_string(i) + "\", \"\" {\n\t}\n";
        objects += "\tTexture: " + texture + ", \"Texture::T" + std::to_string(i) + "\", \"\" {\n\t}\n";
        connections += "\tC: \"OO\"," + material + ",0\n\tC: \"OP\"," + texture + "," + material + ", \"Big\"\n";
    }
    return asciiFile(objects, connections, definitions);
}

struct EscapeCase {
    const char* name;
    const char* stored;
    const char* read;
};

void PrintTo(const EscapeCase& c, std::ostream* os) { *os << c.name; }

class FbxEscapeTest : public testing::TestWithParam<EscapeCase> {};

INSTANTIATE_TEST_SUITE_P(
    Texts, FbxEscapeTest,
    testing::Values(EscapeCase{"None", "plain", "plain"}, EscapeCase{"Alone", "&quot;", "\""},
                    EscapeCase{"AtBothEnds", "&quot;a&quot;", "\"a\""},
                    EscapeCase{"Adjacent", "&quot;&quot;&quot;", "\"\"\""},
                    // What a replacement leaves is not read again.
                    EscapeCase{"NotReadAgain", "&quot;quot;", "\"quot;"},
                    EscapeCase{"AfterAnAmpersand", "&&quot;quot;", "&\"quot;"},
                    EscapeCase{"CutShort", "a&quot", "a&quot"}, EscapeCase{"OtherEntity", "&amp;", "&amp;"}),
    [](const testing::TestParamInfo<EscapeCase>& param) { return std::string(param.param.name); });

} // namespace

TEST_P(FbxEscapeTest, EscapedQuotesBecomeQuotationMarks)
{
    const FbxImport scene = FbxImport::bytes(namedNode(GetParam().stored));
    ASSERT_TRUE(scene.ok()) << scene.status();
    ASSERT_EQ(scene.nodes().size(), 1u);
    EXPECT_EQ(scene.nodes()[0]->name(), GetParam().read);
}

// 0.6 MB and 4.8 MB of escaped quotes: shifting the rest of the text at each one took 2.5 s for
// 1.2 MB and 47 s for 4.8 MB.
TEST(FbxReaderCostTest, EscapedQuotesDecodeInLinearTime)
{
    const int quotes = 100000;
    const std::string small = namedNode(repeated("&quot;", quotes));
    const std::string large = namedNode(repeated("&quot;", static_cast<int>(quotes * SIZE_RATIO)));
    const TempDirectory directory;
    const double growth = costGrowth([&] { EXPECT_TRUE(FbxImport::bytes(small, directory).ok()); },
                                     [&] { EXPECT_TRUE(FbxImport::bytes(large, directory).ok()); });
    EXPECT_LT(growth, LINEAR_BOUND);
    const FbxImport scene = FbxImport::bytes(large, directory);
    EXPECT_EQ(scene.nodes()[0]->name(), std::string(static_cast<size_t>(quotes * SIZE_RATIO), '"'));
}

// Each layer names its UV element by id: a search through every element's id for each layer
// took 4.2 s for 80,000 elements.
TEST(FbxReaderCostTest, LayersFindTheirElementsInLinearTime)
{
    const int elements = 5000;
    const std::string small = layeredUVs(elements);
    const std::string large = layeredUVs(static_cast<int>(elements * SIZE_RATIO));
    const TempDirectory directory;
    const double growth = costGrowth([&] { EXPECT_TRUE(FbxImport::bytes(small, directory).ok()); },
                                     [&] { EXPECT_TRUE(FbxImport::bytes(large, directory).ok()); });
    EXPECT_LT(growth, LINEAR_BOUND);
    const FbxImport scene = FbxImport::bytes(small, directory);
    const fbx::Mesh* mesh = scene.node("Tri")->mesh();
    ASSERT_EQ(mesh->layerCount(), elements);
    // Layer 0 names the last element, whose third UV is (elements - 1, 1).
    fbx::Double2 uv{};
    ASSERT_TRUE(mesh->layer(0)->uvs->directArray().getAt(2, uv));
    EXPECT_EQ(uv, (fbx::Double2{elements - 1.0, 1.0}));
}

// 200 materials whose textures connect to a property that only their template has: each link
// gives the material its own property, whose values are the template's, shared and not copied
// (a 2.1 MB file peaked 1 GB higher).
TEST(FbxReaderCostTest, PropertiesMadeFromATemplateShareItsValues)
{
    const int values = 100000;
    const auto peak = [values](int links) {
        const std::string text = sharedTemplate(values, links);
        const TempDirectory directory;
        const AllocationMeter meter;
        const FbxImport scene = FbxImport::bytes(text, directory);
        EXPECT_TRUE(scene.ok()) << scene.status();
        return meter.peakBytes();
    };
    const uint64_t one = peak(1);
    const uint64_t many = peak(200);
    // One copy of the values takes more than 3 MB; 199 more materials and textures a few KB each.
    EXPECT_LT(many, one + 199 * (uint64_t{16} << 10));

    const FbxImport scene = FbxImport::bytes(sharedTemplate(3, 2));
    ASSERT_TRUE(scene.ok()) << scene.status();
    ASSERT_EQ(scene.root()->sourceCount<fbx::SurfaceMaterial>(), 2);
    for (int m = 0; m < 2; ++m) {
        const fbx::SurfaceMaterial* material = scene.root()->source<fbx::SurfaceMaterial>(m);
        const fbx::Property* big = material->findProperty("Big");
        ASSERT_NE(big, nullptr);
        EXPECT_EQ(big->sourceCount<fbx::Texture>(), 1);
        ASSERT_EQ(big->values().size(), 3u);
        EXPECT_EQ(big->number(2), 7.0);
    }
}
