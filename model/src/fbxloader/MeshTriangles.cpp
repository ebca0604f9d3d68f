// Fans over convex polygons and a stable grouping of triangles by material.
#include "model/src/fbxloader/MeshTriangles.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "model/src/fbxloader/LayerIndex.h"
#include "platform/fbx/Mesh.h"

namespace {

constexpr double TWO_PI = 6.283185307179586;

using fbx::Double4;

struct Vec {
    double x;
    double y;
    double z;
};

Vec minus(const Double4& a, const Double4& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Vec cross(const Vec& a, const Vec& b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double dot(const Vec& a, const Vec& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double length(const Vec& a) { return std::sqrt(dot(a, a)); }

// Convex: every corner turns the same way about the polygon's normal, and the turns add up to
// one full turn (which a star's do not).
bool convex(const fbx::Mesh& mesh, int start, int size)
{
    std::vector<Double4> points;
    for (int c = 0; c < size; ++c) {
        points.push_back(mesh.controlPointAt(mesh.polygonVertices()[static_cast<size_t>(start + c)]));
    }
    // Newell's normal: zero for a polygon without area, such as a bow tie.
    Vec normal{0.0, 0.0, 0.0};
    for (int c = 0; c < size; ++c) {
        const Double4& p = points[static_cast<size_t>(c)];
        const Double4& q = points[static_cast<size_t>((c + 1) % size)];
        normal.x += (p[1] - q[1]) * (p[2] + q[2]);
        normal.y += (p[2] - q[2]) * (p[0] + q[0]);
        normal.z += (p[0] - q[0]) * (p[1] + q[1]);
    }
    const double area = length(normal);
    if (area == 0.0) {
        return false;
    }
    double turned = 0.0;
    for (int c = 0; c < size; ++c) {
        const Vec in = minus(points[static_cast<size_t>(c)], points[static_cast<size_t>((c + size - 1) % size)]);
        const Vec out = minus(points[static_cast<size_t>((c + 1) % size)], points[static_cast<size_t>(c)]);
        const double turn = dot(cross(in, out), normal) / area;
        if (turn < -1e-9 * length(in) * length(out)) {
            return false;
        }
        turned += std::atan2(turn, dot(in, out));
    }
    return std::fabs(turned - TWO_PI) < 1e-6;
}

} // namespace

bool triangulate(const fbx::Mesh& mesh, MeshTriangles& out, int& failedPolygon)
{
    out = MeshTriangles{};
    for (int p = 0; p < mesh.polygonCount(); ++p) {
        const int start = mesh.polygonStart(p);
        const int size = mesh.polygonSize(p);
        if (size > 3 && !convex(mesh, start, size)) {
            failedPolygon = p;
            return false;
        }
        for (int c = 1; c + 1 < size; ++c) {
            out.corners.insert(out.corners.end(), {start, start + c, start + c + 1});
            out.polygons.push_back(p);
        }
    }
    return true;
}

std::vector<int> cornerMaterials(const fbx::LayerElement* materials, const MeshTriangles& triangles)
{
    std::vector<int> keys(triangles.corners.size(), 0);
    if (materials == nullptr) {
        return keys;
    }
    for (size_t k = 0; k < keys.size(); ++k) {
        if (materials->mappingMode() == fbx::MappingMode::ByPolygon) {
            keys[k] = indexAt(materials->indexArray(), triangles.polygons[k / 3]);
        } else if (materials->mappingMode() == fbx::MappingMode::ByPolygonVertex) {
            keys[k] = indexAt(materials->indexArray(), triangles.corners[k]);
        }
    }
    return keys;
}

MeshTriangles groupedByMaterial(const fbx::LayerElement* materials, const MeshTriangles& triangles)
{
    const std::vector<int> keys = cornerMaterials(materials, triangles);
    std::vector<size_t> order(triangles.polygons.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&keys](size_t a, size_t b) { return keys[3 * a] < keys[3 * b]; });
    MeshTriangles grouped;
    for (const size_t t : order) {
        grouped.corners.insert(grouped.corners.end(), triangles.corners.begin() + static_cast<std::ptrdiff_t>(3 * t),
                               triangles.corners.begin() + static_cast<std::ptrdiff_t>(3 * t + 3));
        grouped.polygons.push_back(triangles.polygons[t]);
    }
    return grouped;
}
