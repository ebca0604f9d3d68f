// Polygon and corner counts and world-space bounds of an FBX file as Assimp reads it, the
// independent reader the FBX tests compare with.
#pragma once

#include <algorithm>
#include <string>

#include <assimp/Importer.hpp>
#include <assimp/scene.h>
#include <gtest/gtest.h>

#include "platform/fbx/Types.h"

// low and high start at opposite extremes, so the first included point sets both; if nothing is
// included, low stays above high.
struct MeshSummary {
    unsigned polygons = 0;
    unsigned corners = 0;
    fbx::Double3 low{1e300, 1e300, 1e300};
    fbx::Double3 high{-1e300, -1e300, -1e300};

    void include(double x, double y, double z)
    {
        const double p[3] = {x, y, z};
        for (size_t i = 0; i < 3; ++i) {
            low[i] = std::min(low[i], p[i]);
            high[i] = std::max(high[i], p[i]);
        }
    }
};

// Walks the nodes depth first, composing each node's transform after its parent's so vertices land
// in world space. Each face counts one polygon and each of its indices one corner: a quad counts 1
// polygon and 4 corners.
inline void summariseAssimpNode(const aiScene& scene, const aiNode& node, const aiMatrix4x4& parent, MeshSummary& out)
{
    const aiMatrix4x4 global = parent * node.mTransformation;
    for (unsigned m = 0; m < node.mNumMeshes; ++m) {
        const aiMesh& mesh = *scene.mMeshes[node.mMeshes[m]];
        for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
            ++out.polygons;
            for (unsigned c = 0; c < mesh.mFaces[f].mNumIndices; ++c) {
                ++out.corners;
                const aiVector3D p = global * mesh.mVertices[mesh.mFaces[f].mIndices[c]];
                out.include(p.x, p.y, p.z);
            }
        }
    }
    for (unsigned c = 0; c < node.mNumChildren; ++c) {
        summariseAssimpNode(scene, *node.mChildren[c], global, out);
    }
}

inline MeshSummary assimpSummary(const std::string& path)
{
    Assimp::Importer importer;
    // Flags 0 ask for no post-processing, so faces keep their corner counts as read instead of
    // being triangulated.
    const aiScene* scene = importer.ReadFile(path, 0);
    EXPECT_NE(scene, nullptr) << importer.GetErrorString();
    MeshSummary out;
    if (scene != nullptr) {
        // The root starts from the identity matrix, which is what aiMatrix4x4's default
        // constructor gives.
        summariseAssimpNode(*scene, *scene->mRootNode, aiMatrix4x4(), out);
    }
    return out;
}
