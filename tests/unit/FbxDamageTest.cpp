// Failures of the reader: status texts, and truncated or corrupted files that must fail cleanly.
#include <random>
#include <sys/resource.h>

#include <gtest/gtest.h>
#include <zlib.h>

#include "tests/unit/FbxImport.h"
#include "tools/fbxwriter/FbxWriter.h"

namespace {

using fbxwriter::WriteOptions;

const std::string FOOTER_ID("\xfa\xbc\xab\x09\xd0\xc8\xd4\x66\xb1\x76\xfb\x83\x1c\xf7\x26\x7e", 16);

// Small but with every kind of record: arrays of both types, layers, textures, two nodes.
fbxwriter::SceneDescription smallScene()
{
    fbxwriter::MeshDescription mesh;
    mesh.name = "Quad";
    mesh.controlPoints = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    mesh.polygons = {{0, 1, 2}, {0, 2, 3}};
    mesh.normals = std::vector<fbx::Double3>(6, {0, 0, 1});
    mesh.uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    mesh.uvIndices = {0, 1, 2, 0, 2, 3};
    mesh.materialIndices = {0, 1};
    fbxwriter::TextureDescription bark;
    bark.name = "Bark";
    bark.fileName = "textures/tree/bark.png";
    fbxwriter::TextureDescription stack;
    stack.kind = fbxwriter::TextureDescription::Kind::Layered;
    stack.name = "Stack";
    stack.layers = {bark};
    fbxwriter::SceneDescription scene;
    scene.meshes = {mesh};
    scene.materials.resize(2);
    scene.materials[0].name = "Trunk";
    scene.materials[0].diffuseTextures = {bark};
    scene.materials[1].name = "Leaves";
    scene.materials[1].diffuseTextures = {stack};
    scene.nodes.resize(2);
    scene.nodes[0].name = "Parent";
    scene.nodes[0].transform.translation = {1, 2, 3};
    scene.nodes[1].name = "Child";
    scene.nodes[1].parent = 0;
    scene.nodes[1].mesh = 0;
    scene.nodes[1].materials = {0, 1};
    return scene;
}

WriteOptions binary(int version, bool compress)
{
    WriteOptions o;
    o.version = version;
    o.compressArrays = compress;
    return o;
}

bool describesDamage(const std::string& status)
{
    return status.rfind("Truncated file: ", 0) == 0 || status.rfind("Damaged file: ", 0) == 0;
}

std::string asciiDocument(const std::string& objects)
{
    return "FBXHeaderExtension:  {\n\tFBXVersion: 7400\n}\nObjects:  {\n" + objects +
           "}\nConnections:  {\n\tC: \"OO\",1,0\n}\n";
}

std::string asciiGeometry(const std::string& vertices, const std::string& corners)
{
    return "\tGeometry: 1, \"Geometry::Tri\", \"Mesh\" {\n\t\tVertices: " + vertices +
           "\n\t\tPolygonVertexIndex: " + corners + "\n\t}\n";
}

struct StatusCase {
    const char* name;
    std::string bytes;
    std::string status;
};

void PrintTo(const StatusCase& c, std::ostream* os) { *os << c.name; }

std::vector<StatusCase> statusCases()
{
    const std::string signature("Kaydara FBX Binary  \0\x1a\0", 23);
    return {
        {"EmptyFile", "", "Not an FBX 7 file: the header has no FBX version"},
        {"BinaryHeaderCut", signature + "\x40", "Truncated file: the binary header is cut off"},
        {"BinaryVersion6", signature + std::string("\xd4\x17\0\0", 4), "Unsupported FBX version 6100"},
        {"BinaryVersion8", signature + std::string("\x40\x1f\0\0", 4), "Unsupported FBX version 8000"},
        {"AsciiVersion6", "FBXHeaderExtension:  {\n\tFBXVersion: 6100\n}\n", "Unsupported FBX version 6100"},
        {"AsciiUnclosedBlock", "FBXHeaderExtension:  {\n\tFBXVersion: 7400\n",
         "Damaged file: expected '}', found the end of the file on line 3"},
        {"AsciiUnterminatedString", "Creator: \"abc\n", "Damaged file: unterminated string on line 1"},
        {"AsciiValueWithoutKey", "FBXHeaderExtension:  {\n}\n42\n",
         "Damaged file: expected a record name, found '42' on line 3"},
        {"AsciiArrayCount", asciiDocument(asciiGeometry("*3 {\n\ta: 0,0\n}", "*0 {\n\ta: \n}")),
         "Damaged file: the array Vertices holds 2 values, not 3 on line 9"},
        {"CornerPastControlPoints", asciiDocument(asciiGeometry("*9 {\n\ta: 0,0,0,1,0,0,0,1,0\n}", "*3 {\n\ta: 0,1,-6\n}")),
         "Damaged file: the geometry 'Tri' uses control point 5 of 3"},
        {"PolygonNotClosed", asciiDocument(asciiGeometry("*9 {\n\ta: 0,0,0,1,0,0,0,1,0\n}", "*3 {\n\ta: 0,1,2\n}")),
         "Damaged file: the geometry 'Tri' ends inside a polygon"},
        {"VerticesNotTriples", asciiDocument(asciiGeometry("*4 {\n\ta: 0,0,0,1\n}", "*0 {\n\ta: \n}")),
         "Damaged file: the geometry 'Tri' has 4 values in Vertices, not a multiple of 3"},
        {"DuplicateId", asciiDocument("\tModel: 1, \"Model::A\", \"Null\" {\n\t}\n\tModel: 1, \"Model::B\", \"Null\" {\n\t}\n"),
         "Damaged file: the object id 1 appears twice"},
        {"ObjectWithoutId", asciiDocument("\tModel: \"Model::A\", \"Null\" {\n\t}\n"),
         "Damaged file: an object record 'Model' has no id"},
    };
}

class FbxStatusTest : public testing::TestWithParam<StatusCase> {};

INSTANTIATE_TEST_SUITE_P(Files, FbxStatusTest, testing::ValuesIn(statusCases()),
                         [](const testing::TestParamInfo<StatusCase>& param) { return std::string(param.param.name); });

} // namespace

TEST_P(FbxStatusTest, ImportFailsWithItsStatusAndAnEmptyScene)
{
    const FbxImport scene = FbxImport::bytes(GetParam().bytes);
    EXPECT_FALSE(scene.ok());
    EXPECT_EQ(scene.status(), GetParam().status);
    EXPECT_EQ(scene.root()->childCount(), 0);
}

TEST(FbxImporterTest, AMissingFileFailsInitialisationAndTheImportKeepsItsText)
{
    fbx::Manager* manager = fbx::Manager::create();
    fbx::Scene* scene = fbx::Scene::create(manager, "");
    fbx::Importer* importer = fbx::Importer::create(manager, "");
    EXPECT_EQ(importer->statusText(), "");
    EXPECT_FALSE(importer->initialize("/nonexistent/tree.fbx", 0, nullptr));
    EXPECT_EQ(importer->statusText(), "Cannot open the file: No such file or directory");
    EXPECT_FALSE(importer->import(scene));
    EXPECT_EQ(importer->statusText(), "Cannot open the file: No such file or directory");
    EXPECT_EQ(scene->rootNode()->childCount(), 0);
    manager->destroy();
}

TEST(FbxImporterTest, ADirectoryCannotBeRead)
{
    TempDirectory directory;
    fbx::Manager* manager = fbx::Manager::create();
    fbx::Importer* importer = fbx::Importer::create(manager, "");
    EXPECT_FALSE(importer->initialize(directory.path(), 0, nullptr));
    EXPECT_EQ(importer->statusText(), "Cannot read the file: Is a directory");
    manager->destroy();
}

TEST(FbxImporterTest, UnknownFormatsAndImportsWithoutInitialisationFail)
{
    TempDirectory directory;
    const std::string path = directory.write("scene.fbx", fbxwriter::writeScene(smallScene(), {}));
    fbx::Manager* manager = fbx::Manager::create();
    fbx::Scene* scene = fbx::Scene::create(manager, "");
    fbx::Importer* importer = fbx::Importer::create(manager, "");
    EXPECT_FALSE(importer->import(scene));
    EXPECT_EQ(importer->statusText(), "The importer is not initialised");
    EXPECT_FALSE(importer->initialize(path, 7, nullptr));
    EXPECT_EQ(importer->statusText(), "Unknown reader format 7");
    EXPECT_FALSE(importer->initialize(path, -1, nullptr));
    EXPECT_EQ(importer->statusText(), "Unknown reader format -1");
    EXPECT_TRUE(importer->initialize(path, 1, nullptr));
    EXPECT_TRUE(importer->import(scene));
    EXPECT_EQ(scene->rootNode()->childCount(), 1);
    // One import per initialisation.
    EXPECT_FALSE(importer->import(scene));
    EXPECT_EQ(importer->statusText(), "The importer is not initialised");
    EXPECT_EQ(scene->rootNode()->childCount(), 0);
    manager->destroy();
}

TEST(FbxImporterTest, FormatsAreFoundByFileNameAndByDescription)
{
    fbx::Manager* manager = fbx::Manager::create();
    const fbx::ReaderRegistry& registry = manager->readerRegistry();
    int format = -1;
    EXPECT_TRUE(registry.detectReaderFileFormat("../assets/meshes/tree/tree.FBX", format));
    EXPECT_EQ(format, 0);
    format = -1;
    EXPECT_FALSE(registry.detectReaderFileFormat("tree.obj", format));
    EXPECT_FALSE(registry.detectReaderFileFormat("fbx", format));
    EXPECT_EQ(format, -1);
    EXPECT_EQ(registry.findReaderIdByDescription("FBX binary (*.fbx)"), 0);
    EXPECT_EQ(registry.findReaderIdByDescription("FBX ascii (*.fbx)"), 1);
    EXPECT_EQ(registry.findReaderIdByDescription("FBX binary"), -1);
    manager->destroy();
}

TEST(FbxImporterTest, DestroyedSettingsLeaveTheManagerAndTheManagerEndsWhatIsLeft)
{
    fbx::Manager* manager = fbx::Manager::create();
    fbx::IOSettings* settings = fbx::IOSettings::create(manager, "IOSRoot");
    EXPECT_EQ(settings->name(), "IOSRoot");
    manager->setIOSettings(settings);
    EXPECT_EQ(manager->ioSettings(), settings);
    settings->destroy();
    EXPECT_EQ(manager->ioSettings(), nullptr);
    EXPECT_EQ(fbx::Scene::create(nullptr, ""), nullptr);
    EXPECT_EQ(fbx::Importer::create(nullptr, ""), nullptr);
    fbx::Scene::create(manager, "left for the manager");
    manager->destroy();
}

struct SweepCase {
    const char* name;
    WriteOptions options;
};

class FbxTruncationTest : public testing::TestWithParam<SweepCase> {};

INSTANTIATE_TEST_SUITE_P(Formats, FbxTruncationTest,
                         testing::Values(SweepCase{"Binary7400", binary(7400, false)},
                                         SweepCase{"Binary7400Zlib", binary(7400, true)},
                                         SweepCase{"Binary7500", binary(7500, false)},
                                         SweepCase{"Binary7500Zlib", binary(7500, true)}),
                         [](const testing::TestParamInfo<SweepCase>& param) { return std::string(param.param.name); });

TEST_P(FbxTruncationTest, EveryCutBeforeTheFooterFailsAndCutsInTheFooterDoNot)
{
    const std::string bytes = fbxwriter::writeScene(smallScene(), GetParam().options);
    const size_t footer = bytes.rfind(FOOTER_ID);
    ASSERT_NE(footer, std::string::npos);
    const TempDirectory directory;
    for (size_t length = 0; length < bytes.size(); ++length) {
        const FbxImport scene = FbxImport::bytes(bytes.substr(0, length), directory);
        if (length < footer) {
            ASSERT_FALSE(scene.ok()) << "cut at " << length;
            ASSERT_TRUE(describesDamage(scene.status()) || length < 27) << "cut at " << length << ": " << scene.status();
        } else {
            ASSERT_TRUE(scene.ok()) << "cut at " << length << ": " << scene.status();
            ASSERT_EQ(scene.nodes().size(), 2u);
        }
    }
}

TEST_P(FbxTruncationTest, CorruptedBytesNeverReadOutOfBounds)
{
    const std::string bytes = fbxwriter::writeScene(smallScene(), GetParam().options);
    int failures = 0;
    const TempDirectory directory;
    for (size_t at = 0; at < bytes.size(); ++at) {
        std::string damaged = bytes;
        damaged[at] = static_cast<char>(~damaged[at]);
        const FbxImport scene = FbxImport::bytes(damaged, directory);
        if (!scene.ok()) {
            ++failures;
            ASSERT_FALSE(scene.status().empty()) << "byte " << at;
        }
    }
    EXPECT_GT(failures, 0);
}

TEST(FbxAsciiDamageTest, TruncatedOrCorruptedTextFailsWithAStatusOrReadsWhatIsThere)
{
    WriteOptions ascii;
    ascii.encoding = WriteOptions::Encoding::Ascii;
    const std::string text = fbxwriter::writeScene(smallScene(), ascii);
    const TempDirectory directory;
    for (size_t at = 0; at < text.size(); ++at) {
        const FbxImport cut = FbxImport::bytes(text.substr(0, at), directory);
        ASSERT_TRUE(cut.ok() || !cut.status().empty()) << "cut at " << at;
        std::string damaged = text;
        damaged[at] = static_cast<char>(damaged[at] ^ 0x20);
        const FbxImport corrupted = FbxImport::bytes(damaged, directory);
        ASSERT_TRUE(corrupted.ok() || !corrupted.status().empty()) << "byte " << at;
    }
}

namespace {

std::string littleEndian32(uint32_t v)
{
    return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
}

long peakResidentKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

// 1 MiB of stored (incompressible) deflate data that claims 1 GiB of doubles: within what deflate
// could hold, so only inflating tells the claim is false.
TEST(FbxArrayDamageTest, ACompressedArrayClaimingMoreThanItHoldsFailsWithoutMakingRoomForTheClaim)
{
    std::string data(1 << 20, '\0');
    std::mt19937 random(7);
    for (char& c : data) {
        c = static_cast<char>(random());
    }
    std::string stored(compressBound(static_cast<uLong>(data.size())), '\0');
    uLongf storedSize = static_cast<uLongf>(stored.size());
    ASSERT_EQ(compress2(reinterpret_cast<Bytef*>(stored.data()), &storedSize,
                        reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(data.size()), 0),
              Z_OK);
    stored.resize(storedSize);
    const uint32_t claimedDoubles = (1u << 30) / 8;
    const std::string property = "d" + littleEndian32(claimedDoubles) + littleEndian32(1) +
                                 littleEndian32(static_cast<uint32_t>(stored.size())) + stored;
    const std::string record = littleEndian32(static_cast<uint32_t>(27 + 13 + 1 + property.size())) + littleEndian32(1) +
                               littleEndian32(static_cast<uint32_t>(property.size())) + "\x01" "A" + property;
    const std::string file = std::string("Kaydara FBX Binary  \0\x1a\0", 23) + littleEndian32(7400) + record +
                             std::string(13, '\0');

    const long before = peakResidentKilobytes();
    const FbxImport scene = FbxImport::bytes(file);
    EXPECT_FALSE(scene.ok());
    EXPECT_EQ(scene.status(), "Damaged file: a compressed array that does not inflate to its length at byte 42");
    EXPECT_LT(peakResidentKilobytes() - before, 256L * 1024);
}
