/*
 * Builds and combines row-major 4 x 4 matrices. The translation, scale, rotation and projection
 * factories fill an identity or zero matrix element by element, multiply composes them, and
 * inverse works by cofactors from minor3. Each degree rotation goes through one radians helper per
 * axis, and the inverse variants pass the negated angle.
 */
#include "app/Matrix.h"

#include <cmath>

namespace {

constexpr float DEGREES_TO_RADIANS = 0.017453292f;

struct SinCos {
    float s;
    float c;
};

SinCos sinCos(float radians)
{
    return {std::sin(radians), std::cos(radians)};
}

Matrix rotationXRadians(float radians)
{
    const SinCos a = sinCos(radians);
    Matrix m;
    m.at(1, 1) = a.c;
    m.at(1, 2) = -a.s;
    m.at(2, 1) = a.s;
    m.at(2, 2) = a.c;
    return m;
}

Matrix rotationYRadians(float radians)
{
    const SinCos a = sinCos(radians);
    Matrix m;
    m.at(0, 0) = a.c;
    m.at(0, 2) = a.s;
    m.at(2, 0) = -a.s;
    m.at(2, 2) = a.c;
    return m;
}

// rotationZ(90) sends (1, 0, 0) to about (0, 1, 0), because at(1, 0) = sin 90 = 1 and at(0, 0) =
// cos 90 ≈ 0.
Matrix rotationZRadians(float radians)
{
    const SinCos a = sinCos(radians);
    Matrix m;
    m.at(0, 0) = a.c;
    m.at(0, 1) = -a.s;
    m.at(1, 0) = a.s;
    m.at(1, 1) = a.c;
    return m;
}

// Determinant of the 3 x 3 matrix left of m without row skipRow and column skipColumn.
float minor3(const float* m, int skipRow, int skipColumn)
{
    // Copies the nine kept elements in row order, so e is the 3 x 3 minor stored row-major; for
    // the identity with row 0 and column 0 skipped, it is the identity and gives 1.
    float e[9];
    int k = 0;
    for (int r = 0; r < 4; ++r) {
        if (r == skipRow) {
            continue;
        }
        for (int c = 0; c < 4; ++c) {
            if (c != skipColumn) {
                e[k++] = m[r * 4 + c];
            }
        }
    }
    return e[0] * (e[4] * e[8] - e[5] * e[7]) - e[1] * (e[3] * e[8] - e[5] * e[6])
        + e[2] * (e[3] * e[7] - e[4] * e[6]);
}

} // namespace

Matrix::Matrix() : m_{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1} {}

Matrix Matrix::zero()
{
    Matrix m;
    for (float& e : m.m_) {
        e = 0.0f;
    }
    return m;
}

Matrix Matrix::multiply(const Matrix& b) const
{
    // result(r, c) is row r of this times column c of b, so a.multiply(b).transform(v) applies b
    // first.
    Matrix result = zero();
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            result.at(r, c) = at(r, 0) * b.at(0, c) + at(r, 1) * b.at(1, c) + at(r, 2) * b.at(2, c)
                + at(r, 3) * b.at(3, c);
        }
    }
    return result;
}

Vector4 Matrix::transform(const Vector4& v) const
{
    float out[4];
    for (int r = 0; r < 4; ++r) {
        // w takes part, so a translation moves points with w = 1 and leaves directions with w = 0
        // unchanged.
        out[r] = at(r, 0) * v.x() + at(r, 1) * v.y() + at(r, 2) * v.z() + at(r, 3) * v.w();
    }
    return {out[0], out[1], out[2], out[3]};
}

Matrix Matrix::inverse() const
{
    Matrix result = *this;
    float cofactor[16];
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            const float sign = ((r + c) % 2 == 0) ? 1.0f : -1.0f;
            cofactor[r * 4 + c] = sign * minor3(m_, r, c);
        }
    }
    // Expansion along row 0 with the cofactors already computed; for scale(2, 2, 2), cofactor[0] =
    // 4 and the determinant is 2 * 4 = 8.
    const float determinant = m_[0] * cofactor[0] + m_[1] * cofactor[1] + m_[2] * cofactor[2]
        + m_[3] * cofactor[3];
    if (determinant == 0.0f) {
        return result;
    }
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            // Reading cofactor at [c][r] transposes the cofactor matrix into the adjugate;
            // scale(2, 2, 2) gets at(0, 0) = 4 / 8 = 0.5.
            result.at(r, c) = cofactor[c * 4 + r] / determinant;
        }
    }
    return result;
}

Matrix Matrix::transpose() const
{
    Matrix result;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            result.at(r, c) = at(c, r);
        }
    }
    return result;
}

Matrix Matrix::translation(float x, float y, float z)
{
    Matrix m;
    m.at(0, 3) = x;
    m.at(1, 3) = y;
    m.at(2, 3) = z;
    return m;
}

Matrix Matrix::inverseTranslation(float x, float y, float z)
{
    return translation(-x, -y, -z);
}

Matrix Matrix::uniformScale(float s)
{
    return scale(s, s, s);
}

Matrix Matrix::scale(float x, float y, float z)
{
    Matrix m;
    m.at(0, 0) = x;
    m.at(1, 1) = y;
    m.at(2, 2) = z;
    return m;
}

Matrix Matrix::rotationX(float degrees) { return rotationXRadians(degrees * DEGREES_TO_RADIANS); }
Matrix Matrix::rotationY(float degrees) { return rotationYRadians(degrees * DEGREES_TO_RADIANS); }
Matrix Matrix::rotationZ(float degrees) { return rotationZRadians(degrees * DEGREES_TO_RADIANS); }
Matrix Matrix::inverseRotationX(float degrees) { return rotationXRadians(degrees * -DEGREES_TO_RADIANS); }
Matrix Matrix::inverseRotationY(float degrees) { return rotationYRadians(degrees * -DEGREES_TO_RADIANS); }
Matrix Matrix::inverseRotationZ(float degrees) { return rotationZRadians(degrees * -DEGREES_TO_RADIANS); }

Matrix Matrix::orthographic(float width, float height, float near, float far)
{
    // The volume is centred on the origin, so left + right = 0 and both x and y translation terms
    // are 0; width 4 gives at(0, 0) = 0.5, which maps x = 2 to 1.
    const float right = width * 0.5f;
    const float left = -right;
    const float top = height * 0.5f;
    const float bottom = -top;
    Matrix m = zero();
    m.at(0, 0) = 2.0f / (right - left);
    m.at(0, 3) = -(left + right) / (right - left);
    m.at(1, 1) = 2.0f / (top - bottom);
    m.at(1, 3) = -(bottom + top) / (top - bottom);
    m.at(2, 2) = -2.0f / (far - near);
    m.at(2, 3) = -(near + far) / (far - near);
    m.at(3, 3) = 1.0f;
    return m;
}

Matrix Matrix::perspective(float fovDegrees, float aspect, float near, float far)
{
    const double half = fovDegrees * 0.5 * 0.01745329238474369;
    // top is half the frustum height at the near plane and right widens it by aspect; the
    // symmetric bounds make at(0, 2) and at(1, 2) zero.
    const float top = static_cast<float>(std::tan(half)) * near;
    const float right = top * aspect;
    const float bottom = -top;
    const float left = -right;
    Matrix m = zero();
    m.at(0, 0) = (near + near) / (right - left);
    m.at(0, 2) = (right + left) / (right - left);
    m.at(1, 1) = (near + near) / (top - bottom);
    m.at(1, 2) = (top + bottom) / (top - bottom);
    m.at(2, 2) = -(far + near) / (far - near);
    m.at(2, 3) = far * -2.0f * near / (far - near);
    m.at(3, 2) = -1.0f;
    m.at(3, 3) = 0.0f;
    return m;
}

float perspectiveFarPlane(const Matrix& projection)
{
    const float a = projection.at(2, 2);
    const float b = projection.at(2, 3);
    // With a = -(f + n) / (f - n) and b = -2fn / (f - n), b / (a - 1) is n and (a - 1) / (a + 1)
    // is f / n; n = 1 and f = 3 give a = -2, b = -3, near = 1, far = 3.
    const float near = (2.0f * b) / (2.0f * a - 2.0f);
    return near * (a - 1.0f) / (a + 1.0f);
}
