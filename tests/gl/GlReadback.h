// Reads back what the renderer left in GL: depth texels, uniform values of a linked program and
// the bindings a pass must restore.
#pragma once

#include <string>
#include <vector>

#include "app/Matrix.h"
#include "platform/gl/GlLoader.h"

// Level 0 of a depth image, row by row from the bottom.
std::vector<float> depthTexels(GLenum bindTarget, GLenum imageTarget, GLuint texture);
// One depth texel of a 2D depth texture.
float depthAt(GLuint texture, int x, int y);

// mat4 uniform as the row-major Matrix that was uploaded with transpose on.
Matrix uniformMatrix(GLuint program, const std::string& name, int element = 0);
float uniformFloat(GLuint program, const std::string& name);
int uniformInt(GLuint program, const std::string& name);
// The three floats of a vec3 uniform.
std::vector<float> uniformVec3(GLuint program, const std::string& name);

struct GlBindings {
    GLint framebuffer;
    GLint program;
    GLint vertexArray;
    GLint viewport[4];

    static GlBindings current();
    bool operator==(const GlBindings& other) const;
};

// Fills a frame buffer's depth attachment with one value, leaving the clear depth at 1.0.
void clearDepthTo(GLuint framebuffer, int width, int height, float depth);
