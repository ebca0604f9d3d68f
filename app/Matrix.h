// 4 x 4 single-precision matrix, row-major, multiplying column vectors; angles in degrees.
// Row-major storage means every upload to GLSL passes transpose = GL_TRUE.
#pragma once

#include "app/Vector4.h"

class Matrix {
public:
    Matrix();

    float& at(int row, int column) { return m_[row * 4 + column]; }
    float at(int row, int column) const { return m_[row * 4 + column]; }
    const float* data() const { return m_; }

    Matrix multiply(const Matrix& b) const;
    Vector4 transform(const Vector4& v) const;
    // A singular matrix (determinant exactly 0) comes back unchanged.
    Matrix inverse() const;
    Matrix transpose() const;

    static Matrix translation(float x, float y, float z);
    static Matrix inverseTranslation(float x, float y, float z);
    static Matrix uniformScale(float s);
    static Matrix scale(float x, float y, float z);
    static Matrix rotationX(float degrees);
    static Matrix rotationY(float degrees);
    static Matrix rotationZ(float degrees);
    static Matrix inverseRotationX(float degrees);
    static Matrix inverseRotationY(float degrees);
    static Matrix inverseRotationZ(float degrees);
    static Matrix orthographic(float width, float height, float near, float far);
    static Matrix perspective(float fovDegrees, float aspect, float near, float far);

private:
    static Matrix zero();
    float m_[16];
};

// The far distance of a perspective projection, recovered from its third row.
float perspectiveFarPlane(const Matrix& projection);
