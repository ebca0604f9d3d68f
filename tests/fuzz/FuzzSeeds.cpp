// Writes the seed corpus of the FBX fuzzers: the tree files, small scenes that use every kind of
// record, and costly shapes (deep and wide node graphs, arrays that inflate far), in each binary
// layout (into the first folder) and as ASCII (into the second).
#include <cstdio>
#include <string>
#include <vector>

#include "platform/fbx/Document.h"
#include "tools/assetgen/TreeModel.h"
#include "tools/fbxwriter/FbxWriter.h"
#include "tools/fbxwriter/RecordEncoder.h"

namespace {

using fbx::Record;
using fbx::Value;
using fbxwriter::MeshDescription;
using fbxwriter::SceneDescription;
using fbxwriter::TextureDescription;

TextureDescription file(const std::string& fileName)
{
    TextureDescription t;
    t.name = fileName;
    t.fileName = fileName;
    return t;
}

// Two nodes with pivots and rotations, a mesh with normals, UVs and materials, file and layered
// textures, and a bare mesh below.
SceneDescription everything()
{
    MeshDescription quad;
    quad.name = "Quad";
    quad.controlPoints = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 1}};
    quad.polygons = {{0, 1, 2, 3}, {1, 4, 2}};
    quad.normals = std::vector<fbx::Double3>(7, {0, 0, 1});
    quad.uvs = {{0, 0}, {1, 0}, {1, 1}};
    quad.uvIndices = {0, 1, 2, 0, 1, 2, 0};
    quad.materialIndices = {0, 1};
    MeshDescription bare;
    bare.name = "Bare";
    bare.controlPoints = {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}};
    bare.polygons = {{0, 1, 2}};

    TextureDescription stack;
    stack.kind = TextureDescription::Kind::Layered;
    stack.name = "Stack";
    stack.layers = {file("C:\\art\\a.png"), file("b.png")};
    SceneDescription scene;
    scene.meshes = {quad, bare};
    scene.materials.resize(2);
    scene.materials[0].name = "Bark";
    scene.materials[0].diffuseTextures = {file("textures/tree/bark.png")};
    scene.materials[1].name = "Stack";
    scene.materials[1].diffuseTextures = {stack};
    scene.nodes.resize(2);
    scene.nodes[0].name = "Parent";
    scene.nodes[0].mesh = 0;
    scene.nodes[0].materials = {0, 1};
    scene.nodes[0].transform.translation = {1, 2, 3};
    scene.nodes[0].transform.rotation = {10, 20, 30};
    scene.nodes[0].transform.rotationOrder = 3;
    scene.nodes[0].transform.preRotation = {0, 90, 0};
    scene.nodes[0].transform.rotationPivot = {1, 0, 0};
    scene.nodes[1].name = "Child";
    scene.nodes[1].parent = 0;
    scene.nodes[1].mesh = 1;
    scene.nodes[1].transform.scaling = {2, 2, 2};
    scene.nodes[1].transform.postRotation = {5, 0, 0};
    scene.nodes[1].transform.scalingPivot = {0, 1, 0};
    return scene;
}

// The other element layouts: normals by control point through an index, direct UVs, one
// material for all, and an empty material element.
SceneDescription modes()
{
    MeshDescription mesh;
    mesh.name = "Modes";
    mesh.controlPoints = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    mesh.polygons = {{0, 1, 2}, {0, 2, 3}};
    mesh.normals = {{0, 0, 1}, {0, 1, 0}};
    mesh.normalIndices = {0, 1, 0, 1};
    mesh.normalMode = {"ByControlPoint", "IndexToDirect"};
    mesh.uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    mesh.uvMode = {"ByControlPoint", "Direct"};
    mesh.materialIndices = {0};
    mesh.materialMode = {"AllSame", "IndexToDirect"};
    MeshDescription empty;
    empty.name = "Empty";
    empty.controlPoints = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    empty.polygons = {{0, 1, 2}};
    empty.materialMode = {"ByPolygonVertex", "IndexToDirect"};
    empty.emptyMaterialElement = true;
    SceneDescription scene;
    scene.meshes = {mesh, empty};
    scene.materials.resize(1);
    scene.materials[0].name = "Plain";
    scene.materials[0].diffuseTextures = {file("plain.png")};
    scene.nodes.resize(2);
    scene.nodes[0].name = "Modes";
    scene.nodes[0].mesh = 0;
    scene.nodes[0].materials = {0};
    scene.nodes[1].name = "Empty";
    scene.nodes[1].mesh = 1;
    scene.nodes[1].materials = {0};
    return scene;
}

// Lean documents for the costly shapes, bare records without the writer's properties so that
// each run stays short: a node graph, and a mesh whose material indices inflate far beyond
// their stored size.
Record header()
{
    return Record{"FBXHeaderExtension", {}, {Record{"FBXVersion", {Value::int32(7400)}, {}}}};
}

Record node(int64_t id)
{
    return Record{"Model", {Value::int64(id), Value::text(std::string("N\0\1Model", 8)), Value::text("Null")}, {}};
}

Record link(int64_t source, int64_t destination)
{
    return Record{"C", {Value::text("OO"), Value::int64(source), Value::int64(destination)}, {}};
}

// `count` nodes, each the child of the one before (a chain) or of the root, linked parent first.
fbx::Document nodeGraph(int count, bool chained)
{
    Record objects{"Objects", {}, {}};
    Record connections{"Connections", {}, {}};
    for (int i = 0; i < count; ++i) {
        objects.children.push_back(node(1 + i));
        connections.children.push_back(link(1 + i, chained ? i : 0));
    }
    fbx::Document document;
    document.version = 7400;
    document.records = {header(), objects, connections};
    return document;
}

// A triangle whose material element holds `bytes` of zero indices of the given array code.
fbx::Document inflatingMesh(char code, size_t bytes)
{
    Record element{"LayerElementMaterial", {Value::int32(0)},
                   {Record{"MappingInformationType", {Value::text("ByPolygon")}, {}},
                    Record{"ReferenceInformationType", {Value::text("IndexToDirect")}, {}},
                    Record{"Materials", {Value::array(code, std::string(bytes, '\0'))}, {}}}};
    Record geometry{"Geometry", {Value::int64(100), Value::text(std::string("Tri\0\1Geometry", 13)), Value::text("Mesh")},
                    {Record{"Vertices", {Value::reals('d', {0, 0, 0, 1, 0, 0, 0, 1, 0})}, {}},
                     Record{"PolygonVertexIndex", {Value::integers('i', {0, 1, -3})}, {}}, element}};
    fbx::Document document;
    document.version = 7400;
    document.records = {header(), Record{"Objects", {}, {node(1), geometry}},
                        Record{"Connections", {}, {link(1, 0), link(100, 1)}}};
    return document;
}

bool writeBytes(const std::string& path, const std::string& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    const bool ok = file != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (file == nullptr || std::fclose(file) != 0 || !ok) {
        std::fprintf(stderr, "Cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

bool write(const std::string& path, const SceneDescription& scene, const fbxwriter::WriteOptions& options)
{
    if (!fbxwriter::writeSceneFile(path, scene, options)) {
        std::fprintf(stderr, "Cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <binary corpus folder> <ascii corpus folder>\n", argv[0]);
        return 2;
    }
    const std::string binaryFolder = argv[1];
    const std::string asciiFolder = argv[2];
    // The tree is large as text or with raw arrays, which would slow every run down to its size.
    const struct {
        const char* name;
        SceneDescription scene;
        bool large;
    } scenes[] = {{"tree", treeScene(), true},
                  {"collider", colliderScene(), false},
                  {"everything", everything(), false},
                  {"modes", modes(), false}};
    bool ok = true;
    for (const auto& s : scenes) {
        for (const int version : {7400, 7500}) {
            for (const bool compress : {false, true}) {
                if (s.large && !compress) {
                    continue;
                }
                fbxwriter::WriteOptions options;
                options.version = version;
                options.compressArrays = compress;
                const std::string name = std::string(s.name) + "-" + std::to_string(version) + (compress ? "-zlib" : "");
                ok = write(binaryFolder + "/" + name + ".fbx", s.scene, options) && ok;
            }
        }
        if (!s.large) {
            fbxwriter::WriteOptions ascii;
            ascii.encoding = fbxwriter::WriteOptions::Encoding::Ascii;
            ok = write(asciiFolder + "/" + s.name + ".fbx", s.scene, ascii) && ok;
        }
    }
    // At the depth limit and one past it, wide under the root; within the array budget of a
    // small file and past it.
    const struct {
        const char* name;
        fbx::Document document;
        bool ascii;
    } costly[] = {{"chain-1000", nodeGraph(1000, true), true},
                  {"chain-1001", nodeGraph(1001, true), true},
                  {"wide-1000", nodeGraph(1000, false), true},
                  {"bools-8m", inflatingMesh('b', size_t{8} << 20), false},
                  {"ints-16m", inflatingMesh('i', size_t{16} << 20), false},
                  {"bools-80m", inflatingMesh('b', size_t{80} << 20), false}};
    for (const auto& c : costly) {
        ok = writeBytes(binaryFolder + "/" + c.name + ".fbx", fbxwriter::RecordEncoder::binary(c.document, true)) && ok;
        if (c.ascii) {
            ok = writeBytes(asciiFolder + "/" + c.name + ".fbx", fbxwriter::RecordEncoder::ascii(c.document)) && ok;
        }
    }
    return ok ? 0 : 1;
}
