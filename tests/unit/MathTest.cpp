/*
 * Checks the vector and matrix arithmetic and the transform block's starting state against small
 * hand-worked figures. Vectors and matrices are compared one element at a time within a tolerance,
 * and a tolerance of zero asks for exact equality. Matrix tests go through transform, multiply,
 * inverse and transpose, and use Matrix() as the identity they compare against.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "app/Matrix.h"
#include "app/TransformBlock.h"
#include "app/Vector4.h"

namespace {

// Checks each component on its own, so a single call can report up to four separate failures.
void expectVector(const Vector4& v, float x, float y, float z, float w, float tolerance = 1e-6f)
{
    EXPECT_NEAR(v.x(), x, tolerance);
    EXPECT_NEAR(v.y(), y, tolerance);
    EXPECT_NEAR(v.z(), z, tolerance);
    EXPECT_NEAR(v.w(), w, tolerance);
}

// Compares element at(r, c) of row r and column c, and names the failing element.
void expectMatrix(const Matrix& actual, const Matrix& expected, float tolerance = 1e-6f)
{
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_NEAR(actual.at(r, c), expected.at(r, c), tolerance) << "element [" << r << "][" << c << "]";
        }
    }
}

bool isIdentity(const Matrix& m)
{
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            // Exact float comparison: every element must be exactly 1 on the diagonal and 0
            // elsewhere.
            if (m.at(r, c) != (r == c ? 1.0f : 0.0f)) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

TEST(Vector4Test, ArithmeticCarriesWOneCrossZeroAndAccumulateKeepsW)
{
    expectVector(Vector4(), 0, 0, 0, 1);
    const Vector4 a(1, 2, 3, 0);
    const Vector4 b(1, 1, 1, 0);
    // Both inputs have w 0, yet add, subtract, scale and divide all give w 1.
    expectVector(a.add(b), 2, 3, 4, 1);
    expectVector(a.subtract(b), 0, 1, 2, 1);
    expectVector(a.scale(2), 2, 4, 6, 1);
    expectVector(a.divide(2), 0.5f, 1, 1.5f, 1);
    // The cross product of X and Y is Z, with w 0.
    expectVector(Vector4(1, 0, 0, 1).cross(Vector4(0, 1, 0, 1)), 0, 0, 1, 0);

    Vector4 c(1, 1, 1, 7);
    // accumulate adds x, y and z into c but keeps c's own w of 7.
    c.accumulate(a);
    expectVector(c, 2, 3, 4, 7);

    Vector4 d(3, 0, 4, 5);
    // A 3-4-5 triangle: sqrt(9 + 16) = 5. normalize returns that length and divides x, y and z by
    // it, giving 0.6, 0 and 0.8, while w stays 5.
    EXPECT_FLOAT_EQ(d.length(), 5.0f);
    EXPECT_FLOAT_EQ(d.normalize(), 5.0f);
    expectVector(d, 0.6f, 0, 0.8f, 5);
}

TEST(Vector4Test, NormalizingZeroLengthGivesNotANumber)
{
    Vector4 zero(0, 0, 0, 1);
    // Dividing zero by a zero length gives NaN in x, y and z, while w is left as it was.
    zero.normalize();
    EXPECT_TRUE(std::isnan(zero.x()) && std::isnan(zero.y()) && std::isnan(zero.z()));
    EXPECT_EQ(zero.w(), 1.0f);
}

TEST(MatrixTest, PerspectiveMatchesHandWorkedFigures)
{
    // f = 1 / tan(22.5 degrees) = 2.4142134, and f divided by the 16:9 aspect is 1.357995. (far +
    // near) / (near - far) = 1000.1 / -999.9 = -1.0002, and 2 * far * near / (near - far) = 200 /
    // -999.9 = -0.20002.
    const Matrix p = Matrix::perspective(45.0f, 1920.0f / 1080.0f, 0.1f, 1000.0f);
    EXPECT_NEAR(p.at(0, 0), 1.357995f, 1e-6f);
    EXPECT_NEAR(p.at(1, 1), 2.4142134f, 1e-6f);
    EXPECT_NEAR(p.at(2, 2), -1.0002f, 1e-6f);
    EXPECT_NEAR(p.at(2, 3), -0.20002f, 1e-6f);
    EXPECT_EQ(p.at(3, 2), -1.0f);
    EXPECT_EQ(p.at(3, 3), 0.0f);
    EXPECT_EQ(p.at(0, 2), 0.0f);
    EXPECT_EQ(p.at(1, 2), 0.0f);

    // Row 3 is (0, 0, -1, 0), so clip w is -z, which is 7.
    const Vector4 clip = p.transform(Vector4(1, 2, -7, 1));
    EXPECT_FLOAT_EQ(clip.w(), 7.0f);
    EXPECT_NEAR(perspectiveFarPlane(p), 1000.0f, 1.0f); // "about 1000" in single precision
    EXPECT_NEAR(perspectiveFarPlane(Matrix::perspective(10.0f, 1.0f, 1.0f, 100.0f)), 100.0f, 1e-3f);
}

TEST(MatrixTest, OrthographicMapsTheCentredBox)
{
    // Scale is 2 / width and 2 / height with no offset, so the box is centred on the origin. The
    // near depth -0.1 maps to -1, and the far depth -1000 at half width and half height maps to
    // (1, 1, 1).
    const Matrix o = Matrix::orthographic(1920, 1080, 0.1f, 1000);
    EXPECT_FLOAT_EQ(o.at(0, 0), 2.0f / 1920.0f);
    EXPECT_FLOAT_EQ(o.at(1, 1), 2.0f / 1080.0f);
    EXPECT_EQ(o.at(0, 3), 0.0f);
    EXPECT_EQ(o.at(1, 3), 0.0f);
    expectVector(o.transform(Vector4(0, 0, -0.1f, 1)), 0, 0, -1, 1, 1e-5f);
    expectVector(o.transform(Vector4(960, 540, -1000, 1)), 1, 1, 1, 1, 1e-5f);
}

TEST(MatrixTest, RotationSignsAreRightHanded)
{
    struct Case {
        const char* name;
        Matrix m;
        Vector4 in;
        Vector4 out;
    };
    // Each positive 90-degree turn, seen looking down its axis toward the origin, goes
    // counterclockwise.
    const Case cases[] = {
        {"Y(90) turns -Z to -X", Matrix::rotationY(90), Vector4(0, 0, -1, 1), Vector4(-1, 0, 0, 1)},
        {"X(90) turns Y to Z", Matrix::rotationX(90), Vector4(0, 1, 0, 1), Vector4(0, 0, 1, 1)},
        {"Z(90) turns X to Y", Matrix::rotationZ(90), Vector4(1, 0, 0, 1), Vector4(0, 1, 0, 1)},
        {"inverse Y(90) turns -Z to X", Matrix::inverseRotationY(90), Vector4(0, 0, -1, 1), Vector4(1, 0, 0, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectVector(c.m.transform(c.in), c.out.x(), c.out.y(), c.out.z(), c.out.w(), 1e-6f);
    }
    // Inverse rotations must equal rotations by the negated angle exactly.
    expectMatrix(Matrix::inverseRotationY(45), Matrix::rotationY(-45), 0.0f);
    expectMatrix(Matrix::inverseRotationX(30), Matrix::rotationX(-30), 0.0f);
    expectMatrix(Matrix::inverseRotationZ(60), Matrix::rotationZ(-60), 0.0f);
}

TEST(MatrixTest, TranslationScaleProductAndTranspose)
{
    expectVector(Matrix::translation(1, 2, 3).transform(Vector4()), 1, 2, 3, 1);
    expectVector(Matrix::inverseTranslation(1, 2, 3).transform(Vector4()), -1, -2, -3, 1);
    expectVector(Matrix::scale(2, 3, 4).transform(Vector4(1, 1, 1, 1)), 2, 3, 4, 1);
    expectVector(Matrix::uniformScale(0.5f).transform(Vector4(2, 4, 6, 1)), 1, 2, 3, 1);

    // Translation after scaling: the product applies its right factor first.
    const Matrix m = Matrix::translation(10, 0, 0).multiply(Matrix::uniformScale(2));
    // The scale takes (1, 1, 1) to (2, 2, 2), and the translation then adds 10 to x, giving 12.
    expectVector(m.transform(Vector4(1, 1, 1, 1)), 12, 2, 2, 1);

    // Transposing moves the translation from column 3 into row 3.
    const Matrix t = Matrix::translation(1, 2, 3).transpose();
    EXPECT_EQ(t.at(3, 0), 1.0f);
    EXPECT_EQ(t.at(3, 2), 3.0f);
    EXPECT_EQ(t.at(0, 3), 0.0f);
}

TEST(MatrixTest, InverseUndoesAndLeavesSingularMatricesUnchanged)
{
    expectMatrix(Matrix::inverseTranslation(1, 2, 3).inverse(), Matrix::translation(1, 2, 3));
    // A scale by zero has no inverse, so it comes back unchanged, element for element.
    expectMatrix(Matrix::uniformScale(0).inverse(), Matrix::uniformScale(0), 0.0f);

    const Matrix m = Matrix::translation(3, -2, 5)
                         .multiply(Matrix::rotationY(30))
                         .multiply(Matrix::rotationX(-20))
                         .multiply(Matrix::scale(2, 3, 0.5f));
    // The 1e-5 tolerance allows for rounding over four factors.
    expectMatrix(m.multiply(m.inverse()), Matrix(), 1e-5f);

    const Matrix p = Matrix::perspective(45, 16.0f / 9.0f, 0.1f, 1000);
    // Perspective entries span several orders of magnitude, hence the looser 1e-4 tolerance.
    expectMatrix(p.inverse().multiply(p), Matrix(), 1e-4f);
}

TEST(TransformBlockTest, StartsAsFourIdentities)
{
    // A default block holds model, view, projection and normal matrices, each an exact identity.
    const TransformBlock block;
    EXPECT_TRUE(isIdentity(block.model()));
    EXPECT_TRUE(isIdentity(block.view()));
    EXPECT_TRUE(isIdentity(block.projection()));
    EXPECT_TRUE(isIdentity(block.normal()));
}
