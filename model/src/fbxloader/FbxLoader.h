// Reads one FBX file and pours it into a Model: vertex data, one texture-list entry per material
// texture, and collider records.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "app/Matrix.h"
#include "app/Vector2.h"
#include "app/Vector4.h"
#include "model/src/fbxloader/MeshTriangles.h"

namespace fbx {
class IOSettings;
class LayeredTexture;
class FileTexture;
class Manager;
class Mesh;
class Node;
class Scene;
class SurfaceMaterial;
} // namespace fbx

class Model;

class FbxLoader {
public:
    // The most triangle corners one walk lays out, counting a mesh again for every node that holds
    // it: 8,388,608 corners, 2.8 million triangles, take about 640 MB in a static model's lists
    // (76 bytes a corner) and as much again on upload. The show's tree has a few thousand, and a
    // real export of a million triangles three million.
    static constexpr std::size_t MAX_CORNERS = std::size_t{1} << 23;

    // Imports the whole file; failures are printed and leave the scene empty.
    explicit FbxLoader(std::string path);
    ~FbxLoader();
    FbxLoader(const FbxLoader&) = delete;
    FbxLoader& operator=(const FbxLoader&) = delete;

    // Null when the manager could not be created or the import ran out of memory.
    fbx::Scene* scene() const { return importedScene_; }
    // Depth-first walks over the node's descendants, each node before its children. A polygon
    // that cannot be triangulated or has a non-finite value is reported and left out; a mesh
    // node with a non-finite transform is reported and the file gives nothing, and so do meshes
    // of more than MAX_CORNERS corners in all.
    void loadMeshes(Model* model, fbx::Node* node);
    void loadColliders(Model* model, fbx::Node* node);

private:
    struct NodeTransform {
        Matrix m;
        // Turns normals: the rotation of a rigid or uniformly scaled transform; for any other
        // (mirror, non-uniform scale, shear) the inverse transpose of its linear part, whose
        // results are brought back to the length of the normal they were given.
        Matrix r;
        bool rescales = false;
        // A mirroring transform turns triangles inside out: their corners are taken in reverse.
        bool mirrors = false;

        Vector4 normal(const Vector4& n) const;
        // Every entry of both matrices is finite.
        bool finite() const;
        // The position in a corner list of corner c (0, 1, 2) of the triangle starting at `first`.
        std::size_t corner(std::size_t first, std::size_t c) const { return first + (mirrors && c > 0 ? 3 - c : c); }
    };

    // The corners of one material slot of a mesh (a slot without material included).
    struct MaterialRun {
        int material = 0;
        int vertexCount = 0;
    };

    // A texture-list entry before its vertex count is known.
    struct EntryNames {
        std::vector<std::string> names;
        bool layered = false;
    };

    // Normals as the file maps them: one per polygon corner, or one per control point.
    struct Normals {
        std::vector<Vector4> values;
        bool byCorner = false;
    };

    using MeshRead = void (FbxLoader::*)(Model*, fbx::Mesh*, fbx::Node*, const MeshTriangles&);

    void walk(Model* model, fbx::Node* node, MeshRead read);
    static std::size_t plannedCorners(const std::vector<fbx::Node*>& meshNodes);
    static void reportRefused(const fbx::Mesh& mesh, const std::vector<RefusedPolygon>& refused);
    void readMesh(Model* model, fbx::Mesh* mesh, fbx::Node* node, const MeshTriangles& triangles);
    // The triangles whose corners all have finite normals and UVs and, placed by `placement`,
    // finite positions and normals; the other polygons are reported and left out.
    MeshTriangles finiteTriangles(fbx::Mesh* mesh, const NodeTransform& placement, const MeshTriangles& triangles,
        const std::vector<Vector4>& points, const Normals& normals, const std::vector<Vector2>& uvs);
    void readIndices(Model* model, fbx::Mesh* mesh, const MeshTriangles& triangles);
    std::vector<Vector4> readControlPoints(fbx::Mesh* mesh);
    Normals readNormals(fbx::Mesh* mesh);
    std::vector<Vector2> readUVs(fbx::Mesh* mesh);
    void readMaterials(Model* model, fbx::Mesh* mesh, fbx::Node* node, const MeshTriangles& triangles);
    std::vector<MaterialRun> readMaterialVertexCounts(fbx::Mesh* mesh, const MeshTriangles& triangles);
    static std::optional<EntryNames> readMaterialTexture(fbx::SurfaceMaterial* material);
    static EntryNames readFileTexture(fbx::FileTexture* texture);
    static std::optional<EntryNames> readLayeredTexture(fbx::LayeredTexture* layered);
    void assembleVertices(Model* model, fbx::Mesh* mesh, fbx::Node* node, const MeshTriangles& triangles,
        const std::vector<Vector4>& points, const Normals& normals, const std::vector<Vector2>& uvs);
    void expandTriangles(Model* model, fbx::Mesh* mesh, const NodeTransform& transform, const MeshTriangles& triangles,
        const std::vector<Vector4>& points, const Normals& normals, const std::vector<Vector2>& uvs);
    void readColliderMesh(Model* model, fbx::Mesh* mesh, fbx::Node* node, const MeshTriangles& triangles);
    void buildCollider(Model* model, fbx::Mesh* mesh, fbx::Node* node, const MeshTriangles& triangles,
        const std::vector<Vector4>& points);
    static NodeTransform nodeTransform(fbx::Node* node);

    fbx::Manager* manager_ = nullptr;
    fbx::IOSettings* ioSettings_ = nullptr;
    fbx::Scene* importedScene_ = nullptr;
    // Kind 1: the largest index in the model's list + 1, the offset of the next mesh's indices,
    // kept up to date through a walk instead of searched for at each mesh.
    int indexOffset_ = 0;
};

// The entry name of a texture file: its file name with its last folder (separators kept), or the
// whole name when it has fewer than two separators.
std::string textureEntryName(const std::string& fileName);
