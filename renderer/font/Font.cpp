// Construction of the font's buffers and the per-call quad build and upload.
#include "renderer/font/Font.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/FontPaths.h"
#include "model/src/texture/TextureManager.h"

float FONT_POSITION_STAGING[FONT_CAPACITY * FONT_POSITION_COMPONENTS];
float FONT_UV_STAGING[FONT_CAPACITY * FONT_UV_COMPONENTS];

namespace {

constexpr GLuint POSITION_ATTRIBUTE = 0;
constexpr GLuint UV_ATTRIBUTE = 1;
// Side of the font page in pixels; glyph pixel coordinates divided by it give texture coordinates.
constexpr float PAGE_SIZE = 256.0f;

// Keeps the buffer's previous contents when it cannot be mapped.
void upload(GLuint buffer, const float* staging, std::size_t bytes)
{
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    void* target = glMapBuffer(GL_ARRAY_BUFFER, GL_WRITE_ONLY);
    if (target != nullptr) {
        // Only bytes are copied, the current text's share; the rest of the buffer keeps older
        // vertices that the draw count leaves out.
        std::memcpy(target, staging, bytes);
        glUnmapBuffer(GL_ARRAY_BUFFER);
    }
}

GLuint createStreamBuffer(int components)
{
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // Storage for FONT_CAPACITY vertices is made once, empty; draws only overwrite its start.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(FONT_CAPACITY) * components * sizeof(float), nullptr,
        GL_DYNAMIC_DRAW);
    return buffer;
}

void attachAttribute(GLuint location, GLuint buffer, int components)
{
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, 0, nullptr);
}

float toUnits(std::int32_t pixels)
{
    // At 300 pixels per unit, a 30-pixel glyph is 0.1 clip units wide.
    return static_cast<float>(pixels) / FONT_PIXELS_PER_UNIT;
}

} // namespace

Font::Font(std::string fileName) : shader_("font")
{
    // Until a description is read every glyph is all zeros, so each character would draw as an
    // empty quad.
    parse(FONT_PATH + fileName);
    TextureManager::instance()->load(FONT_PAGE_PATH);

    glGenVertexArrays(1, &vertexArray_);
    glBindVertexArray(vertexArray_);
    positionBuffer_ = createStreamBuffer(FONT_POSITION_COMPONENTS);
    uvBuffer_ = createStreamBuffer(FONT_UV_COMPONENTS);
    attachAttribute(POSITION_ATTRIBUTE, positionBuffer_, FONT_POSITION_COMPONENTS);
    attachAttribute(UV_ATTRIBUTE, uvBuffer_, FONT_UV_COMPONENTS);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void Font::parse(std::string path)
{
    description_.parse(path);
}

void Font::draw(float x, float y, std::string text)
{
    // Shrinking the text never reallocates, and the draw count follows it.
    text.resize(std::min(text.size(), static_cast<std::size_t>(FONT_MAX_CHARACTERS)));
    float pen = 0.0f;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The byte is cast to unsigned so codes 128 to 255 index the 256-entry table instead of
        // going negative.
        const Glyph& g = description_.glyph(static_cast<unsigned char>(text[i]));
        buildQuad(static_cast<int>(i), g, x, y, pen);
        // Each glyph moves the pen by its advance less its offset: xadvance 30 and xoffset 3 move
        // it 27 / 300 = 0.09 units.
        pen = pen + (toUnits(g.xadvance) - toUnits(g.xoffset));
    }

    // Six vertices per character, so 10 characters upload 60 vertices: 720 bytes of positions and
    // 480 of uvs.
    const std::size_t vertices = text.size() * FONT_VERTICES_PER_CHARACTER;
    glBindVertexArray(vertexArray_);
    upload(positionBuffer_, FONT_POSITION_STAGING, vertices * FONT_POSITION_COMPONENTS * sizeof(float));
    upload(uvBuffer_, FONT_UV_STAGING, vertices * FONT_UV_COMPONENTS * sizeof(float));
    glEnableVertexAttribArray(POSITION_ATTRIBUTE);
    glEnableVertexAttribArray(UV_ATTRIBUTE);
    shader_.draw(vertexArray_, text);
}

void Font::buildQuad(int index, const Glyph& g, float x, float y, float pen)
{
    // x - 1 and y + 1 move the origin from clip space's centre to its top-left corner, (-1, 1).
    const float start = (x - 1.0f) + toUnits(g.xoffset);
    const float left = start + pen;
    const float right = (start + toUnits(g.width)) + pen;
    // yoffset pushes the glyph down from the line top: with y 0 and yoffset 30, top is 1 - 0.1 =
    // 0.9.
    const float top = (y + 1.0f) - toUnits(g.yoffset);
    const float bottom = top - toUnits(g.height);
    // The wave follows the horizontal position only, so a still text stays still.
    const float wave = std::sin(left * 10.0f) / 15.0f;

    // Sums in 64 bits: glyph fields may hold any 32-bit value.
    const float u0 = static_cast<float>(g.x) / PAGE_SIZE;
    const float u1 = static_cast<float>(std::int64_t{g.x} + g.width) / PAGE_SIZE;
    // The page's v runs upward while glyph rows count downward.
    const float vTop = 1.0f - static_cast<float>(g.y) / PAGE_SIZE;
    const float vBottom = 1.0f - static_cast<float>(std::int64_t{g.y} + g.height) / PAGE_SIZE;

    // Two triangles per quad: bottom-left, top-left, top-right, then top-right, bottom-right,
    // bottom-left; the uvs follow the same corners.
    const float positions[FONT_VERTICES_PER_CHARACTER * FONT_POSITION_COMPONENTS] = {
        left, bottom + wave, 0.0f, left, top + wave, 0.0f, right, top + wave, 0.0f,
        right, top + wave, 0.0f, right, bottom + wave, 0.0f, left, bottom + wave, 0.0f,
    };
    const float uvs[FONT_VERTICES_PER_CHARACTER * FONT_UV_COMPONENTS] = {
        u0, vBottom, u0, vTop, u1, vTop, u1, vTop, u1, vBottom, u0, vBottom,
    };
    // Character i starts at float 18 i of the positions and 12 i of the uvs, so quads never
    // overlap.
    std::memcpy(FONT_POSITION_STAGING + index * FONT_VERTICES_PER_CHARACTER * FONT_POSITION_COMPONENTS, positions,
        sizeof positions);
    std::memcpy(FONT_UV_STAGING + index * FONT_VERTICES_PER_CHARACTER * FONT_UV_COMPONENTS, uvs, sizeof uvs);
}
