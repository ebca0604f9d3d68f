// When back-face culling leaves the picture of a closed surface that faces out unchanged: with the
// eye outside it and the near plane clear of it, every back face lies behind a front face of the
// same surface. The test is a sphere about the surface's vertices in each copy a draw makes of it,
// kept clear of the eye by the near plane's reach, under a model matrix that does not mirror.
#pragma once

#include "app/Matrix.h"
#include "model/src/MeshData.h"

// In model space.
struct BoundingSphere {
    Vector4 centre;
    float radius = 0.0f;
};

// Whether the triangles of indices [first, first + count) form closed surfaces (every edge run
// once each way, see everyEdgeHasReversedTwin) whose front faces, counter-clockwise, face out:
// together they enclose a positive volume.
bool isClosedFacingOut(const MeshData& mesh, int first, int count);

// About the vertices of a range that isClosedFacingOut accepts.
BoundingSphere boundingSphere(const MeshData& mesh, int first, int count);

// Whether the matrix turns front faces into back faces: its upper 3 x 3 has a negative determinant.
bool mirrors(const Matrix& model);

// Distance from the eye to the farthest point of a perspective projection's near plane.
float nearPlaneReach(const Matrix& projection);

// Whether an eye at `eye` (world space) keeps more than `reach` from the sphere in each copy: the
// model matrix's, moved by each of `copies` offsets of three floats, or unmoved without offsets.
bool eyeClearOfCopies(const Vector4& eye, float reach, const BoundingSphere& sphere, const Matrix& model,
    const float* offsets, int copies);
