// Reads back what a linked program's uniforms hold and what the texture units have bound.
#pragma once

#include <string>

#include "app/Matrix.h"
#include "tests/gl/GlReadback.h"
#include "platform/gl/GlLoader.h"

// x, y, z of a vec3, w = 1; fails the test when the program has no active uniform of that name.
Vector4 uniformVector3(GLuint program, const std::string& name);

void expectNear(const Vector4& actual, const Vector4& expected, float tolerance);
void expectNear(const Matrix& actual, const Matrix& expected, float tolerance);

// binding is GL_TEXTURE_BINDING_2D or GL_TEXTURE_BINDING_CUBE_MAP; the active unit is restored.
GLuint boundTexture(int unit, GLenum binding);
GLint glInteger(GLenum name);
