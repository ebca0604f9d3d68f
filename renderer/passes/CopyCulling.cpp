#include "renderer/passes/CopyCulling.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "renderer/passes/ReversedTwins.h"

bool isClosedFacingOut(const MeshData& mesh, int first, int count)
{
    if (!everyEdgeHasReversedTwin(mesh, first, count)) {
        return false;
    }
    const std::vector<int> pieces = edgeConnectedPieces(mesh, first, count);
    if (pieces.empty()) {
        return false;
    }
    const std::vector<int>& indices = mesh.indices();
    const std::vector<Vector4>& positions = mesh.positions();
    // Six times each piece's signed volume: the sum of its triangles' tetrahedra with the origin,
    // which does not depend on where the origin lies since each piece is closed.
    std::vector<double> volumes(static_cast<std::size_t>(*std::max_element(pieces.begin(), pieces.end()) + 1), 0.0);
    for (std::size_t t = 0; t < pieces.size(); ++t) {
        const std::size_t i = static_cast<std::size_t>(first) + 3 * t;
        const Vector4& a = positions[static_cast<std::size_t>(indices[i])];
        const Vector4& b = positions[static_cast<std::size_t>(indices[i + 1])];
        const Vector4& c = positions[static_cast<std::size_t>(indices[i + 2])];
        volumes[static_cast<std::size_t>(pieces[t])] +=
            double{a.x()} * (double{b.y()} * c.z() - double{b.z()} * c.y()) -
            double{a.y()} * (double{b.x()} * c.z() - double{b.z()} * c.x()) +
            double{a.z()} * (double{b.x()} * c.y() - double{b.y()} * c.x());
    }
    return std::all_of(volumes.begin(), volumes.end(), [](double volume) { return volume > 0.0; });
}

namespace {

// About the points that at(0) to at(count - 1) give; count > 0.
template <typename At>
BoundingSphere sphereAbout(int count, const At& at)
{
    Vector4 low = at(0);
    Vector4 high = low;
    for (int i = 1; i < count; ++i) {
        const Vector4& p = at(i);
        low = {std::min(low.x(), p.x()), std::min(low.y(), p.y()), std::min(low.z(), p.z()), 1.0f};
        high = {std::max(high.x(), p.x()), std::max(high.y(), p.y()), std::max(high.z(), p.z()), 1.0f};
    }
    const Vector4 centre = low.add(high).scale(0.5f);
    float radius = 0.0f;
    for (int i = 0; i < count; ++i) {
        radius = std::max(radius, at(i).subtract(centre).length());
    }
    return {centre, radius};
}

} // namespace

BoundingSphere boundingSphere(const MeshData& mesh, int first, int count)
{
    const std::vector<int>& indices = mesh.indices();
    const std::vector<Vector4>& positions = mesh.positions();
    return sphereAbout(count, [&](int i) -> const Vector4& {
        return positions[static_cast<std::size_t>(indices[static_cast<std::size_t>(first + i)])];
    });
}

BoundingSphere boundingSphere(const MeshData& mesh)
{
    const std::vector<Vector4>& positions = mesh.positions();
    if (positions.empty()) {
        return {};
    }
    return sphereAbout(static_cast<int>(positions.size()),
        [&](int i) -> const Vector4& { return positions[static_cast<std::size_t>(i)]; });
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
    const float near = (2.0f * projection.at(2, 3)) / (2.0f * projection.at(2, 2) - 2.0f);
    const float halfWidth = 1.0f / projection.at(0, 0);
    const float halfHeight = 1.0f / projection.at(1, 1);
    return std::fabs(near) * std::sqrt(1.0f + halfWidth * halfWidth + halfHeight * halfHeight);
}

bool eyeClearOfCopies(const Vector4& eye, float reach, const BoundingSphere& sphere, const Matrix& model,
    const float* offsets, int copies)
{
    const float clearance = sphere.radius * largestStretch(model) + reach;
    const Vector4 centre = model.transform(sphere.centre);
    for (int i = 0; i < (offsets != nullptr ? copies : 1); ++i) {
        const Vector4 moved = offsets != nullptr
            ? centre.add(Vector4(offsets[3 * i], offsets[3 * i + 1], offsets[3 * i + 2], 0.0f))
            : centre;
        if (!(moved.subtract(eye).length() > clearance)) {
            return false;
        }
    }
    return true;
}

float largestStretch(const Matrix& model)
{
    // The square of the stretch is the largest eigenvalue of M = A^T A, A the upper 3 x 3. Products
    // of floats are exact in double, so M carries only the rounding of its sums.
    double m[3][3];
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            m[r][c] = 0.0;
            for (int k = 0; k < 3; ++k) {
                m[r][c] += double{model.at(k, r)} * model.at(k, c);
            }
        }
    }
    // A symmetric 3 x 3 has the eigenvalues q + 2 p cos(phi + 2 pi k / 3): q their mean, p^2 a sixth
    // of the squared norm of D = M - q I, phi = acos(det(D / p) / 2) / 3 in [0, pi / 3]; k = 0 gives
    // the largest.
    const double q = (m[0][0] + m[1][1] + m[2][2]) / 3.0;
    const double d[3][3] = {{m[0][0] - q, m[0][1], m[0][2]}, {m[1][0], m[1][1] - q, m[1][2]},
        {m[2][0], m[2][1], m[2][2] - q}};
    double squares = 0.0;
    for (const auto& row : d) {
        for (double term : row) {
            squares += term * term;
        }
    }
    const double p = std::sqrt(squares / 6.0);
    double largest = q;
    if (p > 0.0) {
        const double determinant = d[0][0] * (d[1][1] * d[2][2] - d[1][2] * d[2][1]) -
            d[0][1] * (d[1][0] * d[2][2] - d[1][2] * d[2][0]) + d[0][2] * (d[1][0] * d[2][1] - d[1][1] * d[2][0]);
        const double half = std::clamp(determinant / (p * p * p) / 2.0, -1.0, 1.0);
        largest = q + 2.0 * p * std::cos(std::acos(half) / 3.0);
    }
    // Rounding moves the computed eigenvalue by well under a part in ten million of it, most where
    // two eigenvalues meet and acos is steep; the margin covers that, and the float is rounded up.
    const double stretch = std::sqrt(std::max(largest, 0.0) * (1.0 + 1e-6));
    const float rounded = static_cast<float>(stretch);
    return rounded < stretch ? std::nextafter(rounded, std::numeric_limits<float>::infinity()) : rounded;
}

Frustum::Frustum(const Matrix& projectionView)
{
    // The planes are the fourth row plus and minus each of the first three.
    for (int row = 0; row < 3; ++row) {
        for (int side = 0; side < 2; ++side) {
            const float sign = side == 0 ? 1.0f : -1.0f;
            std::array<float, 4>& plane = planes_[static_cast<std::size_t>(2 * row + side)];
            for (int c = 0; c < 4; ++c) {
                plane[static_cast<std::size_t>(c)] = projectionView.at(3, c) + sign * projectionView.at(row, c);
            }
            const float length = std::sqrt(plane[0] * plane[0] + plane[1] * plane[1] + plane[2] * plane[2]);
            for (float& term : plane) {
                term /= length;
            }
        }
    }
}

bool Frustum::meets(const Vector4& centre, float radius) const
{
    return std::all_of(planes_.begin(), planes_.end(), [&](const std::array<float, 4>& p) {
        return p[0] * centre.x() + p[1] * centre.y() + p[2] * centre.z() + p[3] > -radius;
    });
}

void VisibleCopies::select(const BoundingSphere& sphere, const Matrix& model, const Matrix& projectionView,
    const float* offsets, int count)
{
    const Frustum frustum(projectionView);
    const Vector4 centre = model.transform(sphere.centre);
    const float radius = sphere.radius * largestStretch(model);
    count_ = 0;
    for (int i = 0; i < std::min(count, MAX_INSTANCE_OFFSETS); ++i) {
        const float* offset = offsets + 3 * i;
        if (frustum.meets(centre.add(Vector4(offset[0], offset[1], offset[2], 0.0f)), radius)) {
            std::copy(offset, offset + 3, offsets_ + 3 * count_);
            ++count_;
        }
    }
}
