/*
 * Decides whether back-face culling can be used on a closed mesh range without changing the
 * picture. isClosedFacingOut requires paired edges and a positive enclosed volume, and
 * boundingSphere then bounds that range in model space. mirrors rejects a model matrix that flips
 * the winding. eyeClearOfCopies requires the eye to be farther from every drawn copy of the sphere
 * than the reach that nearPlaneReach derives from the projection.
 */
#include "renderer/ClosedSurfaceCulling.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "renderer/ReversedTwins.h"

bool isClosedFacingOut(const MeshData& mesh, int first, int count)
{
    // Only for a closed surface is the volume sum below independent of the origin, so open ranges
    // are refused first.
    if (!everyEdgeHasReversedTwin(mesh, first, count)) {
        return false;
    }
    const std::vector<int>& indices = mesh.indices();
    const std::vector<Vector4>& positions = mesh.positions();
    // Six times the signed volume: each triangle's tetrahedron with the origin.
    double volume = 0.0;
    for (int i = first; i < first + count; i += 3) {
        const Vector4& a = positions[static_cast<std::size_t>(indices[static_cast<std::size_t>(i)])];
        const Vector4& b = positions[static_cast<std::size_t>(indices[static_cast<std::size_t>(i + 1)])];
        const Vector4& c = positions[static_cast<std::size_t>(indices[static_cast<std::size_t>(i + 2)])];
        // Adds the scalar triple product a · (b × c), which is positive for a counter-clockwise
        // triangle seen from outside; the twelve outward triangles of a unit cube sum to 6.
        volume += double{a.x()} * (double{b.y()} * c.z() - double{b.z()} * c.y()) -
            double{a.y()} * (double{b.x()} * c.z() - double{b.z()} * c.x()) +
            double{a.z()} * (double{b.x()} * c.y() - double{b.y()} * c.x());
    }
    return volume > 0.0;
}

BoundingSphere boundingSphere(const MeshData& mesh, int first, int count)
{
    const std::vector<int>& indices = mesh.indices();
    const std::vector<Vector4>& positions = mesh.positions();
    // Seeded with the first vertex, so count must be at least 1 and first must index the lists.
    Vector4 low = positions[static_cast<std::size_t>(indices[static_cast<std::size_t>(first)])];
    Vector4 high = low;
    for (int i = first; i < first + count; ++i) {
        const Vector4& p = positions[static_cast<std::size_t>(indices[static_cast<std::size_t>(i)])];
        low = {std::min(low.x(), p.x()), std::min(low.y(), p.y()), std::min(low.z(), p.z()), 1.0f};
        high = {std::max(high.x(), p.x()), std::max(high.y(), p.y()), std::max(high.z(), p.z()), 1.0f};
    }
    // The centre is the middle of the axis-aligned box, not the smallest sphere's centre, and the
    // radius then reaches the farthest vertex.
    const Vector4 centre = low.add(high).scale(0.5f);
    float radius = 0.0f;
    for (int i = first; i < first + count; ++i) {
        radius = std::max(radius, positions[static_cast<std::size_t>(indices[static_cast<std::size_t>(i)])].subtract(centre).length());
    }
    return {centre, radius};
}

bool mirrors(const Matrix& model)
{
    const auto m = [&model](int r, int c) { return double{model.at(r, c)}; };
    const double determinant = m(0, 0) * (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1)) -
        m(0, 1) * (m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0)) + m(0, 2) * (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0));
    return determinant < 0.0;
}

float nearPlaneReach(const Matrix& projection)
{
    // With A = at(2, 2) = (f + n)/(n - f) and B = at(2, 3) = 2fn/(n - f), B / (A - 1) = n; for n =
    // 1 and f = 3, A = -2, B = -3 and near = -6 / -6 = 1.
    const float near = (2.0f * projection.at(2, 3)) / (2.0f * projection.at(2, 2) - 2.0f);
    const float halfWidth = 1.0f / projection.at(0, 0);
    const float halfHeight = 1.0f / projection.at(1, 1);
    // A near-plane corner lies n along the view axis and n times each half-extent across, so its
    // distance is n times this root.
    return std::fabs(near) * std::sqrt(1.0f + halfWidth * halfWidth + halfHeight * halfHeight);
}

bool eyeClearOfCopies(const Vector4& eye, float reach, const BoundingSphere& sphere, const Matrix& model,
    const float* offsets, int copies)
{
    // The model matrix may scale; the sphere grows by its largest axis.
    float scale = 0.0f;
    for (int c = 0; c < 3; ++c) {
        // The length of each column's upper three entries is that axis's scale, and the largest
        // one bounds any stretch.
        scale = std::max(scale, Vector4(model.at(0, c), model.at(1, c), model.at(2, c), 0.0f).length());
    }
    const float clearance = sphere.radius * scale + reach;
    const Vector4 centre = model.transform(sphere.centre);
    // With null offsets only the copy at the model's place is tested, whatever copies says.
    for (int i = 0; i < (offsets != nullptr ? copies : 1); ++i) {
        const Vector4 moved = offsets != nullptr
            ? centre.add(Vector4(offsets[3 * i], offsets[3 * i + 1], offsets[3 * i + 2], 0.0f))
            : centre;
        // Written negated so that a NaN distance counts as too close.
        if (!(moved.subtract(eye).length() > clearance)) {
            return false;
        }
    }
    return true;
}
