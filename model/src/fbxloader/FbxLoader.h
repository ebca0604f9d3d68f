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
#include "model/src/fbxloader/CornerValues.h"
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
    // Depth-first walks over the node's descendants, each node before its children, every mesh
    // of a node in turn. A polygon that cannot be triangulated or has a non-finite value is
    // reported and left out; so are the meshes a non-finite node transform would place. Meshes of
    // more than MAX_CORNERS corners in all give nothing.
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
        // False for the identity of a read that leaves corners where the file puts them.
        bool places = false;

        Vector4 normal(const Vector4& n) const;
        // Every entry of both matrices is finite.
        bool finite() const;
        // The position in a corner list of corner c (0, 1, 2) of the triangle starting at `first`.
        std::size_t corner(std::size_t first, std::size_t c) const { return first + (mirrors && c > 0 ? 3 - c : c); }
    };

    // One mesh of a node, as a walk reads it.
    struct MeshSource {
        fbx::Node* node;
        fbx::Mesh* mesh;
    };

    // The corners of one material slot of a mesh.
    struct MaterialRun {
        int material = 0;
        int vertexCount = 0;
    };

    using MeshRead = void (FbxLoader::*)(Model*, fbx::Mesh*, fbx::Node*, const NodeTransform&, const MeshTriangles&);

    // `places`: whether the read places corners by their node's transform.
    void walk(Model* model, const std::vector<MeshSource>& sources, MeshRead read, bool places);
    static std::vector<MeshSource> meshSources(fbx::Node* root);
    // The most triangle corners the sources can give, or nothing (with a line) past MAX_CORNERS.
    static std::optional<std::size_t> cornersWithinBudget(const std::vector<MeshSource>& sources);
    static std::size_t plannedCorners(const std::vector<MeshSource>& sources);
    static void reportRefused(const fbx::Mesh& mesh, const std::vector<RefusedPolygon>& refused);
    void readMesh(Model* model, fbx::Mesh* mesh, fbx::Node* node, const NodeTransform& placement,
        const MeshTriangles& triangles);
    // The polygons with a corner whose placed position (in `points`), whose normal placed by
    // `placement`, or whose normal or UV (when `values` is given) is not finite, in polygon order.
    static std::vector<RefusedPolygon> nonFinitePolygons(fbx::Mesh* mesh, const NodeTransform& placement,
        const MeshTriangles& triangles, const std::vector<Vector4>& points, CornerValues* values);
    void readIndices(Model* model, fbx::Mesh* mesh, const MeshTriangles& triangles);
    // The control points, each placed once by `placement`.
    std::vector<Vector4> readControlPoints(fbx::Mesh* mesh, const NodeTransform& placement);
    // Every material slot the triangles use gets an entry: its texture's, or one without texture.
    void readMaterials(Model* model, fbx::Mesh* mesh, fbx::Node* node, const MeshTriangles& triangles);
    std::vector<MaterialRun> readMaterialVertexCounts(fbx::Mesh* mesh, const MeshTriangles& triangles);
    // These add the entry of the material's (file or layered) texture and say whether they did.
    static bool readMaterialTexture(Model* model, int count, fbx::SurfaceMaterial* material);
    static bool readFileTexture(Model* model, int count, fbx::FileTexture* texture);
    static bool readLayeredTexture(Model* model, int count, fbx::LayeredTexture* layered);
    // A static model's vertices: one per triangle corner, placed by its node. A corner with a
    // value that is not finite appends nothing and gives false.
    bool expandTriangles(Model* model, fbx::Mesh* mesh, const NodeTransform& transform, const MeshTriangles& triangles,
        const std::vector<Vector4>& points, CornerValues& values);
    // An animated model's vertices: one per control point.
    void assembleControlPoints(Model* model, fbx::Mesh* mesh, const std::vector<Vector4>& points, CornerValues& values);
    void readColliderMesh(Model* model, fbx::Mesh* mesh, fbx::Node* node, const NodeTransform& placement,
        const MeshTriangles& triangles);
    void buildCollider(Model* model, fbx::Mesh* mesh, const NodeTransform& placement, const MeshTriangles& triangles,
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
