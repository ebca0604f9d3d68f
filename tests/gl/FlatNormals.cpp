/*
 * Measures how well per-corner normals fit flat triangles by walking the positions and normals
 * three corners at a time. It counts the normals that match their face normal and those pointing
 * away from the centroid, and it reports the median angle error.
 */
#include "tests/gl/FlatNormals.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

Vector4 minus(const Vector4& a, const Vector4& b) { return {a.x() - b.x(), a.y() - b.y(), a.z() - b.z(), 1.0f}; }

float dot(const Vector4& a, const Vector4& b) { return a.x() * b.x() + a.y() * b.y() + a.z() * b.z(); }

} // namespace

FlatNormals flatNormals(const MeshData& data)
{
    const std::vector<Vector4>& positions = data.positions();
    const std::vector<Vector4>& normals = data.normals();
    // Only whole triangles present in both lists count; for example, 7 positions and 8 normals
    // give 6 corners.
    const std::size_t corners = std::min(positions.size(), normals.size()) / 3 * 3;
    FlatNormals out;
    // With no triangle, the result keeps its zero counts, and the median below never indexes an
    // empty list.
    if (corners == 0) {
        return out;
    }
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    for (std::size_t k = 0; k < corners; ++k) {
        x += positions[k].x();
        y += positions[k].y();
        z += positions[k].z();
    }
    const Vector4 centre(static_cast<float>(x / corners), static_cast<float>(y / corners), static_cast<float>(z / corners), 1.0f);
    std::vector<double> errors;
    for (std::size_t t = 0; t < corners; t += 3) {
        const Vector4* p = &positions[t];
        // The cross product of the two edges from the first corner makes the face's direction
        // follow the winding order.
        Vector4 face = minus(p[1], p[0]).cross(minus(p[2], p[0]));
        face.normalize();
        for (std::size_t k = 0; k < 3; ++k) {
            const Vector4& n = normals[t + k];
            const bool same = std::fabs(n.x() - face.x()) < 1e-5f && std::fabs(n.y() - face.y()) < 1e-5f &&
                              std::fabs(n.z() - face.z()) < 1e-5f;
            out.facing += same ? 1 : 0;
            out.outward += dot(n, minus(p[k], centre)) > 0.0f ? 1 : 0;
            const double cosine = dot(n, face) / n.length();
            // The clamp keeps rounding just past ±1 from turning acos into NaN.
            errors.push_back(std::acos(std::clamp(cosine, -1.0, 1.0)) * 180.0 / 3.14159265358979);
        }
    }
    // This is a partial sort; with an even count it takes the upper middle, so 6 errors give index
    // 3.
    std::nth_element(errors.begin(), errors.begin() + static_cast<std::ptrdiff_t>(errors.size() / 2), errors.end());
    out.medianErrorDegrees = errors[errors.size() / 2];
    return out;
}
