// `fbx_stress_files <folder>` writes the stress files for the FBX import cost benchmark, each at
// two sizes, into <folder>/<name>/<name>.fbx (the folder layout a Model name reads).
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>

#include "tools/fbxwriter/FbxWriter.h"

namespace {

using fbxwriter::MeshDescription;
using fbxwriter::SceneDescription;
using fbxwriter::WriteOptions;

// Format 7500 with array compression. The other binary cases pass default WriteOptions{}.
WriteOptions compressed()
{
    WriteOptions o;
    o.version = 7500;
    o.compressArrays = true;
    return o;
}

// `count` nodes under the root, each with a one-triangle mesh of its own.
SceneDescription oneTriangleMeshes(int count)
{
    SceneDescription scene;
    for (int i = 0; i < count; ++i) {
        MeshDescription mesh;
        // Mesh and node names carry the index, so each of the 10 000 or 160 000 pairs has distinct
        // names.
        mesh.name = "T" + std::to_string(i);
        mesh.controlPoints = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        mesh.polygons = {{0, 1, 2}};
        scene.meshes.push_back(mesh);
        fbxwriter::NodeDescription node;
        node.name = "N" + std::to_string(i);
        // Node i refers to mesh i, one to one, so the importer sees as many meshes as nodes.
        node.mesh = i;
        scene.nodes.push_back(node);
    }
    return scene;
}

// One mesh of `triangles` triangles over three control points, held by `nodes` nodes.
SceneDescription sharedMesh(int triangles, int nodes)
{
    MeshDescription mesh;
    mesh.name = "Shared";
    mesh.controlPoints = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // Every triangle references the same three control points. corners-16m uses 5 333 334
    // triangles, which gives 16 000 002 polygon corners.
    mesh.polygons.assign(static_cast<size_t>(triangles), {0, 1, 2});
    SceneDescription scene;
    scene.meshes = {mesh};
    // Every node refers to mesh 0, so the one mesh is instanced 20 or 400 times.
    for (int i = 0; i < nodes; ++i) {
        fbxwriter::NodeDescription node;
        node.name = "N" + std::to_string(i);
        node.mesh = 0;
        scene.nodes.push_back(node);
    }
    return scene;
}

// A grid of quads split into 2 x side x side triangles, with a normal and a UV per corner: the
// shape of a real dense export.
SceneDescription denseGrid(int side)
{
    MeshDescription mesh;
    mesh.name = "Grid";
    for (int y = 0; y <= side; ++y) {
        for (int x = 0; x <= side; ++x) {
            mesh.controlPoints.push_back({double(x), double(y), 0.0});
            // One UV per control point. The per-corner UV indices below are simply each corner's
            // point index.
            mesh.uvs.push_back({double(x) / side, double(y) / side});
        }
    }
    // Row-major index with a stride of side + 1. For grid-1m, side 708 gives 709² = 502 681 points
    // and 2 × 708² = 1 002 528 triangles.
    const auto at = [side](int x, int y) { return y * (side + 1) + x; };
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            mesh.polygons.push_back({at(x, y), at(x + 1, y), at(x + 1, y + 1)});
            mesh.polygons.push_back({at(x, y), at(x + 1, y + 1), at(x, y + 1)});
        }
    }
    // One normal and one UV index are appended per polygon corner, in polygon order, matching the
    // corner order of PolygonVertexIndex.
    for (const auto& polygon : mesh.polygons) {
        for (const int corner : polygon) {
            mesh.normals.push_back({0, 0, 1});
            mesh.uvIndices.push_back(corner);
        }
    }
    SceneDescription scene;
    scene.meshes = {mesh};
    scene.nodes.resize(1);
    scene.nodes[0].name = "Grid";
    scene.nodes[0].mesh = 0;
    return scene;
}

std::string asciiFile(const std::string& definitions, const std::string& objects, const std::string& connections)
{
    // The header, Definitions, Objects and Connections sections, each closed by "}"; the callers
    // supply their bodies with tab indentation and trailing newlines.
    return "FBXHeaderExtension:  {\n\tFBXVersion: 7400\n}\nDefinitions:  {\n" + definitions + "}\nObjects:  {\n" +
           objects + "}\nConnections:  {\n" + connections + "}\n";
}

// A node whose name is `quotes` escaped quotation marks.
std::string escapedName(int quotes)
{
    std::string name;
    for (int i = 0; i < quotes; ++i) {
        // Each escape is six characters, so 200 000 quotes make a 1 200 000-character name and 800
        // 000 make 4 800 000.
        name += "&quot;";
    }
    // Model 1 is connected to object 0, the root.
    return asciiFile("", "\tModel: 1, \"Model::" + name + "\", \"Null\" {\n\t}\n", "\tC: \"OO\",1,0\n");
}

// A one-triangle mesh with `elements` UV elements, each in a layer of its own.
std::string layeredUVs(int elements)
{
    // The index list 0,1,-3 closes the triangle: -3 is the bitwise complement of 2, the last
    // corner.
    std::string geometry = "\tGeometry: 2, \"Geometry::Tri\", \"Mesh\" {\n\t\tVertices: *9 {\n\t\t\ta: 0,0,0,1,0,0,0,1,0\n"
                           "\t\t}\n\t\tPolygonVertexIndex: *3 {\n\t\t\ta: 0,1,-3\n\t\t}\n";
    for (int i = 0; i < elements; ++i) {
        geometry += "\t\tLayerElementUV: " + std::to_string(i) +
                    " {\n\t\t\tMappingInformationType: \"ByPolygonVertex\"\n\t\t\tReferenceInformationType: \"Direct\"\n"
                    "\t\t\tUV: *6 {\n\t\t\t\ta: 0,0,1,0,0,1\n\t\t\t}\n\t\t}\n";
    }
    // Layer i points back at UV element i through TypedIndex. The connections put geometry 2 under
    // model 1 and model 1 under the root.
    for (int i = 0; i < elements; ++i) {
        geometry += "\t\tLayer: " + std::to_string(i) + " {\n\t\t\tLayerElement:  {\n\t\t\t\tType: \"LayerElementUV\"\n"
                    "\t\t\t\tTypedIndex: " + std::to_string(i) + "\n\t\t\t}\n\t\t}\n";
    }
    geometry += "\t}\n";
    return asciiFile("", "\tModel: 1, \"Model::Tri\", \"Mesh\" {\n\t}\n" + geometry,
                     "\tC: \"OO\",1,0\n\tC: \"OO\",2,1\n");
}

// A material template with one property of `values` numbers, and `links` materials each with a
// texture connected to that property.
std::string sharedTemplate(int values, int links)
{
    std::string big;
    // Comma-separated zeros: 200 000 values make a 399 999-character list.
    for (int i = 0; i < values; ++i) {
        big += i == 0 ? "0" : ",0";
    }
    const std::string definitions = "\tObjectType: \"Material\" {\n\t\tPropertyTemplate: \"FbxSurfaceLambert\" {\n"
                                    "\t\t\tProperties70:  {\n\t\t\t\tP: \"Big\", \"Compound\", \"\", \"\"," + big +
                                    "\n\t\t\t}\n\t\t}\n\t}\n";
    std::string objects;
    std::string connections;
    for (int i = 0; i < links; ++i) {
        // Materials take ids from 1000 and textures from 5000, so the two ranges stay disjoint
        // only while links is at most 4000.
        const std::string material = std::to_string(1000 + i);
        const std::string texture = std::to_string(5000 + i);
        objects += "\tMaterial: " + material + ", \"Material::M" + std::to_string(i) + "\", \"\" {\n\t}\n";
        objects += "\tTexture: " + texture + ", \"Texture::T" + std::to_string(i) + "\", \"\" {\n\t}\n";
        // Each texture is connected to the material's "Big" property, so every link leads the
        // reader to the one large template property.
        connections += "\tC: \"OP\"," + texture + "," + material + ", \"Big\"\n";
    }
    return asciiFile(definitions, objects, connections);
}

bool writeFile(const std::string& folder, const std::string& name, const std::string& bytes)
{
    const std::string directory = folder + "/" + name;
    // mkdir's result is not checked, so a folder left by an earlier run does not stop the write.
    // Only the stream state decides the return value.
    mkdir(directory.c_str(), 0755);
    std::ofstream out(directory + "/" + name + ".fbx", std::ios::binary);
    out << bytes;
    std::printf("%s/%s.fbx %zu bytes\n", name.c_str(), name.c_str(), bytes.size());
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: fbx_stress_files <folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    mkdir(folder.c_str(), 0755);
    // Each entry generates its bytes only when called in the loop, so just one file's contents is
    // held in memory at a time.
    const struct {
        const char* name;
        std::function<std::string()> bytes;
    } FILES[] = {
        {"meshes-10k", [] { return fbxwriter::writeScene(oneTriangleMeshes(10000), WriteOptions{}); }},
        {"meshes-160k", [] { return fbxwriter::writeScene(oneTriangleMeshes(160000), WriteOptions{}); }},
        {"quot-1m", [] { return escapedName(200000); }},
        {"quot-5m", [] { return escapedName(800000); }},
        {"uv-10k", [] { return layeredUVs(10000); }},
        {"uv-80k", [] { return layeredUVs(80000); }},
        {"template-25", [] { return sharedTemplate(200000, 25); }},
        {"template-200", [] { return sharedTemplate(200000, 200); }},
        {"instanced-20", [] { return fbxwriter::writeScene(sharedMesh(100000, 20), compressed()); }},
        {"instanced-400", [] { return fbxwriter::writeScene(sharedMesh(100000, 400), compressed()); }},
        {"corners-16m", [] { return fbxwriter::writeScene(sharedMesh(5333334, 1), compressed()); }},
        {"grid-1m", [] { return fbxwriter::writeScene(denseGrid(708), compressed()); }},
    };
    bool ok = true;
    for (const auto& file : FILES) {
        // writeFile comes first in the expression so that a failure never short-circuits the files
        // after it; all files are attempted and ok only records failure.
        ok = writeFile(folder, file.name, file.bytes()) && ok;
    }
    return ok ? 0 : 1;
}
