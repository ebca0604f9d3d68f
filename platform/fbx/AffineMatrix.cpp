// Composition and decomposition of affine transforms in double precision.
#include "platform/fbx/AffineMatrix.h"

#include <cmath>

namespace fbx {

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr double DEGREES = 180.0 / PI;

// Rotation about axis 0, 1 or 2. a and b are the other two axes in cyclic order, which keeps the
// right-handed signs: axis 1 puts -sin at (2, 0) and sin at (0, 2).
AffineMatrix axisRotation(int axis, double degrees)
{
    const double radians = degrees / DEGREES;
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    const int a = (axis + 1) % 3;
    const int b = (axis + 2) % 3;
    AffineMatrix m;
    m.at(a, a) = c;
    m.at(a, b) = -s;
    m.at(b, a) = s;
    m.at(b, b) = c;
    return m;
}

} // namespace

AffineMatrix::AffineMatrix()
{
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            m_[r][c] = r == c ? 1.0 : 0.0;
        }
    }
}

// A full row-by-column product, so order matters: in (T * R) the rotation R applies first.
AffineMatrix AffineMatrix::operator*(const AffineMatrix& b) const
{
    AffineMatrix out;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k) {
                sum += m_[r][k] * b.m_[k][c];
            }
            out.m_[r][c] = sum;
        }
    }
    return out;
}

AffineMatrix AffineMatrix::translation(const Double3& t)
{
    AffineMatrix m;
    for (int i = 0; i < 3; ++i) {
        // Fills only the last column and leaves the identity 3 x 3 part.
        m.m_[i][3] = t[i];
    }
    return m;
}

AffineMatrix AffineMatrix::scaling(const Double3& s)
{
    AffineMatrix m;
    for (int i = 0; i < 3; ++i) {
        m.m_[i][i] = s[i];
    }
    return m;
}

AffineMatrix AffineMatrix::rotation(const Double3& degrees, RotationOrder order)
{
    // The axes in the order they apply, first to last.
    static constexpr int AXES[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 2, 0}, {1, 0, 2}, {2, 0, 1}, {2, 1, 0}};
    // The enum values index this table, so they must stay 0 to 5 in this order.
    const int* axes = AXES[static_cast<int>(order)];
    AffineMatrix m;
    for (int i = 0; i < 3; ++i) {
        // Each later axis is multiplied on the left, so it applies after the earlier ones; XYZ
        // yields Rz Ry Rx. Each angle stays with its own axis whatever the order.
        m = axisRotation(axes[i], degrees[axes[i]]) * m;
    }
    return m;
}

// out starts as the identity, so the translation column comes out zero.
AffineMatrix AffineMatrix::transposedRotation() const
{
    AffineMatrix out;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            out.m_[r][c] = m_[c][r];
        }
    }
    return out;
}

Double3 AffineMatrix::translation() const { return {m_[0][3], m_[1][3], m_[2][3]}; }

Double3 AffineMatrix::scaling() const
{
    Double3 s;
    for (int c = 0; c < 3; ++c) {
        // Column norms: column c of R x S is axis c of R stretched by factor c.
        s[c] = std::sqrt(m_[0][c] * m_[0][c] + m_[1][c] * m_[1][c] + m_[2][c] * m_[2][c]);
    }
    // A mirror makes all three factors negative. Example: scaling (-1, 1, 1) reads back as (-1,
    // -1, -1), and a 180 degree turn about X takes up the rest.
    if (determinant() < 0.0) {
        for (double& v : s) {
            v = -v;
        }
    }
    return s;
}

Double3 AffineMatrix::rotation() const
{
    const Double3 s = scaling();
    double r[3][3];
    for (int row = 0; row < 3; ++row) {
        for (int c = 0; c < 3; ++c) {
            // A zero factor leaves its column zero instead of dividing by zero.
            r[row][c] = s[c] != 0.0 ? m_[row][c] / s[c] : 0.0;
        }
    }
    // R = Rz(c) Ry(b) Rx(a): r[2][0] = -sin(b).
    const double sinB = std::fmax(-1.0, std::fmin(1.0, -r[2][0]));
    double a = 0.0;
    double b = std::asin(sinB);
    double c = 0.0;
    // Away from b = +-90 degrees cos(b) is not zero, and both atan2 ratios cancel it out.
    if (std::fabs(sinB) < 1.0 - 1e-12) {
        a = std::atan2(r[2][1], r[2][2]);
        c = std::atan2(r[1][0], r[0][0]);
    } else {
        // Gimbal lock: only a - c (or a + c) is defined; all of it goes to X.
        a = std::atan2(-r[1][2], r[1][1]);
    }
    return {a * DEGREES, b * DEGREES, c * DEGREES};
}

bool AffineMatrix::rebuildsFromParts() const
{
    // Rebuilt in XYZ order, which is the same Rz Ry Rx that rotation() reads.
    const AffineMatrix rebuilt = rotation(rotation(), RotationOrder::XYZ) * scaling(scaling());
    double largest = 0.0;
    double difference = 0.0;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            largest = std::fmax(largest, std::fabs(m_[r][c]));
            difference = std::fmax(difference, std::fabs(rebuilt.m_[r][c] - m_[r][c]));
        }
    }
    // The tolerance is relative. An all-zero part reads as zero angles and zero scale, rebuilds
    // exactly and passes.
    return difference <= 1e-6 * largest;
}

double AffineMatrix::determinant() const
{
    // Cofactor expansion along the first row of the 3 x 3 part.
    return m_[0][0] * (m_[1][1] * m_[2][2] - m_[1][2] * m_[2][1]) - m_[0][1] * (m_[1][0] * m_[2][2] - m_[1][2] * m_[2][0]) +
           m_[0][2] * (m_[1][0] * m_[2][1] - m_[1][1] * m_[2][0]);
}

Double4 AffineMatrix::transformPoint(const Double4& p) const
{
    Double4 out{};
    for (int r = 0; r < 4; ++r) {
        // w takes part, so w = 1 moves a point by the translation and w = 0 leaves a direction
        // untranslated.
        out[r] = m_[r][0] * p[0] + m_[r][1] * p[1] + m_[r][2] * p[2] + m_[r][3] * p[3];
    }
    return out;
}

} // namespace fbx
