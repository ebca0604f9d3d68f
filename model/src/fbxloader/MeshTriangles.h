// The triangles of a mesh's polygons, as positions in its polygon-vertex array, each polygon
// triangulated on its own plane; the triangles can be grouped by material.
#pragma once

#include <cstddef>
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

// A polygon left out of the triangles, and why ("it crosses itself", ...).
struct RefusedPolygon {
    int polygon;
    const char* reason;
};

// Triangles take their corners as they are; a polygon of more corners becomes the fan from its
// first corner when convex, else ear-clipped triangles, on the plane that fits it best. Polygons
// without area (of fewer than three distinct corners, or all on one line) give no triangle. A
// polygon that crosses itself, is too intricate to clip (PolygonTriangulator's work limit) or
// has a corner at a non-finite position (as a float) gives none and is listed in `refused`, in
// polygon order.
MeshTriangles triangulate(const fbx::Mesh& mesh, std::vector<RefusedPolygon>& refused);

// The material index of corner c of `triangles` (three a triangle) under the element's mapping by
// polygon, by polygon vertex or one for all; zero where the index list ends early, under any
// other mapping and without an element.
int cornerMaterial(const fbx::LayerElement* materials, const MeshTriangles& triangles, std::size_t c);

// The triangles in the order of their first corner's material, in file order within a material.
MeshTriangles groupedByMaterial(const fbx::LayerElement* materials, MeshTriangles triangles);
