/*
 * Test helpers that read back GL state. Uniform readers look the name up first and add a non-fatal
 * failure when the program has no such active uniform, so the test goes on. Comparisons check
 * components one by one within a tolerance. Texture queries switch the active unit and then
 * restore it, leaving the caller's state unchanged.
 */
#include "tests/gl/UniformValues.h"

#include <gtest/gtest.h>

namespace {

GLint location(GLuint program, const std::string& name)
{
    const GLint at = glGetUniformLocation(program, name.c_str());
    if (at < 0) {
        ADD_FAILURE() << "no active uniform \"" << name << "\"";
    }
    return at;
}

} // namespace

Vector4 uniformVector3(GLuint program, const std::string& name)
{
    // The sentinel is returned if the query writes nothing, so a silent failure shows up as an
    // obviously wrong vector.
    GLfloat v[3] = {-12345.0f, -12345.0f, -12345.0f};
    glGetUniformfv(program, location(program, name), v);
    return {v[0], v[1], v[2], 1.0f};
}

void expectNear(const Vector4& actual, const Vector4& expected, float tolerance)
{
    EXPECT_NEAR(actual.x(), expected.x(), tolerance);
    EXPECT_NEAR(actual.y(), expected.y(), tolerance);
    EXPECT_NEAR(actual.z(), expected.z(), tolerance);
}

void expectNear(const Matrix& actual, const Matrix& expected, float tolerance)
{
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            // Every one of the 16 elements is checked and tagged with its row and column, so all
            // mismatches are reported at once.
            EXPECT_NEAR(actual.at(r, c), expected.at(r, c), tolerance) << "element [" << r << "][" << c << "]";
        }
    }
}

GLuint boundTexture(int unit, GLenum binding)
{
    const GLint active = glInteger(GL_ACTIVE_TEXTURE);
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    const GLint texture = glInteger(binding);
    // Restoring the previous active unit keeps later texture binds in the test on the unit they
    // expect.
    glActiveTexture(static_cast<GLenum>(active));
    return static_cast<GLuint>(texture);
}

GLint glInteger(GLenum name)
{
    // -1 stays if the query writes nothing, for example for an unknown enum.
    GLint value = -1;
    glGetIntegerv(name, &value);
    return value;
}
