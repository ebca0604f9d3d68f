// Comparisons of read-back uniforms with the math types, and what the texture units have bound.
#pragma once

#include <vector>

#include "app/Matrix.h"
#include "platform/gl/GlLoader.h"

// x, y and z of a vec3 read back with uniformVec3 against a Vector4's.
void expectNear(const std::vector<float>& actual, const Vector4& expected, float tolerance);
// All four components.
void expectNear(const Vector4& actual, const Vector4& expected, float tolerance);
void expectNear(const Matrix& actual, const Matrix& expected, float tolerance);

// binding is GL_TEXTURE_BINDING_2D or GL_TEXTURE_BINDING_CUBE_MAP; the active unit is restored.
GLuint boundTexture(int unit, GLenum binding);
GLint glInteger(GLenum name);
