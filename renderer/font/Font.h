// A line of text drawn straight in clip space from a bitmap font: quads rebuilt on every call,
// riding a sine wave, streamed through two fixed-size vertex buffers in one draw call.
#pragma once

#include <cstdint>
#include <string>

#include "platform/gl/GlLoader.h"
#include "renderer/font/FontDescription.h"
#include "renderer/font/Glyph.h"
#include "renderer/programs/FontShader.h"

// Vertices per buffer: 10922 whole characters.
constexpr int FONT_CAPACITY = 65536;
constexpr int FONT_MAX_CHARACTERS = FONT_CAPACITY / FONT_VERTICES_PER_CHARACTER;
constexpr int FONT_POSITION_COMPONENTS = 3;
constexpr int FONT_UV_COMPONENTS = 2;
// Page pixels per clip-space unit.
constexpr float FONT_PIXELS_PER_UNIT = 300.0f;

// Shared by every Font: each draw fills them from the start.
extern float FONT_POSITION_STAGING[FONT_CAPACITY * FONT_POSITION_COMPONENTS];
extern float FONT_UV_STAGING[FONT_CAPACITY * FONT_UV_COMPONENTS];

class Font {
public:
    // Reads the description fileName under FONT_PATH and loads the page image; needs a current
    // context. The GL objects live until the process ends.
    explicit Font(std::string fileName);

    void parse(std::string path);

    // (x, y) is the top-left reference point: (0, 0) puts the pen at the screen's top-left
    // corner. Only the first FONT_MAX_CHARACTERS characters are drawn.
    void draw(float x, float y, std::string text);

    std::int32_t characterCount() const { return description_.characterCount(); }
    const Glyph& glyph(unsigned char code) const { return description_.glyph(code); }
    GLuint vertexArray() const { return vertexArray_; }
    GLuint uvBuffer() const { return uvBuffer_; }
    GLuint positionBuffer() const { return positionBuffer_; }

private:
    // Writes the quad of the character at index into the process-wide staging arrays.
    void buildQuad(int index, const Glyph& g, float x, float y, float pen);

    FontDescription description_;
    FontShader shader_;
    GLuint vertexArray_ = 0;
    GLuint uvBuffer_ = 0;
    GLuint positionBuffer_ = 0;
};
