// A polygon mesh: control points, polygon corners and layered attribute elements.
#pragma once

#include <vector>

#include "platform/fbx/Layer.h"
#include "platform/fbx/Object.h"
#include "platform/fbx/Types.h"

namespace fbx {

// Everything a mesh holds, as the scene builder assembles it.
struct MeshGeometry {
    // Which element of each kind a layer uses: positions in the lists below, -1 for none.
    struct LayerUse {
        int uvs = -1;
        int materials = -1;
    };

    std::vector<Double4> controlPoints;
    // Control-point indices, the corners of one polygon consecutive.
    std::vector<int> polygonVertices;
    // Where each polygon's corners start in polygonVertices.
    std::vector<int> polygonStarts;
    std::vector<LayerElement> normals;
    std::vector<LayerElement> uvs;
    std::vector<LayerElement> materials;
    std::vector<LayerUse> layers;
};

class Mesh : public Object {
public:
    static constexpr Class CLASS = Class::Mesh;

    Mesh(std::string name, MeshGeometry geometry);

    int polygonVertexCount() const { return static_cast<int>(geometry_.polygonVertices.size()); }
    // Control-point indices (never negative, always below the control-point count).
    const std::vector<int>& polygonVertices() const { return geometry_.polygonVertices; }
    int polygonCount() const { return static_cast<int>(geometry_.polygonStarts.size()); }
    // Polygon p's first corner in polygonVertices and its number of corners; 0 for both when p
    // is out of range.
    int polygonStart(int p) const;
    int polygonSize(int p) const;

    int controlPointsCount() const { return static_cast<int>(geometry_.controlPoints.size()); }
    // (x, y, z, 1); zero when i is out of range.
    Double4 controlPointAt(int i) const;

    // Element i of its kind over all layers and channels; null when there is none.
    const LayerElement* normalElement(int i) const { return element(geometry_.normals, i); }
    const LayerElement* uvElement(int i) const { return element(geometry_.uvs, i); }
    // The direct-array count of layer 0's diffuse UVs; 0 without them.
    int diffuseUVCount() const;

    int layerCount() const { return static_cast<int>(layers_.size()); }
    // Null when i is out of range.
    const Layer* layer(int i) const;

private:
    static const LayerElement* element(const std::vector<LayerElement>& list, int i);

    MeshGeometry geometry_;
    std::vector<Layer> layers_;
};

} // namespace fbx
