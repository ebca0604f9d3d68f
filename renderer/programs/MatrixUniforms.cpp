#include "renderer/programs/MatrixUniforms.h"

#include <algorithm>

// A list of matrices is then one contiguous run of floats, 16 per matrix.
static_assert(sizeof(Matrix) == 16 * sizeof(float), "Matrix holds exactly its 16 floats");

void uploadMatrix(GLint location, const Matrix& matrix)
{
    glUniformMatrix4fv(location, 1, GL_TRUE, matrix.data());
}

void uploadMatrices(GLint location, const std::vector<Matrix>& matrices, std::size_t limit)
{
    const std::size_t count = std::min(matrices.size(), limit);
    if (count > 0) {
        glUniformMatrix4fv(location, static_cast<GLsizei>(count), GL_TRUE, matrices.front().data());
    }
}
