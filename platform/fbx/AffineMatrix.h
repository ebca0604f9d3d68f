// 4 x 4 double-precision affine transform for column vectors (translation in the last column).
#pragma once

#include "platform/fbx/Types.h"

namespace fbx {

// Orders of Euler rotations, named by the axis applied first: XYZ turns about X, then Y, then Z.
enum class RotationOrder : int { XYZ = 0, XZY = 1, YZX = 2, YXZ = 3, ZXY = 4, ZYX = 5 };

class AffineMatrix {
public:
    AffineMatrix();

    double at(int row, int column) const { return m_[row][column]; }
    double& at(int row, int column) { return m_[row][column]; }

    // this x b: b applies first.
    AffineMatrix operator*(const AffineMatrix& b) const;

    static AffineMatrix translation(const Double3& t);
    static AffineMatrix scaling(const Double3& s);
    // Angles in degrees.
    static AffineMatrix rotation(const Double3& degrees, RotationOrder order);
    // The inverse of a pure rotation.
    AffineMatrix transposedRotation() const;

    // The parts of this transform read as T x R x S with R = Rz x Ry x Rx: translation,
    // Euler angles in degrees (each in (-180, 180], Y in [-90, 90]) and scaling (negative on
    // every axis when the transform mirrors). Shear is lost.
    Double3 translation() const;
    Double3 rotation() const;
    Double3 scaling() const;
    // True when translation(), rotation() and scaling() rebuild this transform's rotation and
    // scale part to within 1e-6 of its largest element: false for a shear.
    bool rebuildsFromParts() const;
    // Of the rotation and scale part: negative for a transform that mirrors.
    double determinant() const;

    Double4 transformPoint(const Double4& p) const;

private:
    double m_[4][4];
};

} // namespace fbx
