// The cube-map depth program fills all six faces from one draw with distance / far plane.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "app/Matrix.h"
#include "tests/gl/GlScope.h"
#include "tests/gl/ProgramFromFiles.h"

namespace {

// Six faces of the box [lo, hi] as triangles.
std::vector<float> boxTriangles(const float lo[3], const float hi[3])
{
    std::vector<float> data;
    for (int axis = 0; axis < 3; ++axis) {
        const int u = (axis + 1) % 3;
        const int v = (axis + 2) % 3;
        for (float side : {lo[axis], hi[axis]}) {
            const float corners[4][2] = {{lo[u], lo[v]}, {hi[u], lo[v]}, {hi[u], hi[v]}, {lo[u], hi[v]}};
            for (int index : {0, 1, 2, 0, 2, 3}) {
                float p[3];
                p[axis] = side;
                p[u] = corners[index][0];
                p[v] = corners[index][1];
                data.insert(data.end(), {p[0], p[1], p[2]});
            }
        }
    }
    return data;
}

// The face matrices in cube order (+X, -X, +Y, -Y, +Z, -Z), built the way the scene builds them.
std::vector<Matrix> faceMatrices(const Matrix& projection, float x, float y, float z)
{
    const Matrix toLight = Matrix::inverseTranslation(x, y, z);
    const Matrix flip = Matrix::rotationZ(180.0f);
    return {
        projection.multiply(flip).multiply(Matrix::rotationY(90.0f)).multiply(toLight),
        projection.multiply(flip).multiply(Matrix::rotationY(-90.0f)).multiply(toLight),
        projection.multiply(Matrix::rotationX(-90.0f)).multiply(toLight),
        projection.multiply(Matrix::rotationX(90.0f)).multiply(toLight),
        projection.multiply(flip).multiply(Matrix::rotationY(180.0f)).multiply(toLight),
        projection.multiply(flip).multiply(toLight),
    };
}

TEST(PointShadowProgramTest, OneDrawFillsEveryFaceWithDistanceOverFarPlane)
{
    const int size = 32;
    const float farPlane = 100.0f;
    const float light[3] = {1.0f, 2.0f, 3.0f};
    // A box around the light whose walls lie at a different distance on every axis. Each wall's
    // corners lie outside the frustum of the face that looks at it, beyond different planes: such a
    // triangle still crosses the face and must be drawn into it.
    const float lo[3] = {-2.0f, -3.0f, -4.0f};
    const float hi[3] = {5.0f, 6.0f, 7.0f};
    const float wallDistance[6] = {5.0f, 2.0f, 6.0f, 3.0f, 7.0f, 4.0f};

    GlScope gl;
    ProgramFromFiles program("pointShadowShader");
    ASSERT_TRUE(program.linked()) << program.log();

    const GLuint cube = gl.cube(GL_DEPTH_COMPONENT, size, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, cube, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    glViewport(0, 0, size, size);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glClearDepth(1.0);
    glClear(GL_DEPTH_BUFFER_BIT);

    glUseProgram(program.id());
    setMatrix(program.uniform("model"), Matrix::translation(light[0], light[1], light[2]));
    std::vector<float> matrices;
    for (const Matrix& face :
        faceMatrices(Matrix::perspective(90.0f, 1.0f, 0.5f, farPlane), light[0], light[1], light[2])) {
        matrices.insert(matrices.end(), face.data(), face.data() + 16);
    }
    glUniformMatrix4fv(program.uniform("shadowMatrices"), 6, GL_TRUE, matrices.data());
    glUniform3f(program.uniform("lightPos"), light[0], light[1], light[2]);
    glUniform1f(program.uniform("farPlane"), farPlane);
    glBindVertexArray(gl.vertexArray(boxTriangles(lo, hi), {3}));
    glDrawArrays(GL_TRIANGLES, 0, 36);
    glFinish();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    glDisable(GL_DEPTH_TEST);

    // The four texels round a face's centre look half a texel off its axis on both face axes.
    const float offAxis = 1.0f / static_cast<float>(size);
    const float centreStretch = std::sqrt(1.0f + 2.0f * offAxis * offAxis);
    for (int face = 0; face < 6; ++face) {
        const std::vector<float> depth = readTexture(cube, GL_TEXTURE_CUBE_MAP_POSITIVE_X + face,
            GL_DEPTH_COMPONENT, size, size, 1);
        for (float value : depth) {
            ASSERT_LT(value, 1.0f) << "face " << face << " has texels left at the cleared depth";
        }
        for (int y = size / 2 - 1; y <= size / 2; ++y) {
            for (int x = size / 2 - 1; x <= size / 2; ++x) {
                EXPECT_NEAR(depth[y * size + x], wallDistance[face] * centreStretch / farPlane, 1e-4)
                    << "face " << face << " texel " << x << ", " << y;
            }
        }
    }
}

} // namespace
