// Small real-GL helpers for tests: a program from inline sources, an off-screen colour target,
// the texel contents of a texture level, and draining the GL error queue.
#pragma once

#include <vector>

#include "platform/gl/GlLoader.h"
#include "tests/support/GlContext.h"

// Compiles and links; fails the test (and gives 0) when either step fails.
GLuint buildTestProgram(const char* vertexSource, const char* fragmentSource);

// An RGBA8 frame buffer of its own, bound while the object lives.
class ColourTarget {
public:
    ColourTarget(int width, int height);
    ~ColourTarget();
    ColourTarget(const ColourTarget&) = delete;
    ColourTarget& operator=(const ColourTarget&) = delete;

private:
    GLuint frameBuffer_ = 0;
    GLuint texture_ = 0;
};

// A fragment stage drawn over a 1 x 1 target of its own, bound while the object lives: set the
// program's uniforms and textures, then read the pixel it makes. The target's texture is not left
// on the active unit, where the program might sample it.
class PixelProgram {
public:
    explicit PixelProgram(const char* fragmentSource);
    ~PixelProgram();
    PixelProgram(const PixelProgram&) = delete;
    PixelProgram& operator=(const PixelProgram&) = delete;

    GLuint program() const { return program_; }
    GLint uniform(const char* name) const { return glGetUniformLocation(program_, name); }
    // One full-screen triangle, read back.
    Rgba draw() const;

private:
    ColourTarget target_;
    GLuint program_ = 0;
    GLuint vertexArray_ = 0;
};

// Level 0 of a bound-able texture target read back as RGBA bytes.
std::vector<Rgba> texelsOf(GLenum bindTarget, GLenum imageTarget, GLuint texture);
GLint levelParameter(GLenum bindTarget, GLenum imageTarget, GLuint texture, GLenum name);

void drainGlErrors();
