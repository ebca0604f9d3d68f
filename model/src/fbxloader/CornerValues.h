// The normal and UV of each polygon corner of a mesh, as its layer elements map them: by control
// point, by corner, by polygon or one for all, directly or through an index array.
#pragma once

#include <vector>

#include "app/Vector2.h"
#include "app/Vector4.h"

namespace fbx {
class LayerElement;
class Mesh;
} // namespace fbx

class CornerValues {
public:
    explicit CornerValues(const fbx::Mesh& mesh);

    // Corner k of the polygon-vertex array, on control point i, in polygon p. Where the file
    // gives no normal (no element, a mapping without one for this corner, a list that ends
    // early) the corner takes its polygon's normal from the winding; where it gives no UV, (0, 0).
    Vector4 normal(int k, int i, int p);
    Vector2 uv(int k, int i, int p) const;
    // Whether the file gives corner k a normal of its own.
    bool hasNormal(int k, int i, int p) const;

private:
    Vector4 faceNormal(int p);

    const fbx::Mesh& mesh_;
    const fbx::LayerElement* normals_;
    const fbx::LayerElement* uvs_;
    // The unit normal of every polygon, computed when a corner first needs one.
    std::vector<Vector4> faceNormals_;
};
