// The normal and UV of each polygon corner of a mesh, as its layer elements map them: by control
// point, by corner, by polygon or one for all, directly or through an index array.
#pragma once

#include <vector>

#include "app/Vector2.h"
#include "app/Vector4.h"
#include "model/src/fbxloader/LayerIndex.h"

namespace fbx {
class Mesh;
} // namespace fbx

class CornerValues {
public:
    explicit CornerValues(const fbx::Mesh& mesh);

    // Corner k of the polygon-vertex array, on control point i, in polygon p. Where the file
    // gives no normal (no element, a mapping without one for this corner, a list that ends
    // early) the corner takes its polygon's normal from the winding; where it gives no UV, (0, 0).
    Vector4 normal(int k, int i, int p)
    {
        const int at = normalLookup_.valueIndex(k, i, p);
        if (at < 0) {
            return faceNormal(p);
        }
        const float* n = normals_ + 3 * at;
        return {n[0], n[1], n[2], 1.0f};
    }

    Vector2 uv(int k, int i, int p) const
    {
        const int at = uvLookup_.valueIndex(k, i, p);
        return at < 0 ? Vector2(0.0f, 0.0f) : Vector2(uvs_[2 * at], uvs_[2 * at + 1]);
    }

    // Whether the file gives corner k a normal of its own.
    bool hasNormal(int k, int i, int p) const { return normalLookup_.valueIndex(k, i, p) >= 0; }

private:
    Vector4 faceNormal(int p);

    const fbx::Mesh& mesh_;
    ElementLookup normalLookup_;
    ElementLookup uvLookup_;
    // Three numbers a normal, two a UV, as the elements hold them.
    const float* normals_;
    const float* uvs_;
    // The unit normal of every polygon, computed when a corner first needs one.
    std::vector<Vector4> faceNormals_;
};
