// Failures of the reader: status texts, and truncated or corrupted files that must fail cleanly.
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>
#include <zlib.h>

#include "platform/fbx/BinaryParser.h"
#include "platform/fbx/LittleEndian.h"
#include "platform/fbx/SceneBuilder.h"
#include "tests/support/CostGrowth.h"
#include "tests/unit/FbxImport.h"
#include "tools/assetgen/TreeModel.h"
#include "tools/fbxwriter/FbxWriter.h"

namespace {

using fbxwriter::WriteOptions;

// The last copy of these sixteen bytes in a written binary file marks where its footer begins;
// rfind finds it from the end, and in this writer's 7.4 output the 13-byte end marker sits right
// before it.
const std::string FOOTER_ID("\xfa\xbc\xab\x09\xd0\xc8\xd4\x66\xb1\x76\xfb\x83\x1c\xf7\x26\x7e", 16);

// Small but with every kind of record: arrays of both types, layers, textures, two nodes.
fbxwriter::SceneDescription smallScene()
{
    // The quad's two triangles give six polygon corners, so the six normals and six UV indices
    // match the corners, while materialIndices holds one entry per polygon so that both materials
    // are used.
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
    // The layered texture holds the bark texture as its only layer, so the second material reaches
    // a file texture only through a layered one.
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
    // Node 1 names node 0 as its parent and carries the mesh and both materials, so an import
    // gives the root one child holding the other; the sweeps expect exactly these two nodes.
    scene.nodes.resize(2);
    scene.nodes[0].name = "Parent";
    scene.nodes[0].transform.translation = {1, 2, 3};
    scene.nodes[1].name = "Child";
    scene.nodes[1].parent = 0;
    scene.nodes[1].mesh = 0;
    scene.nodes[1].materials = {0, 1};
    return scene;
}

// Options for a binary file of the given version; compress has the writer store its arrays
// zlib-compressed, and the sweeps run both ways.
WriteOptions binary(int version, bool compress)
{
    WriteOptions o;
    o.version = version;
    o.compressArrays = compress;
    return o;
}

// rfind with position 0 can only match at the start, so each call is a prefix test that never
// scans the rest of the status.
bool describesDamage(const std::string& status)
{
    return status.rfind("Truncated file: ", 0) == 0 || status.rfind("Damaged file: ", 0) == 0;
}

// Wraps object records in a small ASCII document: a 7400 version header, the Objects block, and
// one connection linking object 1 to object 0, so the geometry that asciiGeometry gives id 1 is
// linked.
std::string asciiDocument(const std::string& objects)
{
    return "FBXHeaderExtension:  {\n\tFBXVersion: 7400\n}\nObjects:  {\n" + objects +
           "}\nConnections:  {\n\tC: \"OO\",1,0\n}\n";
}

// One Geometry record with id 1 named Tri; each argument is the text after its key, written as "*N
// {...}", where N is the count the reader checks against the values listed.
std::string asciiGeometry(const std::string& vertices, const std::string& corners)
{
    return "\tGeometry: 1, \"Geometry::Tri\", \"Mesh\" {\n\t\tVertices: " + vertices +
           "\n\t\tPolygonVertexIndex: " + corners + "\n\t}\n";
}

// name labels the test, bytes is the whole input, and status is the exact text the import must
// report.
struct StatusCase {
    const char* name;
    std::string bytes;
    std::string status;
};

// gtest prints a failing case by its name alone, not by its bytes.
void PrintTo(const StatusCase& c, std::ostream* os) { *os << c.name; }

std::vector<StatusCase> statusCases()
{
    // The signature is built with an explicit length of 23 because it holds NUL bytes that would
    // end a plain C string; four little-endian version bytes follow it in the binary cases.
    const std::string signature("Kaydara FBX Binary  \0\x1a\0", 23);
    // In CornerPastControlPoints the closing corner -6 is stored as the complement of its index,
    // ~(-6) = 5, which the status reports as control point 5 of 3; PolygonNotClosed has no
    // negative corner, so its polygon never ends.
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
        {"AsciiHighByteInName", "FBXHeaderExtension:  {\n\tFBXVers\xc3\xa9on: 7400\n}\n",
         "Damaged file: a byte above 0x7F in the record name on line 2"},
        {"ObjectWithoutId", asciiDocument("\tModel: \"Model::A\", \"Null\" {\n\t}\n"),
         "Damaged file: an object record 'Model' has no id"},
    };
}

class FbxStatusTest : public testing::TestWithParam<StatusCase> {};

// Each instance is named after its case, so a failure names the input rather than an index.
INSTANTIATE_TEST_SUITE_P(Files, FbxStatusTest, testing::ValuesIn(statusCases()),
                         [](const testing::TestParamInfo<StatusCase>& param) { return std::string(param.param.name); });

} // namespace

TEST_P(FbxStatusTest, ImportFailsWithItsStatusAndAnEmptyScene)
{
    // Whatever the failure, the root must have no children afterwards, never a partly built scene.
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
    // The text starts empty; a failed initialisation sets it, and the import that follows keeps
    // that text instead of writing its own.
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
    // A directory opens but cannot be read, so the failure arrives as a read error carrying the
    // system's text.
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
    // Import before any initialisation fails; formats 7 and -1 are refused, and format 1 then
    // reads this file.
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
    // The refused second import also empties the scene it is given, dropping the child from the
    // first import.
    EXPECT_EQ(scene->rootNode()->childCount(), 0);
    manager->destroy();
}

TEST(FbxImporterTest, FormatsAreFoundByFileNameAndByDescription)
{
    fbx::Manager* manager = fbx::Manager::create();
    const fbx::ReaderRegistry& registry = manager->readerRegistry();
    int format = -1;
    // Detection goes by the extension in any letter case and reports format 0.
    EXPECT_TRUE(registry.detectReaderFileFormat("../assets/meshes/tree/tree.FBX", format));
    EXPECT_EQ(format, 0);
    format = -1;
    // On failure the out value is left as it was, which the check for -1 below relies on; "fbx"
    // without a dot is no extension.
    EXPECT_FALSE(registry.detectReaderFileFormat("tree.obj", format));
    EXPECT_FALSE(registry.detectReaderFileFormat("fbx", format));
    EXPECT_EQ(format, -1);
    // A description must match in full: a prefix of one finds no reader and gives -1.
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
    // Destroying the settings detaches them from the manager, so ioSettings gives null afterwards.
    settings->destroy();
    EXPECT_EQ(manager->ioSettings(), nullptr);
    // Creating without a manager gives null instead of an object.
    EXPECT_EQ(fbx::Scene::create(nullptr, ""), nullptr);
    EXPECT_EQ(fbx::Importer::create(nullptr, ""), nullptr);
    // This scene is never destroyed here; manager->destroy must release it with everything else
    // the manager made.
    fbx::Scene::create(manager, "left for the manager");
    manager->destroy();
}

// One binary writer configuration for the sweeps, with the name that labels its instance.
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
    // Cuts from the footer's first byte onward keep every record and the end marker whole, so
    // those files must still read; each shorter cut must fail.
    const size_t footer = bytes.rfind(FOOTER_ID);
    ASSERT_NE(footer, std::string::npos);
    const TempDirectory directory;
    // Every prefix from 0 to size - 1 bytes is imported, one import per byte of the file.
    for (size_t length = 0; length < bytes.size(); ++length) {
        const FbxImport scene = FbxImport::bytes(bytes.substr(0, length), directory);
        if (length < footer) {
            ASSERT_FALSE(scene.ok()) << "cut at " << length;
            // Under 27 bytes the cut lies inside the 23-byte signature or the 4-byte version,
            // where a status such as the one for an empty file need not carry a damage prefix.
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
        // Inverting every bit of one byte at a time; an import may still succeed when the byte
        // lies in padding or in a value that stays valid, but any failure must carry a status
        // text.
        damaged[at] = static_cast<char>(~damaged[at]);
        const FbxImport scene = FbxImport::bytes(damaged, directory);
        if (!scene.ok()) {
            ++failures;
            ASSERT_FALSE(scene.status().empty()) << "byte " << at;
        }
    }
    // At least one flip must fail, or the sweep would also pass over a reader that checks nothing.
    EXPECT_GT(failures, 0);
}

namespace {

// Reads the whole file as raw bytes; a file that cannot be opened gives an empty string.
std::string fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The models are generated into a temporary directory and one file is read back before that
// directory goes out of scope.
std::string treeFile(const std::string& name)
{
    const TempDirectory directory;
    writeTreeModels(directory.path());
    return fileBytes(directory.file("tree/" + name));
}

// The bytes are made lazily when a test runs, not when the parameter list is built.
struct BinarySource {
    const char* name;
    std::function<std::string()> bytes;
};

void PrintTo(const BinarySource& s, std::ostream* os) { *os << s.name; }

// Files from every writer at hand, whose footers differ in their padding.
std::vector<BinarySource> binarySources()
{
    // Each lambda captures the fixture path by value, because it runs after this function has
    // returned.
    const std::string fixtures = std::string(SABLEWICK_SOURCE_DIR) + "/tests/fixtures/fbx/";
    return {
        {"BlenderBoxes", [=] { return fileBytes(fixtures + "two_material_box.fbx"); }},
        {"BlenderMonkey", [=] { return fileBytes(fixtures + "monkey.fbx"); }},
        {"BlenderQuads", [=] { return fileBytes(fixtures + "quads.fbx"); }},
        {"Writer7400", [] { return fbxwriter::writeScene(smallScene(), binary(7400, false)); }},
        {"Writer7500Zlib", [] { return fbxwriter::writeScene(smallScene(), binary(7500, true)); }},
        {"Tree", [] { return treeFile("tree.fbx"); }},
        {"Collider", [] { return treeFile("collider.fbx"); }},
    };
}

// Where the top-level record of that name starts: its header comes just before its name.
size_t topLevelRecord(const std::string& bytes, const std::string& name)
{
    // From version 7500 a record header is three 8-byte fields (24 bytes) instead of three 4-byte
    // ones (12); the version is read from the 4 bytes after the 23-byte signature.
    const bool wide = fbx::littleEndianAt(bytes, 23, 4) >= 7500;
    // A name is stored after a one-byte length, so the length byte followed by the name finds
    // where the name begins; the first match anywhere in the file is taken.
    const size_t named = bytes.find(std::string(1, static_cast<char>(name.size())) + name);
    // npos passes through unchanged, so the caller can check for it.
    return named == std::string::npos ? named : named - (wide ? 24 : 12);
}

} // namespace

class FbxEndMarkerTest : public testing::TestWithParam<BinarySource> {};

INSTANTIATE_TEST_SUITE_P(Sources, FbxEndMarkerTest, testing::ValuesIn(binarySources()),
                         [](const testing::TestParamInfo<BinarySource>& param) { return std::string(param.param.name); });

// Each source's footer has its own padding, and the reader must accept every one of them.
TEST_P(FbxEndMarkerTest, TheFileReadsWithTheFooterItsWriterGaveIt)
{
    const FbxImport scene = FbxImport::bytes(GetParam().bytes());
    ASSERT_TRUE(scene.ok()) << scene.status();
    EXPECT_GT(scene.nodes().size(), 0u);
}

// Zeros over the header of GlobalSettings read as the end marker, with Objects and Connections
// still to come: a damaged file, not an empty scene.
TEST_P(FbxEndMarkerTest, ZerosOverATopLevelHeaderAreADamagedFileNotAnEmptyScene)
{
    std::string bytes = GetParam().bytes();
    const size_t settings = topLevelRecord(bytes, "GlobalSettings");
    ASSERT_NE(settings, std::string::npos);
    // Sixty-four zero bytes from the header's start cover the whole 12- or 24-byte header, and the
    // status must name the offset where that false end marker begins.
    bytes.replace(settings, 64, 64, '\0');
    const FbxImport scene = FbxImport::bytes(bytes);
    EXPECT_FALSE(scene.ok());
    EXPECT_EQ(scene.status().rfind("Damaged file: an end marker followed by ", 0), 0u) << scene.status();
    EXPECT_NE(scene.status().find(" at byte " + std::to_string(settings)), std::string::npos) << scene.status();
    EXPECT_EQ(scene.root()->childCount(), 0);
}

// Up to a whole footer of the longest padding may follow the end marker, whatever it holds.
TEST(FbxEndMarkerTest, MoreThanAFooterAfterTheEndMarkerIsADamagedFile)
{
    const std::string bytes = fbxwriter::writeScene(smallScene(), binary(7400, false));
    // The 13 zero bytes of the end marker come right before the footer bytes, so marker is the end
    // marker's offset and records keeps everything up to and including it, without the footer.
    const size_t marker = bytes.rfind(FOOTER_ID) - 13;
    const std::string records = bytes.substr(0, marker + 13);
    const TempDirectory directory;
    // 0, 161 and 176 bytes of filler after the marker all read; 176 is the most accepted, and the
    // case below shows that 177 is refused.
    for (const size_t after : {size_t{0}, size_t{161}, size_t{176}}) {
        const FbxImport scene = FbxImport::bytes(records + std::string(after, '\x5a'), directory);
        EXPECT_TRUE(scene.ok()) << after << " bytes after the marker: " << scene.status();
        EXPECT_EQ(scene.nodes().size(), 2u);
    }
    // Zeros instead of filler show that the refusal depends on the length alone, not on what the
    // bytes hold.
    const FbxImport scene = FbxImport::bytes(records + std::string(177, '\0'), directory);
    EXPECT_FALSE(scene.ok());
    EXPECT_EQ(scene.status(), "Damaged file: an end marker followed by 177 bytes, more than a footer, at byte " +
                                  std::to_string(marker));
}

TEST(FbxAsciiDamageTest, TruncatedOrCorruptedTextFailsWithAStatusOrReadsWhatIsThere)
{
    WriteOptions ascii;
    ascii.encoding = WriteOptions::Encoding::Ascii;
    const std::string text = fbxwriter::writeScene(smallScene(), ascii);
    const TempDirectory directory;
    // Every prefix and every single-byte change of the text must either read or end with a status,
    // never crash.
    for (size_t at = 0; at < text.size(); ++at) {
        const FbxImport cut = FbxImport::bytes(text.substr(0, at), directory);
        ASSERT_TRUE(cut.ok() || !cut.status().empty()) << "cut at " << at;
        std::string damaged = text;
        // XOR with 0x20 flips one bit: letters change case, a space becomes a NUL byte, and '0'
        // (0x30) becomes 0x10.
        damaged[at] = static_cast<char>(damaged[at] ^ 0x20);
        const FbxImport corrupted = FbxImport::bytes(damaged, directory);
        ASSERT_TRUE(corrupted.ok() || !corrupted.status().empty()) << "byte " << at;
    }
}

namespace {

// Four bytes, least significant first; each cast to char keeps the low 8 bits of the shifted
// value.
std::string littleEndian32(uint32_t v)
{
    return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
}

// ru_maxrss is the highest resident size the process has reached so far, in kilobytes, and it
// never goes down.
long peakResidentKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Instrumented code uses memory of its own: AddressSanitizer pads every block and keeps freed
// ones in quarantine, ThreadSanitizer shadows each word of memory it touches four times over.
// The bounds on memory grow by these factors there.
#if defined(__SANITIZE_THREAD__)
constexpr long MEMORY_FACTOR = 6;
#elif defined(__SANITIZE_ADDRESS__)
constexpr long MEMORY_FACTOR = 2;
#else
constexpr long MEMORY_FACTOR = 1;
#endif

// What the process used while one piece of work ran: how far the peak resident size rose above
// the peak before it.
struct Cost {
    long peakRiseKilobytes = 0;
};

// As the peak only rises, work that stays under an earlier peak measures as 0; the bounds here are
// upper limits, so the cost is checked only from above.
template <typename Work>
Cost measure(Work work)
{
    const long peakBefore = peakResidentKilobytes();
    work();
    return {peakResidentKilobytes() - peakBefore};
}

// An import, through `make`, with what it cost.
template <typename Make>
FbxImport measuredImport(Make make, Cost& cost)
{
    // The import is built inside the measured work and moved out after it, so its construction
    // counts in the cost while the result outlives the lambda.
    std::optional<FbxImport> imported;
    cost = measure([&] { imported.emplace(make()); });
    return std::move(*imported);
}

// A zlib stream of `bytes` zero bytes at the best ratio, made piece by piece so that the test
// never holds the inflated data itself.
std::string compressedZeros(size_t bytes)
{
    // A zeroed stream leaves the allocator fields null, so zlib uses its own allocation.
    z_stream stream{};
    deflateInit(&stream, Z_BEST_COMPRESSION);
    // One 64 KiB block of zeros is fed again and again, so memory stays at two 64 KiB buffers
    // whatever length is asked for.
    const std::string zeros(1 << 16, '\0');
    std::string out;
    char chunk[1 << 16];
    size_t left = bytes;
    int flush = Z_NO_FLUSH;
    do {
        // At most one block per pass: for 150000 bytes the passes take 65536, 65536 and 18928, and
        // the last one finishes the stream.
        const size_t take = left < zeros.size() ? left : zeros.size();
        left -= take;
        flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
        stream.avail_in = static_cast<uInt>(take);
        // deflate is called until it leaves output room unused, since a full chunk means more
        // output may be pending.
        do {
            stream.next_out = reinterpret_cast<Bytef*>(chunk);
            stream.avail_out = sizeof chunk;
            deflate(&stream, flush);
            out.append(chunk, sizeof chunk - stream.avail_out);
        } while (stream.avail_out == 0);
    } while (flush != Z_FINISH);
    deflateEnd(&stream);
    return out;
}

// Type code, element count, encoding (1 for the zlib data used here) and the stored byte length,
// each a 4-byte little-endian field, so 13 bytes come before the stored data.
std::string arrayProperty(char code, uint32_t count, uint32_t encoding, const std::string& stored)
{
    return std::string(1, code) + littleEndian32(count) + littleEndian32(encoding) +
           littleEndian32(static_cast<uint32_t>(stored.size())) + stored;
}

// Where the first property of the record that fileWithProperties writes starts.
constexpr size_t FIRST_PROPERTY = 27 + 12 + 2;

// A binary 7.4 file of one top-level record "A" that holds the properties.
std::string fileWithProperties(const std::vector<std::string>& properties)
{
    std::string all;
    for (const std::string& p : properties) {
        all += p;
    }
    // End offset of the record, counted from the file's start, then property count, property list
    // length, a one-byte name length and the name; the header and name end at 27 + 12 + 2 = 41, so
    // 50 bytes of properties give an end offset of 91.
    const std::string record = littleEndian32(static_cast<uint32_t>(FIRST_PROPERTY + all.size())) +
                               littleEndian32(static_cast<uint32_t>(properties.size())) +
                               littleEndian32(static_cast<uint32_t>(all.size())) + "\x01" "A" + all;
    // Signature, version 7400, the record, then 13 zero bytes as the end marker; no footer
    // follows.
    return std::string("Kaydara FBX Binary  \0\x1a\0", 23) + littleEndian32(7400) + record + std::string(13, '\0');
}

// A binary 7.4 file of one top-level record "A" that holds one array property.
std::string fileWithArray(char code, uint32_t count, uint32_t encoding, const std::string& stored)
{
    return fileWithProperties({arrayProperty(code, count, encoding, stored)});
}

std::string compressed(const std::string& plain)
{
    // Level 1, into a buffer sized by compressBound and then shrunk to the length compress2
    // reports.
    std::string stored(compressBound(static_cast<uLong>(plain.size())), '\0');
    uLongf storedSize = static_cast<uLongf>(stored.size());
    compress2(reinterpret_cast<Bytef*>(stored.data()), &storedSize, reinterpret_cast<const Bytef*>(plain.data()),
              static_cast<uLong>(plain.size()), 1);
    stored.resize(storedSize);
    return stored;
}

// `count` little-endian elements of the code's width, element i being i * step.
std::string steps(char code, uint32_t count, double step)
{
    // steps('i', 4, 1.5) gives 0, 1, 3, 4: the values 1.5 and 4.5 are truncated toward zero before
    // being written in 4 bytes.
    std::string bytes;
    for (uint32_t i = 0; i < count; ++i) {
        const double v = i * step;
        if (code == 'd') {
            // Doubles are written as their IEEE bit pattern, other codes as the truncated integer
            // in the code's element width.
            fbx::appendLittleEndian(bytes, fbx::bitCast<uint64_t>(v), 8);
        } else {
            fbx::appendLittleEndian(bytes, static_cast<uint64_t>(static_cast<int64_t>(v)), fbx::Value::elementWidth(code));
        }
    }
    return bytes;
}

} // namespace

// 1 MiB of stored (incompressible) deflate data that claims 48 MiB of doubles: within what
// deflate could hold and within the file's array budget, so only inflating tells the claim is
// false.
TEST(FbxArrayDamageTest, ACompressedArrayClaimingMoreThanItHoldsFailsWithoutMakingRoomForTheClaim)
{
    // Random bytes do not compress, and level 0 stores them as they are, so the stream inflates to
    // just 1 MiB.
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
    // 48 MiB / 8 = 6291456 doubles are claimed, 48 times what the stream holds.
    const uint32_t claimedDoubles = (48u << 20) / 8;
    const std::string file = fileWithArray('d', claimedDoubles, 1, stored);
    // The claim fits the budget of 64 MiB for this 1 MiB file, so it is only inflating that can
    // reject it.
    ASSERT_LE(uint64_t{claimedDoubles} * 8, fbx::BinaryParser::arrayBudget(file.size()));

    Cost cost;
    const FbxImport scene = measuredImport([&] { return FbxImport::bytes(file); }, cost);
    EXPECT_FALSE(scene.ok());
    EXPECT_EQ(scene.status(), "Damaged file: a compressed array that does not inflate to its length at byte 42");
    // A 16 MiB bound, well under the 48 MiB claimed, shows that room for the claimed length was
    // not made before inflating.
    EXPECT_LT(cost.peakRiseKilobytes, 16L * 1024 * MEMORY_FACTOR);
}

// Arrays of a megabyte and more inflate side by side once the records are read: each gets its own
// elements, beside the small ones inflated as they were read.
TEST(FbxArrayInflationTest, LargeArraysInflateSideBySideToTheirOwnElements)
{
    // large is 393216 elements, 3 MiB as doubles or longs and 1.5 MiB as ints; the ints come in 2
    // and 3 times that count, and the 16 doubles (128 bytes) stay small.
    const uint32_t large = (3u << 20) / 8;
    const std::vector<std::pair<char, uint32_t>> arrays = {{'d', large}, {'i', 2 * large}, {'d', 16}, {'l', large}, {'i', 3 * large}};
    std::vector<std::string> properties;
    for (size_t k = 0; k < arrays.size(); ++k) {
        // Array k holds i * (0.5 + k) at element i, so each array's values differ from its
        // neighbours' and any mix-up between arrays shows.
        properties.push_back(arrayProperty(arrays[k].first, arrays[k].second, 1,
                                           compressed(steps(arrays[k].first, arrays[k].second, 0.5 + double(k)))));
    }
    const std::string file = fileWithProperties(properties);
    fbx::Document document;
    std::string error;
    ASSERT_TRUE(fbx::BinaryParser::parse(file, document, error)) << error;
    const std::vector<fbx::Value>& values = document.records.at(0).values;
    ASSERT_EQ(values.size(), arrays.size());
    for (size_t k = 0; k < arrays.size(); ++k) {
        SCOPED_TRACE(k);
        ASSERT_EQ(values[k].code(), arrays[k].first);
        ASSERT_EQ(values[k].arraySize(), arrays[k].second);
        const double step = 0.5 + double(k);
        // A stride of 997 samples each array without checking all of its elements; the last
        // element is checked after the loop.
        for (uint32_t i = 0; i < arrays[k].second; i += 997) {
            // Integer codes expect the same truncation that steps applied: for k = 1 (ints, step
            // 1.5) element 3 is 4.
            const double expected = arrays[k].first == 'd' ? i * step : double(static_cast<int64_t>(i * step));
            ASSERT_EQ(values[k].realAt(i), expected) << "element " << i;
        }
        EXPECT_EQ(values[k].realAt(arrays[k].second - 1),
                  arrays[k].first == 'd' ? (arrays[k].second - 1) * step
                                         : double(static_cast<int64_t>((arrays[k].second - 1) * step)));
    }
}

// However the arrays are shared out between threads, the damage reported is the first in the
// file, as when each array is inflated where it is read: a large array that does not inflate
// comes before a later one and before the cut end marker that the records reach after it.
TEST(FbxArrayInflationTest, TheFirstDamageInTheFileIsReported)
{
    // 262144 doubles make 2 MiB per array, large like those in the test above.
    const uint32_t count = (2u << 20) / 8;
    const std::string good = arrayProperty('d', count, 1, compressed(steps('d', count, 1.0)));
    std::string bad = good;
    // The middle byte lies inside the compressed data, with the header and count intact, so only
    // inflating finds the damage.
    bad[bad.size() / 2] = static_cast<char>(bad[bad.size() / 2] ^ 0x55);
    // Statuses give the byte after each property's type code: 41 + 1 = 42 for the first, and the
    // second property starts good.size() bytes later.
    const std::string second = " at byte " + std::to_string(FIRST_PROPERTY + good.size() + 1);
    const std::string first = " at byte " + std::to_string(FIRST_PROPERTY + 1);
    const std::string notInflated = "Damaged file: a compressed array that does not inflate to its length";
    // Cutting 5 bytes takes them from the 13-byte end marker, so the records run out before a
    // whole marker; in CutOnly the marker began at 41 + 2 * good.size().
    const auto cut = [](const std::string& file, size_t bytes) { return file.substr(0, file.size() - bytes); };
    const struct {
        const char* name;
        std::string file;
        std::string status;
    } cases[] = {
        {"FirstDamaged", fileWithProperties({bad, good, good}), notInflated + first},
        {"BothDamaged", fileWithProperties({bad, bad, good}), notInflated + first},
        {"SecondDamaged", fileWithProperties({good, bad, good}), notInflated + second},
        {"DamagedThenCut", cut(fileWithProperties({bad, good}), 5), notInflated + first},
        {"CutOnly", cut(fileWithProperties({good, good}), 5), "Truncated file: the record list ends without its end "
                                                              "marker at byte " + std::to_string(FIRST_PROPERTY + 2 * good.size())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fbx::Document document;
        std::string error;
        // A damaged array reports its own offset even when a later array or the cut end marker is
        // also wrong.
        EXPECT_FALSE(fbx::BinaryParser::parse(c.file, document, error));
        EXPECT_EQ(error, c.status);
    }
}

// width is the bytes per element in storage for the code.
struct StoredWidthCase {
    const char* name;
    char code;
    size_t width;
};

void PrintTo(const StoredWidthCase& c, std::ostream* os) { *os << c.name; }

class FbxArrayWidthTest : public testing::TestWithParam<StoredWidthCase> {};

INSTANTIATE_TEST_SUITE_P(Codes, FbxArrayWidthTest,
                         testing::Values(StoredWidthCase{"Booleans", 'b', 1}, StoredWidthCase{"Ints", 'i', 4},
                                         StoredWidthCase{"Floats", 'f', 4}),
                         [](const testing::TestParamInfo<StoredWidthCase>& param) { return std::string(param.param.name); });

// 48 MiB of zeros in a file of about 48 KB: the array stays in its stored width, so the import
// costs its decoded size once, not eight times over.
TEST_P(FbxArrayWidthTest, ACompressedArrayKeepsItsStoredWidth)
{
    // count = 48 MiB / width: 50331648 booleans, or 12582912 ints or floats, 48 MiB stored in each
    // case.
    const size_t bytes = size_t{48} << 20;
    const uint32_t count = static_cast<uint32_t>(bytes / GetParam().width);
    const std::string file = fileWithArray(GetParam().code, count, 1, compressedZeros(bytes));
    fbx::Document document;
    std::string error;
    bool parsed = false;
    const Cost cost = measure([&] { parsed = fbx::BinaryParser::parse(file, document, error); });
    ASSERT_TRUE(parsed) << error;
    const fbx::Value& array = document.records.at(0).values.at(0);
    EXPECT_EQ(array.code(), GetParam().code);
    EXPECT_EQ(array.arraySize(), count);
    // 64 MiB allows the 48 MiB once; booleans widened to 8 bytes each would need 384 MiB.
    EXPECT_LT(cost.peakRiseKilobytes, 64L * 1024 * MEMORY_FACTOR);
}

// A 261 KB file of one compressed boolean array that inflates to 256 MiB, four times the array
// budget of a small file: refused before anything is inflated.
TEST(FbxArrayBudgetTest, ArraysPastTheFilesBudgetFailWithAStatus)
{
    // 268435456 booleans of one byte each, 256 MiB, against a budget at its 64 MiB floor, 67108864
    // bytes, since 16 times a file under 300 KB is far less.
    const uint32_t count = 256u << 20;
    const std::string file = fileWithArray('b', count, 1, compressedZeros(count));
    // A file this small keeps the budget at the floor rather than at 16 times its size.
    ASSERT_LT(file.size(), 300u * 1024);
    Cost cost;
    const FbxImport scene = measuredImport([&] { return FbxImport::bytes(file); }, cost);
    EXPECT_FALSE(scene.ok());
    EXPECT_EQ(scene.status(), "Too large: the arrays up to byte 42 hold more than the 67108864 bytes allowed in a file "
                              "of " + std::to_string(file.size()) + " bytes");
    EXPECT_LT(cost.peakRiseKilobytes, 16L * 1024 * MEMORY_FACTOR);
}

TEST(FbxArrayBudgetTest, OneArrayPastOneGibibyteFailsWhateverTheFilesSize)
{
    // 134217729 doubles of 8 bytes make 1073741832 bytes, 8 over 1 GiB; the stored data is empty,
    // and the size check still comes before any inflating.
    const uint32_t count = (1u << 30) / 8 + 1;
    const std::string file = fileWithArray('d', count, 1, "");
    const FbxImport scene = FbxImport::bytes(file);
    EXPECT_FALSE(scene.ok());
    EXPECT_EQ(scene.status(),
              "Too large: the array at byte 42 holds 1073741832 bytes, more than the 1073741824 one array may hold");
}

TEST(FbxArrayBudgetTest, TheBudgetIsSixteenTimesTheFileButAtLeast64Mebibytes)
{
    // 16 × 4 MiB is exactly 64 MiB, and any file up to 4 MiB gets that floor; 16 × 10 MiB = 160
    // MiB is above it.
    EXPECT_EQ(fbx::BinaryParser::arrayBudget(0), uint64_t{64} << 20);
    EXPECT_EQ(fbx::BinaryParser::arrayBudget(uint64_t{4} << 20), uint64_t{64} << 20);
    EXPECT_EQ(fbx::BinaryParser::arrayBudget(uint64_t{10} << 20), uint64_t{160} << 20);
}

TEST(FbxImporterTest, AFileLargerThanTheLimitFailsInitialisationUnread)
{
    const TempDirectory directory;
    const std::string path = directory.write("large.fbx", "");
    // truncate extends the empty file to one byte past the limit without writing data, and the
    // memory bound shows none of it was read.
    ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(fbx::Importer::MAX_FILE_BYTES + 1)), 0);
    Cost cost;
    const FbxImport scene = measuredImport([&] { return FbxImport::file(path); }, cost);
    EXPECT_FALSE(scene.ok());
    EXPECT_EQ(scene.status(), "Too large: the file has 268435457 bytes, more than the 268435456 an import reads");
    EXPECT_LT(cost.peakRiseKilobytes, 16L * 1024 * MEMORY_FACTOR);
}

namespace {

// A chain of nodes, each the child of the one before, listed parent first as exporters write
// them: with a walk up the chain for each link this took quadratic time.
fbxwriter::SceneDescription chain(int length)
{
    fbxwriter::SceneDescription scene;
    scene.nodes.resize(static_cast<size_t>(length));
    for (int i = 0; i < length; ++i) {
        scene.nodes[static_cast<size_t>(i)].name = "N" + std::to_string(i);
        // Node 0 gets -1 as its parent and sits at the top; each later node hangs under the one
        // before and adds 1 along x.
        scene.nodes[static_cast<size_t>(i)].parent = i - 1;
        scene.nodes[static_cast<size_t>(i)].transform.translation = {1, 0, 0};
    }
    return scene;
}

// The same chain as a lean ASCII file: bare node records and their links, about 60 bytes a node.
std::string asciiChain(int length)
{
    std::string objects;
    std::string links;
    // Ids start at 1000000, so no node uses 0, the id the first link connects to.
    const auto id = [](int i) { return std::to_string(1000000 + i); };
    for (int i = 0; i < length; ++i) {
        objects += "\tModel: " + id(i) + ", \"Model::N" + std::to_string(i) + "\", \"Null\" {\n\t}\n";
        // Each link names the child first, then its parent.
        links += "\tC: \"OO\"," + id(i) + "," + (i == 0 ? std::string("0") : id(i - 1)) + "\n";
    }
    return "FBXHeaderExtension:  {\n\tFBXVersion: 7400\n}\nObjects:  {\n" + objects + "}\nConnections:  {\n" + links +
           "}\n";
}

} // namespace

TEST(FbxNodeGraphTest, AChainOf300000NodesFailsAsTooDeepInMemoryAndCostThatGrowLinearly)
{
    const std::string text = asciiChain(300000);
    Cost cost;
    const FbxImport scene = measuredImport([&] { return FbxImport::bytes(text); }, cost);
    EXPECT_FALSE(scene.ok());
    EXPECT_EQ(scene.status(), "Too deep: the nodes nest more than 1000 levels below the root");
    EXPECT_EQ(scene.root()->childCount(), 0);
    // About 15 times the text: records and objects, all linear in the file.
    EXPECT_LT(cost.peakRiseKilobytes, 25L * static_cast<long>(text.size()) / 1024 * MEMORY_FACTOR);
    // Quadratic time or a recursion per level would grow far faster than the chain.
    const std::string shorter = asciiChain(20000);
    // Eight times the length; the bound of 3 × 8 = 24 leaves room for noise over linear growth.
    const std::string longer = asciiChain(20000 * 8);
    const TempDirectory directory;
    EXPECT_LT(costGrowth([&] { EXPECT_FALSE(FbxImport::bytes(shorter, directory).ok()); },
                         [&] { EXPECT_FALSE(FbxImport::bytes(longer, directory).ok()); }),
              3.0 * 8);
}

TEST(FbxNodeGraphTest, AChainAsDeepAsTheLimitLoadsWithItsTransformsAndOneLevelMoreFails)
{
    // The walk counts one step per parent link from the deepest node, N(limit - 1), up to the
    // root, so limit nodes give a depth of exactly limit.
    const int limit = fbx::SceneBuilder::MAX_NODE_DEPTH;
    const FbxImport deepest = FbxImport::bytes(fbxwriter::writeScene(chain(limit), binary(7400, false)));
    ASSERT_TRUE(deepest.ok()) << deepest.status();
    int depth = 0;
    for (const fbx::Node* n = deepest.node("N" + std::to_string(limit - 1)); n != deepest.root(); n = n->parent()) {
        ++depth;
    }
    EXPECT_EQ(depth, limit);
    // Three global transforms for every node, as the loader takes them: each chain walked once,
    // so that eight times the chain costs about eight times as much, not 64.
    const auto transformsOf = [](const FbxImport& scene) {
        double x = 0;
        for (const fbx::Node* n : scene.nodes()) {
            x = n->evaluateGlobalTransform().translation()[0] + n->evaluateGlobalTransform().rotation()[0] +
                n->evaluateGlobalTransform().scaling()[0];
        }
        return x;
    };
    EXPECT_DOUBLE_EQ(transformsOf(deepest), limit + 1.0);
    // Each run evaluates a fresh import, whose transforms are not yet known.
    const int runs = 3;
    std::vector<FbxImport> shorter;
    std::vector<FbxImport> longer;
    for (int r = 0; r < runs; ++r) {
        // Chains of limit / 8 and limit nodes are imported ahead, so the measured work is the
        // transform walk alone.
        shorter.push_back(FbxImport::bytes(fbxwriter::writeScene(chain(limit / 8), binary(7400, false))));
        longer.push_back(FbxImport::bytes(fbxwriter::writeScene(chain(limit), binary(7400, false))));
    }
    // next moves on only in the longer work, so a round that runs the shorter work and then the
    // longer one uses the same index for both.
    size_t next = 0;
    EXPECT_LT(costGrowth([&] { transformsOf(shorter.at(next)); }, [&] { transformsOf(longer.at(next++)); }, runs),
              3.0 * 8);
    const FbxImport deeper = FbxImport::bytes(fbxwriter::writeScene(chain(limit + 1), binary(7400, false)));
    EXPECT_FALSE(deeper.ok());
    EXPECT_EQ(deeper.status(), "Too deep: the nodes nest more than 1000 levels below the root");
}

// Eight roots of 10,000 children against one of 80,000, each child with a mesh: as many nodes in
// as much memory, so that the caches treat both walks alike. With child and mesh look-ups in
// constant time both cost the same; scanning the source list for each look-up (a quadratic walk)
// made the one root cost about eight times the eight.
TEST(FbxNodeGraphTest, EightyThousandChildrenOfOneRootCostNoMoreThanAsEightRootsOfTenThousand)
{
    // count top-level nodes share one triangle mesh, written as binary 7500 with compressed
    // arrays.
    const auto children = [](int count) {
        fbxwriter::MeshDescription triangle;
        triangle.name = "Tri";
        triangle.controlPoints = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        triangle.polygons = {{0, 1, 2}};
        fbxwriter::SceneDescription scene;
        scene.meshes = {triangle};
        scene.nodes.resize(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            scene.nodes[static_cast<size_t>(i)].name = "N" + std::to_string(i);
            scene.nodes[static_cast<size_t>(i)].mesh = 0;
        }
        return fbxwriter::writeScene(scene, binary(7500, true));
    };
    // Counts children holding a mesh plus their own children; the expected 80000 for the whole
    // scene equals its child count.
    const auto meshesUnder = [](const fbx::Node* root) {
        int meshes = 0;
        for (int i = 0; i < root->childCount(); ++i) {
            meshes += root->child(i)->mesh() != nullptr ? 1 : 0;
            meshes += root->child(i)->childCount();
        }
        return meshes;
    };
    constexpr int COUNT = 80000;
    constexpr int PARTS = 8;
    // One file of 10000 children is imported eight times, giving eight scenes with 80000 nodes in
    // all.
    const std::string part = children(COUNT / PARTS);
    std::vector<FbxImport> parts;
    parts.reserve(PARTS);
    for (int p = 0; p < PARTS; ++p) {
        parts.push_back(FbxImport::bytes(part));
        ASSERT_TRUE(parts.back().ok()) << parts.back().status();
    }
    const FbxImport whole = FbxImport::bytes(children(COUNT));
    ASSERT_TRUE(whole.ok()) << whole.status();
    EXPECT_EQ(meshesUnder(whole.root()), COUNT);
    // Walked a few times over, so that each measure is long enough to stand out of the noise.
    constexpr int WALKS = 20;
    int walked = 0;
    const double growth = costGrowth(
        [&] {
            for (int w = 0; w < WALKS; ++w) {
                for (const FbxImport& scene : parts) {
                    walked += meshesUnder(scene.root());
                }
            }
        },
        [&] {
            for (int w = 0; w < WALKS; ++w) {
                walked += meshesUnder(whole.root());
            }
        });
    // A growth under 3, where a quadratic look-up gave about 8.
    EXPECT_LT(growth, 3.0);
    // Each work adds WALKS × COUNT per call, so the expected 3 × WALKS × 2 × COUNT means each work
    // ran three times.
    EXPECT_EQ(walked, 3 * WALKS * 2 * COUNT);
}

namespace {

// The process's address space now, from /proc.
uint64_t addressSpaceBytes()
{
    // The first field of statm is the total program size in pages, multiplied by the page size to
    // get bytes.
    std::ifstream statm("/proc/self/statm");
    uint64_t pages = 0;
    statm >> pages;
    return pages * static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
}

} // namespace

// 21 MB of text that takes about 300 MB to parse, with 64 MiB of address space left: the import
// ends with a status instead of an uncaught exception.
TEST(FbxImporterTest, RunningOutOfMemoryEndsTheImportWithAStatus)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers reserve address space of their own";
#endif
    const TempDirectory directory;
    const std::string path = directory.write("chain.fbx", asciiChain(300000));
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_AS, &before), 0);
    // Only the soft limit is lowered, to 64 MiB above what is mapped now, so the hard limit is
    // kept and the old soft limit can be put back.
    rlimit tight = before;
    tight.rlim_cur = addressSpaceBytes() + (uint64_t{64} << 20);
    ASSERT_EQ(setrlimit(RLIMIT_AS, &tight), 0);
    const FbxImport scene = FbxImport::file(path);
    // The old limit returns before the checks, so gtest's own allocations on a failure are not cut
    // short.
    ASSERT_EQ(setrlimit(RLIMIT_AS, &before), 0);
    EXPECT_FALSE(scene.ok());
    EXPECT_EQ(scene.status(), "Out of memory: the file needs more memory than there is");
    EXPECT_EQ(scene.root()->childCount(), 0);
}
