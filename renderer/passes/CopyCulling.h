// What a forward draw may leave out without changing its picture.
// - Back faces of a closed surface that faces out: with the eye outside it and the near plane
//   clear of it, every back face lies behind a front face of the same surface. The test is a
//   sphere about the surface's vertices in each copy the draw makes, kept clear of the eye by the
//   near plane's reach, under a model matrix that does not mirror.
// - Copies of an instanced model whose sphere lies wholly outside the view frustum.
#pragma once

#include <array>

#include "app/Matrix.h"
#include "model/src/MeshData.h"
#include "renderer/drawables/Model.h"

// In model space.
struct BoundingSphere {
    Vector4 centre;
    float radius = 0.0f;
};

// Whether the triangles of indices [first, first + count) form closed surfaces (every edge run
// once each way, see everyEdgeHasReversedTwin) whose front faces, counter-clockwise, face out:
// no edge is shared by more than two triangles, and each edge-connected piece encloses a positive
// volume (one facing in may not hide behind a larger one facing out).
bool isClosedFacingOut(const MeshData& mesh, int first, int count);

// About the vertices of a range that isClosedFacingOut accepts.
BoundingSphere boundingSphere(const MeshData& mesh, int first, int count);
// About every vertex of the mesh; a point at the origin for a mesh without any.
BoundingSphere boundingSphere(const MeshData& mesh);

// Whether the matrix turns front faces into back faces: its upper 3 x 3 has a negative determinant.
bool mirrors(const Matrix& model);

// The most that the matrix's upper 3 x 3 lengthens any vector (its spectral norm), rounded up: a
// sphere's radius grows by no more under it. Under a shear that exceeds every column's length.
float largestStretch(const Matrix& model);

// The six planes of the frustum that the product of a projection and a view spans, normalised.
class Frustum {
public:
    explicit Frustum(const Matrix& projectionView);

    // Whether a sphere (world space) reaches inside every plane.
    bool meets(const Vector4& centre, float radius) const;

private:
    // a, b, c, d of a x + b y + c z + d >= 0 inside, with (a, b, c) of unit length.
    std::array<std::array<float, 4>, 6> planes_{};
};

// The offsets of the copies of a model that the frustum may see, packed from the first slot.
class VisibleCopies {
public:
    // Keeps each of the `count` offsets (three floats each) whose copy of the sphere, under the
    // model matrix and moved by the offset, meets the frustum.
    void select(const BoundingSphere& sphere, const Matrix& model, const Matrix& projectionView, const float* offsets,
        int count);

    const float* offsets() const { return offsets_; }
    int count() const { return count_; }

private:
    float offsets_[MAX_INSTANCE_OFFSETS * 3] = {};
    int count_ = 0;
};

// Distance from the eye to the farthest point of a perspective projection's near plane.
float nearPlaneReach(const Matrix& projection);

// Whether an eye at `eye` (world space) keeps more than `reach` from the sphere in each copy: the
// model matrix's, moved by each of `copies` offsets of three floats, or unmoved without offsets.
bool eyeClearOfCopies(const Vector4& eye, float reach, const BoundingSphere& sphere, const Matrix& model,
    const float* offsets, int copies);
