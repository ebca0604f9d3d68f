#include "tests/gl/UniformValues.h"

#include <gtest/gtest.h>

void expectNear(const std::vector<float>& actual, const Vector4& expected, float tolerance)
{
    ASSERT_EQ(actual.size(), 3u);
    EXPECT_NEAR(actual[0], expected.x(), tolerance);
    EXPECT_NEAR(actual[1], expected.y(), tolerance);
    EXPECT_NEAR(actual[2], expected.z(), tolerance);
}

void expectNear(const Vector4& actual, const Vector4& expected, float tolerance)
{
    EXPECT_NEAR(actual.x(), expected.x(), tolerance);
    EXPECT_NEAR(actual.y(), expected.y(), tolerance);
    EXPECT_NEAR(actual.z(), expected.z(), tolerance);
    EXPECT_NEAR(actual.w(), expected.w(), tolerance);
}

void expectNear(const Matrix& actual, const Matrix& expected, float tolerance)
{
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_NEAR(actual.at(r, c), expected.at(r, c), tolerance) << "element [" << r << "][" << c << "]";
        }
    }
}

GLuint boundTexture(int unit, GLenum binding)
{
    const GLint active = glInteger(GL_ACTIVE_TEXTURE);
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    const GLint texture = glInteger(binding);
    glActiveTexture(static_cast<GLenum>(active));
    return static_cast<GLuint>(texture);
}

GLint glInteger(GLenum name)
{
    GLint value = -1;
    glGetIntegerv(name, &value);
    return value;
}
