/*
 * Builds small FBX scene descriptions for the loader tests and turns what a loaded Model holds
 * into plain arrays and pairs that checks can compare and print. The three option helpers give the
 * writer's defaults, version 7500 with compressed arrays, and ASCII encoding. The mesh, texture
 * and material helpers fill descriptions that addMeshNode appends to a SceneDescription, linking
 * them by their positions in its lists. elementBufferBytes asks GL directly, so it needs a current
 * context.
 */
#include "tests/gl/LoaderFixtures.h"

#include "app/AssetPaths.h"
#include "platform/gl/GlLoader.h"

fbxwriter::WriteOptions binary7400()
{
    // Returns the writer's default options unchanged; the other two option helpers start from the
    // same defaults and change only the version and compression, or only the encoding.
    return {};
}

fbxwriter::WriteOptions binary7500Compressed()
{
    fbxwriter::WriteOptions options;
    options.version = 7500;
    options.compressArrays = true;
    return options;
}

fbxwriter::WriteOptions ascii7400()
{
    fbxwriter::WriteOptions options;
    options.encoding = fbxwriter::WriteOptions::Encoding::Ascii;
    return options;
}

fbxwriter::MeshDescription meshOf(const std::string& name, std::vector<fbx::Double3> points,
                                  std::vector<std::vector<int>> polygons)
{
    fbxwriter::MeshDescription mesh;
    mesh.name = name;
    mesh.controlPoints = std::move(points);
    mesh.polygons = std::move(polygons);
    return mesh;
}

fbxwriter::MeshDescription separateTriangles(const std::string& name, int count)
{
    fbxwriter::MeshDescription mesh;
    mesh.name = name;
    for (int t = 0; t < count; ++t) {
        const double x = t;
        // Triangles share no control points, so triangle t uses indices 3t to 3t + 2; for example,
        // t = 2 appends (2,0,0), (3,0,0) and (2,1,0) at indices 6, 7 and 8.
        mesh.controlPoints.insert(mesh.controlPoints.end(), {{x, 0, 0}, {x + 1, 0, 0}, {x, 1, 0}});
        mesh.polygons.push_back({3 * t, 3 * t + 1, 3 * t + 2});
    }
    return mesh;
}

fbxwriter::MeshDescription quadMesh(const std::string& name)
{
    return meshOf(name, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 1, 2}, {0, 2, 3}});
}

fbxwriter::TextureDescription fileTexture(const std::string& fileName)
{
    fbxwriter::TextureDescription texture;
    texture.name = fileName;
    texture.fileName = fileName;
    return texture;
}

fbxwriter::TextureDescription layeredTexture(std::vector<fbxwriter::TextureDescription> layers)
{
    fbxwriter::TextureDescription texture;
    texture.kind = fbxwriter::TextureDescription::Kind::Layered;
    texture.name = "Stack";
    texture.layers = std::move(layers);
    return texture;
}

fbxwriter::MaterialDescription materialWith(std::vector<fbxwriter::TextureDescription> textures)
{
    fbxwriter::MaterialDescription material;
    material.name = "Material";
    material.diffuseTextures = std::move(textures);
    return material;
}

int addMeshNode(fbxwriter::SceneDescription& scene, fbxwriter::MeshDescription mesh, int parent,
                std::vector<fbxwriter::MaterialDescription> materials)
{
    fbxwriter::NodeDescription node;
    node.name = mesh.name;
    node.parent = parent;
    // The mesh's future index is read before push_back, so it equals the size of scene.meshes
    // before the append.
    node.mesh = static_cast<int>(scene.meshes.size());
    scene.meshes.push_back(std::move(mesh));
    for (fbxwriter::MaterialDescription& material : materials) {
        // Each material is recorded at its future index in scene.materials, in the order given,
        // before being appended.
        node.materials.push_back(static_cast<int>(scene.materials.size()));
        scene.materials.push_back(std::move(material));
    }
    scene.nodes.push_back(std::move(node));
    // Index of the node just appended; passing it as `parent` to a later call nests that node
    // under this one.
    return static_cast<int>(scene.nodes.size()) - 1;
}

Float4 float4(const Vector4& v)
{
    return {v.x(), v.y(), v.z(), v.w()};
}

std::vector<Float4> float4s(const std::vector<Vector4>& list)
{
    std::vector<Float4> out;
    for (const Vector4& v : list) {
        out.push_back(float4(v));
    }
    return out;
}

std::vector<Float2> float2s(const std::vector<Vector2>& list)
{
    std::vector<Float2> out;
    for (const Vector2& v : list) {
        // Only the u and v fields are copied, in that order.
        out.push_back({v.u, v.v});
    }
    return out;
}

std::vector<Entry> entries(const Model& model)
{
    std::vector<Entry> out;
    for (const TextureEntry& entry : model.textures()) {
        // One (name, vertexCount) pair per texture entry, in the model's own order.
        out.emplace_back(entry.name, entry.vertexCount);
    }
    return out;
}

std::string texturePath(const std::string& name)
{
    return TEXTURES_PATH + name;
}

int elementBufferBytes(Model& model)
{
    // The element array binding is part of vertex array state, so binding the model's vertex array
    // makes GL_ELEMENT_ARRAY_BUFFER name its element buffer; unbinding afterwards keeps later GL
    // calls from editing it.
    glBindVertexArray(model.meshBuffers().vertexArray());
    // A failed query has no effect in GL, so -1 comes back, for example when the vertex array has
    // no element buffer.
    GLint size = -1;
    glGetBufferParameteriv(GL_ELEMENT_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
    glBindVertexArray(0);
    return size;
}
