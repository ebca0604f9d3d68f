// The triangles of a mesh's polygons, as positions in its polygon-vertex array: convex polygons
// of four or more corners become fans, and the triangles can be grouped by material.
#pragma once

#include <vector>

namespace fbx {
class LayerElement;
class Mesh;
} // namespace fbx

struct MeshTriangles {
    // Three polygon-corner positions per triangle.
    std::vector<int> corners;
    // The polygon of each triangle.
    std::vector<int> polygons;
};

// False, with `failedPolygon` set, when a polygon of four or more corners is not convex (a fan
// of its corners would not cover it); polygons of fewer than three corners give no triangle.
bool triangulate(const fbx::Mesh& mesh, MeshTriangles& out, int& failedPolygon);

// The material index of each corner of `triangles` under the element's mapping by polygon or by
// polygon vertex; zero for every corner under any other mapping or without an element.
std::vector<int> cornerMaterials(const fbx::LayerElement* materials, const MeshTriangles& triangles);

// The triangles in the order of their first corner's material, in file order within a material.
MeshTriangles groupedByMaterial(const fbx::LayerElement* materials, const MeshTriangles& triangles);
