// Uploads of row-major Matrix values to mat4 uniforms (transpose on).
#pragma once

#include <cstddef>
#include <vector>

#include "app/Matrix.h"
#include "platform/gl/GlLoader.h"

void uploadMatrix(GLint location, const Matrix& matrix);
// Uploads at most limit matrices of the list as one array; an empty list uploads nothing.
void uploadMatrices(GLint location, const std::vector<Matrix>& matrices, std::size_t limit);
