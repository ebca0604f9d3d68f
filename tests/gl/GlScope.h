// GL objects for one render test, deleted together when the scope ends.
#pragma once

#include <vector>

#include "app/Matrix.h"
#include "platform/gl/GlLoader.h"

struct RenderTarget {
    GLuint framebuffer = 0;
    std::vector<GLuint> colours;
    GLuint depth = 0;
    int width = 0;
    int height = 0;
};

class GlScope {
public:
    GlScope() = default;
    ~GlScope();
    GlScope(const GlScope&) = delete;
    GlScope& operator=(const GlScope&) = delete;

    GLuint texture2D(GLenum internalFormat, int width, int height, GLenum format, GLenum type,
        const void* pixels, GLenum filter = GL_NEAREST);
    // A single-colour RGBA8 texture that repeats.
    GLuint solid(float r, float g, float b, float a = 1.0f);
    // A square cube map with the same texels on all six faces.
    GLuint cube(GLenum internalFormat, int size, GLenum format, GLenum type, const void* face);
    // Colour textures in attachment order, all selected as draw buffers; an optional 32-bit float depth
    // texture. Left bound, with its viewport set.
    RenderTarget target(int width, int height, const std::vector<GLenum>& colourFormats, bool withDepth);
    // A vertex array with one float attribute per entry of components, read from interleaved data.
    GLuint vertexArray(const std::vector<float>& data, const std::vector<int>& components);

private:
    std::vector<GLuint> textures_;
    std::vector<GLuint> framebuffers_;
    std::vector<GLuint> buffers_;
    std::vector<GLuint> vertexArrays_;
};

// As the renderer uploads them: row-major with transpose on.
void setMatrix(GLint location, const Matrix& m);
std::vector<float> readTexture(GLuint texture, GLenum target, GLenum format, int width, int height,
    int components);
// The two triangles over [-1, 1]^2 in z = 0, with (u, v) after each position when withUv.
std::vector<float> quadVertices(bool withUv);
