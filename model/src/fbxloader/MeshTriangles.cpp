// Polygons into triangles, and a stable grouping of triangles by material.
#include "model/src/fbxloader/MeshTriangles.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "model/src/fbxloader/LayerIndex.h"
#include "model/src/fbxloader/PolygonTriangulator.h"
#include "platform/fbx/Mesh.h"

namespace {

// Narrows x, y and z to float before testing, so a double too large for a float (1e39, say) counts
// as not finite; w is not checked.
bool finiteAsFloat(const fbx::Double4& point)
{
    return std::isfinite(static_cast<float>(point[0])) && std::isfinite(static_cast<float>(point[1]))
        && std::isfinite(static_cast<float>(point[2]));
}

} // namespace

MeshTriangles triangulate(const fbx::Mesh& mesh, std::vector<RefusedPolygon>& refused)
{
    // A polygon of n corners gives at most n - 2 triangles.
    std::size_t most = 0;
    for (int p = 0; p < mesh.polygonCount(); ++p) {
        most += static_cast<std::size_t>(std::max(mesh.polygonSize(p) - 2, 0));
    }
    MeshTriangles out;
    out.corners.reserve(3 * most);
    out.polygons.reserve(most);
    PolygonTriangulator triangulator;
    std::vector<fbx::Double3> corners;
    std::vector<int> triangles;
    for (int p = 0; p < mesh.polygonCount(); ++p) {
        const int start = mesh.polygonStart(p);
        const int size = mesh.polygonSize(p);
        // Polygons of one or two corners are dropped without an entry in `refused`.
        if (size < 3) {
            continue;
        }
        corners.clear();
        bool finite = true;
        for (int c = 0; c < size; ++c) {
            // The polygon-vertex array maps position start + c to a control point index, which
            // gives the corner's position.
            const fbx::Double4 point = mesh.controlPointAt(mesh.polygonVertices()[static_cast<std::size_t>(start + c)]);
            finite = finite && finiteAsFloat(point);
            corners.push_back({point[0], point[1], point[2]});
        }
        // One non-finite corner refuses the whole polygon before the triangulator sees it.
        if (!finite) {
            refused.push_back({p, "a corner's position is not finite"});
            continue;
        }
        triangles.clear();
        // A three-corner polygon is taken as it is, without going through the triangulator.
        if (size == 3) {
            triangles = {0, 1, 2};
        } else if (const char* reason = PolygonTriangulator::refusal(triangulator.triangulate(corners, triangles))) {
            refused.push_back({p, reason});
        }
        for (std::size_t t = 0; t < triangles.size(); t += 3) {
            // Triangle indices are local to the polygon (0 to size - 1), so start turns them into
            // polygon-vertex positions: start 10 with {0, 2, 3} gives {10, 12, 13}.
            out.corners.insert(out.corners.end(), {start + triangles[t], start + triangles[t + 1], start + triangles[t + 2]});
            out.polygons.push_back(p);
        }
    }
    return out;
}

int cornerMaterial(const fbx::LayerElement* materials, const MeshTriangles& triangles, std::size_t c)
{
    if (materials == nullptr) {
        return 0;
    }
    switch (materials->mappingMode()) {
    case fbx::MappingMode::AllSame: return indexAt(materials->indexArray(), 0);
    // c / 3 is the triangle that holds corner c: corner 7 belongs to triangle 2, whose polygon
    // picks the index.
    case fbx::MappingMode::ByPolygon: return indexAt(materials->indexArray(), triangles.polygons[c / 3]);
    case fbx::MappingMode::ByPolygonVertex: return indexAt(materials->indexArray(), triangles.corners[c]);
    default: return 0;
    }
}

MeshTriangles groupedByMaterial(const fbx::LayerElement* materials, MeshTriangles triangles)
{
    // Only these two mappings can give triangles different materials; under any other the order
    // cannot change.
    if (materials == nullptr || (materials->mappingMode() != fbx::MappingMode::ByPolygon &&
                                 materials->mappingMode() != fbx::MappingMode::ByPolygonVertex)) {
        return triangles;
    }
    // Each triangle goes by its first corner's material.
    std::vector<int> keys(triangles.polygons.size());
    bool inOrder = true;
    for (size_t t = 0; t < keys.size(); ++t) {
        keys[t] = cornerMaterial(materials, triangles, 3 * t);
        inOrder = inOrder && (t == 0 || keys[t - 1] <= keys[t]);
    }
    // Triangles already in non-decreasing material order are returned as they are, without a sort
    // or a copy.
    if (inOrder) {
        return triangles;
    }
    std::vector<size_t> order(triangles.polygons.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // Sorting positions instead of triangles keeps each triple whole, and the stable sort keeps
    // file order within a material: keys [1, 1, 0] give the order 2, 0, 1.
    std::stable_sort(order.begin(), order.end(), [&keys](size_t a, size_t b) { return keys[a] < keys[b]; });
    MeshTriangles grouped;
    grouped.corners.reserve(triangles.corners.size());
    grouped.polygons.reserve(triangles.polygons.size());
    for (const size_t t : order) {
        grouped.corners.insert(grouped.corners.end(), triangles.corners.begin() + static_cast<std::ptrdiff_t>(3 * t),
                               triangles.corners.begin() + static_cast<std::ptrdiff_t>(3 * t + 3));
        grouped.polygons.push_back(triangles.polygons[t]);
    }
    return grouped;
}
