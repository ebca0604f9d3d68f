/*
 * Gives reference triangle corners from Assimp: the file is imported with triangulation, the node
 * tree is walked with accumulated transforms, and world-space corners are grouped by material name
 * on a thousandth grid along with total area. gridPoints and sorted turn loader positions into the
 * same comparable form.
 */
#include "tests/gl/AssimpCorners.h"

#include <algorithm>
#include <cmath>

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <gtest/gtest.h>

namespace {

void collect(const aiScene& scene, const aiNode& node, const aiMatrix4x4& parent, AssimpCorners& out)
{
    // The root starts from the identity, so each node's matrix includes all its ancestors.
    const aiMatrix4x4 global = parent * node.mTransformation;
    for (unsigned m = 0; m < node.mNumMeshes; ++m) {
        const aiMesh& mesh = *scene.mMeshes[node.mMeshes[m]];
        std::vector<Point>& corners = out.byMaterial[scene.mMaterials[mesh.mMaterialIndex]->GetName().C_Str()];
        for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
            const aiFace& face = mesh.mFaces[f];
            EXPECT_EQ(face.mNumIndices, 3u);
            aiVector3D p[3];
            // Guarded by mNumIndices so faces that are not triangles, already flagged above, never
            // read past their indices.
            for (unsigned c = 0; c < 3 && c < face.mNumIndices; ++c) {
                p[c] = global * mesh.mVertices[face.mIndices[c]];
                corners.push_back(gridPoint(p[c].x, p[c].y, p[c].z));
            }
            // Half the cross product's length is the triangle's area.
            out.area += ((p[1] - p[0]) ^ (p[2] - p[0])).Length() / 2.0;
        }
    }
    for (unsigned c = 0; c < node.mNumChildren; ++c) {
        collect(scene, *node.mChildren[c], global, out);
    }
}

} // namespace

Point gridPoint(double x, double y, double z)
{
    // Rounds to thousandths: 0.2504 becomes 250, so nearby values compare equal.
    return {std::llround(x * 1000.0), std::llround(y * 1000.0), std::llround(z * 1000.0)};
}

std::vector<Point> gridPoints(const std::vector<Vector4>& positions, std::size_t from, std::size_t count)
{
    std::vector<Point> out;
    // Clipped to the positions' size, so a range running past the end yields fewer points.
    for (std::size_t i = from; i < from + count && i < positions.size(); ++i) {
        out.push_back(gridPoint(positions[i].x(), positions[i].y(), positions[i].z()));
    }
    return out;
}

std::vector<Point> sorted(std::vector<Point> points)
{
    std::sort(points.begin(), points.end());
    return points;
}

AssimpCorners assimpCorners(const std::string& path)
{
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(path, aiProcess_Triangulate);
    EXPECT_NE(scene, nullptr) << importer.GetErrorString();
    AssimpCorners out;
    if (scene != nullptr) {
        collect(*scene, *scene->mRootNode, aiMatrix4x4(), out);
    }
    return out;
}
