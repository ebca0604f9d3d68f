// A small scene to write as FBX: meshes, materials with textures, and nodes with transforms.
#pragma once

#include <string>
#include <vector>

#include "platform/fbx/Types.h"

namespace fbxwriter {

struct TextureDescription {
    enum class Kind { File, Layered };
    Kind kind = Kind::File;
    std::string name;
    // A file texture's image.
    std::string fileName;
    // A layered texture's sources, in order; any kind, layered ones included.
    std::vector<TextureDescription> layers;
};

struct MaterialDescription {
    std::string name;
    fbx::Double3 diffuseColor{0.8, 0.8, 0.8};
    // Connected to the "DiffuseColor" property, in order.
    std::vector<TextureDescription> diffuseTextures;
};

// How a layer element maps its values onto the mesh ("ByPolygonVertex", "ByControlPoint",
// "ByPolygon", "AllSame", ...) and refers to them ("Direct", "IndexToDirect", "Index"), as written.
struct ElementMode {
    std::string mapping;
    std::string reference;
};

struct MeshDescription {
    std::string name;
    std::vector<fbx::Double3> controlPoints;
    // Control-point indices of each polygon's corners.
    std::vector<std::vector<int>> polygons;
    // Each element is left out of the file when its direct values are empty (materials: their
    // indices, unless emptyMaterialElement). Index arrays are written unless the reference is
    // "Direct".
    // One per polygon vertex, direct, by default.
    std::vector<fbx::Double3> normals;
    std::vector<int> normalIndices;
    ElementMode normalMode{"ByPolygonVertex", "Direct"};
    // Direct array with one index per polygon vertex by default.
    std::vector<fbx::Double2> uvs;
    std::vector<int> uvIndices;
    ElementMode uvMode{"ByPolygonVertex", "IndexToDirect"};
    // One per polygon by default: positions in the node's material list.
    std::vector<int> materialIndices;
    ElementMode materialMode{"ByPolygon", "IndexToDirect"};
    // Writes the material element with an empty index array when there are no indices.
    bool emptyMaterialElement = false;
};

struct TransformDescription {
    fbx::Double3 translation{0.0, 0.0, 0.0};
    fbx::Double3 rotation{0.0, 0.0, 0.0};
    fbx::Double3 scaling{1.0, 1.0, 1.0};
    fbx::Double3 preRotation{0.0, 0.0, 0.0};
    fbx::Double3 postRotation{0.0, 0.0, 0.0};
    fbx::Double3 rotationOffset{0.0, 0.0, 0.0};
    fbx::Double3 rotationPivot{0.0, 0.0, 0.0};
    fbx::Double3 scalingOffset{0.0, 0.0, 0.0};
    fbx::Double3 scalingPivot{0.0, 0.0, 0.0};
    // 0 XYZ, 1 XZY, 2 YZX, 3 YXZ, 4 ZXY, 5 ZYX.
    int rotationOrder = 0;
    // Place the node's own mesh only; written when they differ from these defaults.
    fbx::Double3 geometricTranslation{0.0, 0.0, 0.0};
    fbx::Double3 geometricRotation{0.0, 0.0, 0.0};
    fbx::Double3 geometricScaling{1.0, 1.0, 1.0};
};

struct NodeDescription {
    std::string name;
    // An earlier node's position in the list, or -1 for a child of the root.
    int parent = -1;
    // A position in the mesh list, or -1.
    int mesh = -1;
    // Positions in the material list, in the order the material indices count them.
    std::vector<int> materials;
    TransformDescription transform;
};

struct SceneDescription {
    std::vector<MeshDescription> meshes;
    std::vector<MaterialDescription> materials;
    // Children are listed under their parent in list order.
    std::vector<NodeDescription> nodes;
};

} // namespace fbxwriter
