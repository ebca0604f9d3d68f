// When back faces of a closed surface may be culled: the eye clear of the sphere about its
// vertices, by the near plane's reach, in every copy a draw makes.
#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "renderer/passes/CopyCulling.h"

namespace {

const Vector4 O(0, 0, 0, 1);
const Vector4 X(1, 0, 0, 1);
const Vector4 Y(0, 1, 0, 1);
const Vector4 Z(0, 0, 1, 1);

// The tetrahedron O, X, Y, Z stretched by `size` along each axis and moved by `at`; facing out
// unless `inward` or a mirroring size turns it.
std::vector<Vector4> tetrahedron(const Vector4& at, const Vector4& size, bool inward)
{
    const std::vector<Vector4> outward = {O, Y, X, O, X, Z, O, Z, Y, X, Y, Z};
    std::vector<Vector4> corners;
    for (std::size_t i = 0; i < outward.size(); ++i) {
        // Swapping each triangle's last two corners turns it inside out.
        const std::size_t k = !inward || i % 3 == 0 ? i : i % 3 == 1 ? i + 1 : i - 1;
        const Vector4& p = outward[k];
        corners.push_back(Vector4(p.x() * size.x(), p.y() * size.y(), p.z() * size.z(), 1).add(at));
    }
    return corners;
}

std::vector<Vector4> joined(std::vector<Vector4> a, const std::vector<Vector4>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

MeshData triangles(const std::vector<Vector4>& corners)
{
    MeshData mesh;
    std::vector<int> indices;
    for (const Vector4& p : corners) {
        indices.push_back(static_cast<int>(mesh.positions().size()));
        mesh.addPosition(p);
        mesh.addNormal(Vector4(0, 0, 1, 0));
        mesh.addUV(Vector2(0, 0));
    }
    mesh.setIndices(indices);
    return mesh;
}

// The identity with `amount` of column `from` added to row `to`: to += amount * from.
Matrix shear(int to, int from, float amount)
{
    Matrix m;
    m.at(to, from) = amount;
    return m;
}

// The longest image of a unit vector, over a fine grid of directions.
double longestImage(const Matrix& m)
{
    const double pi = std::acos(-1.0);
    double longest = 0.0;
    for (int i = 0; i <= 400; ++i) {
        for (int j = 0; j < 800; ++j) {
            const double polar = pi * i / 400;
            const double azimuth = 2 * pi * j / 800;
            const double v[3] = {std::sin(polar) * std::cos(azimuth), std::sin(polar) * std::sin(azimuth),
                std::cos(polar)};
            double length = 0.0;
            for (int r = 0; r < 3; ++r) {
                const double image = m.at(r, 0) * v[0] + m.at(r, 1) * v[1] + m.at(r, 2) * v[2];
                length += image * image;
            }
            longest = std::max(longest, std::sqrt(length));
        }
    }
    return longest;
}

} // namespace

TEST(CopyCullingTest, OnlyClosedSurfacesFacingOutQualify)
{
    const struct {
        const char* name;
        std::vector<Vector4> corners;
        bool qualifies;
    } cases[] = {
        {"a tetrahedron facing out", {O, Y, X, O, X, Z, O, Z, Y, X, Y, Z}, true},
        {"the same facing in", {O, X, Y, O, Z, X, O, Y, Z, X, Z, Y}, false},
        {"open: a face missing", {O, Y, X, O, X, Z, O, Z, Y}, false},
        {"a card and its reversed twin, enclosing nothing", {O, X, Y, O, Y, X}, false},
        {"two apart, both facing out",
            joined(tetrahedron(O, {1, 1, 1, 0}, false), tetrahedron({5, 0, 0, 1}, {1, 1, 1, 0}, false)), true},
        {"two apart, the larger facing out and the smaller in",
            joined(tetrahedron(O, {2, 2, 2, 0}, false), tetrahedron({5, 0, 0, 1}, {1, 1, 1, 0}, true)), false},
        // The inward one, (1, 1, 0) less the unit tetrahedron's x and y, shares the edge from X to
        // Y with the outward one, three times its volume.
        {"the larger facing out, the smaller facing in along an edge of it",
            joined(tetrahedron(O, {1, 1, 3, 0}, false), tetrahedron({1, 1, 0, 1}, {-1, -1, 1, 0}, true)), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isClosedFacingOut(triangles(c.corners), 0, static_cast<int>(c.corners.size())), c.qualifies);
    }
}

TEST(CopyCullingTest, MirroringMatricesTurnFrontFacesBack)
{
    EXPECT_FALSE(mirrors(Matrix::translation(3, 4, 5).multiply(Matrix::uniformScale(2)).multiply(Matrix::rotationY(30))));
    EXPECT_TRUE(mirrors(Matrix::scale(-1, 1, 1)));
    EXPECT_FALSE(mirrors(Matrix::scale(-1, -1, 1)));
}

TEST(CopyCullingTest, TheSphereHoldsTheRangesVertices)
{
    MeshData mesh;
    for (const Vector4& p : {Vector4(9, 9, 9, 1), Vector4(-1, 0, 0, 1), Vector4(3, 0, 0, 1), Vector4(1, 2, 0, 1)}) {
        mesh.addPosition(p);
    }
    mesh.setIndices({0, 1, 2, 3, 1, 2});
    const BoundingSphere sphere = boundingSphere(mesh, 3, 3);
    EXPECT_FLOAT_EQ(sphere.centre.x(), 1.0f);
    EXPECT_FLOAT_EQ(sphere.centre.y(), 1.0f);
    EXPECT_FLOAT_EQ(sphere.centre.z(), 0.0f);
    EXPECT_FLOAT_EQ(sphere.radius, std::sqrt(5.0f));
}

TEST(CopyCullingTest, TheNearPlaneReachesToItsCorner)
{
    EXPECT_NEAR(nearPlaneReach(Matrix::perspective(90.0f, 1.0f, 0.1f, 1000.0f)), 0.1f * std::sqrt(3.0f), 1e-6f);
    EXPECT_NEAR(nearPlaneReach(Matrix::perspective(90.0f, 2.0f, 0.5f, 100.0f)), 0.5f * std::sqrt(6.0f), 1e-5f);
}

// A sphere's radius grows by the most that the matrix lengthens any vector: under a shear that is
// more than any column's length.
TEST(CopyCullingTest, TheLargestStretchBoundsTheImageOfEveryDirection)
{
    const double goldenRatio = (1.0 + std::sqrt(5.0)) / 2.0;
    const struct {
        const char* name;
        Matrix model;
        double stretch;
    } cases[] = {
        {"the show's scale, turned and moved",
            Matrix::translation(3, -4, 5).multiply(Matrix::rotationY(37)).multiply(Matrix::uniformScale(0.01f)), 0.01},
        {"x += y", shear(0, 1, 1), goldenRatio},
        {"x += y, turned", Matrix::rotationZ(20).multiply(shear(0, 1, 1)).multiply(Matrix::rotationX(65)), goldenRatio},
        {"x += y + z", shear(0, 1, 1).multiply(shear(0, 2, 1)), std::sqrt(2.0 + std::sqrt(3.0))},
        {"stretched unevenly", Matrix::scale(0.5f, 3, -2), 3},
        {"two axes stretched alike", Matrix::scale(2, 1, 2), 2},
        {"squashed flat", Matrix::scale(2, 0, 1), 2},
        {"nothing left", Matrix::uniformScale(0), 0},
        {"everything at once", Matrix::rotationX(-70).multiply(shear(2, 0, 0.7f)).multiply(Matrix::scale(1.5f, 0.2f, 1))
            .multiply(shear(1, 2, -2.5f)).multiply(Matrix::rotationY(11)), -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const double stretch = largestStretch(c.model);
        // Every direction's image fits in the bound, and it is tight.
        const double longest = longestImage(c.model);
        EXPECT_GE(stretch, longest);
        EXPECT_LE(stretch, longest * (1.0 + 1e-3));
        if (c.stretch >= 0) {
            EXPECT_GE(stretch, c.stretch);
            EXPECT_LE(stretch, c.stretch * (1.0 + 1e-5));
        }
    }
}

// A unit sphere at (1, 0, 0), scaled by 2 and moved by (10, 0, 0): radius 2 about (12, 0, 0),
// copies at x offsets 0 and 20.
TEST(CopyCullingTest, EveryCopyMustKeepClearOfTheEye)
{
    const BoundingSphere sphere{Vector4(1, 0, 0, 1), 1.0f};
    const Matrix model = Matrix::translation(10, 0, 0).multiply(Matrix::uniformScale(2));
    const std::vector<float> offsets = {0, 0, 0, 20, 0, 0, 500, 0, 0};
    const struct {
        const char* name;
        Vector4 eye;
        float reach;
        int copies;
        bool clear;
    } cases[] = {
        {"far from both copies", {12, 0, 10, 1}, 0.1f, 2, true},
        {"inside the first", {12, 0, 1, 1}, 0.1f, 2, false},
        {"inside the second", {32, 1, 0, 1}, 0.1f, 2, false},
        {"outside, within the near plane's reach", {12, 2.5f, 0, 1}, 0.6f, 2, false},
        {"outside, beyond the near plane's reach", {12, 2.5f, 0, 1}, 0.4f, 2, true},
        {"beside a copy that is not drawn", {512, 0, 0, 1}, 0.1f, 2, true},
        {"beside a copy that is drawn", {512, 0, 0, 1}, 0.1f, 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(eyeClearOfCopies(c.eye, c.reach, sphere, model, offsets.data(), c.copies), c.clear);
    }
    // Without offsets the model itself is the one copy.
    EXPECT_FALSE(eyeClearOfCopies({12, 0, 0, 1}, 0.1f, sphere, model, nullptr, 0));
    EXPECT_TRUE(eyeClearOfCopies({32, 0, 0, 1}, 0.1f, sphere, model, nullptr, 0));
}

// A camera at the origin looking down -z, 90 degrees wide and high, from 1 to 100.
TEST(CopyCullingTest, ASphereMeetsTheFrustumWhenItReachesInsideEveryPlane)
{
    const Frustum frustum(Matrix::perspective(90.0f, 1.0f, 1.0f, 100.0f));
    const struct {
        const char* name;
        Vector4 centre;
        float radius;
        bool meets;
    } cases[] = {
        {"ahead", {0, 0, -10, 1}, 1, true},
        {"behind", {0, 0, 10, 1}, 1, false},
        {"across the near plane", {0, 0, -0.5f, 1}, 1, true},
        {"beyond the far plane", {0, 0, -102, 1}, 1, false},
        {"across the far plane", {0, 0, -100.5f, 1}, 1, true},
        {"right of the right plane", {12, 0, -10, 1}, 1, false},
        {"across the right plane", {10.5f, 0, -10, 1}, 1, true},
        {"above the top plane", {0, 12, -10, 1}, 1, false},
        {"below the bottom plane, large enough to reach in", {0, -12, -10, 1}, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(frustum.meets(c.centre, c.radius), c.meets);
    }
}

// The sphere (radius 1 about (0, 0, -1)) is scaled by 2 and moved 10 down -z by the model matrix:
// radius 2 about (0, 0, -12) before each offset.
TEST(CopyCullingTest, VisibleCopiesKeepTheOffsetsOfCopiesInViewInTheirOrder)
{
    const Matrix projectionView = Matrix::perspective(90.0f, 1.0f, 1.0f, 100.0f);
    const Matrix model = Matrix::translation(0, 0, -10).multiply(Matrix::uniformScale(2));
    const BoundingSphere sphere{Vector4(0, 0, -1, 1), 1.0f};
    const std::vector<float> offsets = {0, 0, 0, 0, 0, 30, 5, 0, 0, 20, 0, 0, 0, 0, -200, 0, 3, 0};
    VisibleCopies visible;
    visible.select(sphere, model, projectionView, offsets.data(), 6);
    ASSERT_EQ(visible.count(), 3);
    const std::vector<float> kept(visible.offsets(), visible.offsets() + 9);
    EXPECT_EQ(kept, (std::vector<float>{0, 0, 0, 5, 0, 0, 0, 3, 0}));
    visible.select(sphere, model, projectionView, offsets.data(), 1);
    EXPECT_EQ(visible.count(), 1);
    visible.select(sphere, model, projectionView, offsets.data(), 0);
    EXPECT_EQ(visible.count(), 0);
}

// Under x += y + z the unit sphere about the origin reaches sqrt(3) across a plane whose normal is
// (1, 0, 1) / sqrt(2), though no column of the matrix is longer than sqrt(2). Moved 10 down -z and
// 12.2 to the right, its centre lies 1.56 beyond the right plane of the frustum: it reaches into
// view.
TEST(CopyCullingTest, AShearedCopyThatReachesIntoViewIsKept)
{
    const Matrix projectionView = Matrix::perspective(90.0f, 1.0f, 1.0f, 100.0f);
    const Matrix model = Matrix::translation(0, 0, -10).multiply(shear(0, 1, 1)).multiply(shear(0, 2, 1));
    const BoundingSphere sphere{Vector4(0, 0, 0, 1), 1.0f};
    const std::vector<float> offsets = {12.2f, 0, 0};
    VisibleCopies visible;
    visible.select(sphere, model, projectionView, offsets.data(), 1);
    EXPECT_EQ(visible.count(), 1);
    // The sphere's farthest point, 1.93 from its centre, lies along (1 + sqrt(3), 1, 1): an eye
    // 1.9 along it is inside.
    const Vector4 farthest = Vector4(1 + std::sqrt(3.0f), 1, 1, 1).scale(1.9f / std::sqrt(6 + 2 * std::sqrt(3.0f)));
    EXPECT_FALSE(eyeClearOfCopies(farthest.add(Vector4(0, 0, -10, 1)), 0.1f, sphere, model, nullptr, 0));
}
