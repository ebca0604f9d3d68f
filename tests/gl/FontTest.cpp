// The text draw read back from the font's real vertex buffers, GL state and pixels.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "renderer/font/Font.h"
#include "tests/gl/GlFixtures.h"
#include "tests/gl/ImageFiles.h"
#include "tests/gl/ProgramFolder.h"

namespace {

// These pass-through stages are written as the "font" program: positions reach the rasteriser
// unchanged as clip coordinates, so the buffer values checked below are places on screen, and the
// output colour is the page texel as sampled.
const char* const FONT_VERTEX = "#version 430 core\n"
                                "layout(location = 0) in vec3 position;\n"
                                "layout(location = 1) in vec2 uvIn;\n"
                                "out vec2 uv;\n"
                                "void main() { uv = uvIn; gl_Position = vec4(position, 1.0); }\n";
const char* const FONT_FRAGMENT = "#version 430 core\n"
                                  "uniform sampler2D tex;\n"
                                  "in vec2 uv;\n"
                                  "out vec4 colour;\n"
                                  "void main() { colour = texture(tex, uv); }\n";

// 'A' is an ordinary glyph, 'B' covers the whole page, code 233 lies above 127; '?' is not named.
const char* const DESCRIPTION = "info face=\"Test\" size=32\n"
                                "chars count=3\n"
                                "char id=65 x=10 y=20 width=30 height=60 xoffset=3 yoffset=6 xadvance=36\n"
                                "char id=66 x=0 y=0 width=256 height=256 xoffset=0 yoffset=0 xadvance=256\n"
                                "char id=233 x=100 y=0 width=15 height=30 xoffset=0 yoffset=0 xadvance=15\n";

// Translucent red, so that both the page and the blending show in a pixel.
constexpr PixelColour PAGE_COLOUR = {255, 0, 0, 128};

// Each character has six vertices for its two triangles, with three position floats and two uv
// floats per vertex.
constexpr int POSITION_FLOATS_PER_CHARACTER = 18;
constexpr int UV_FLOATS_PER_CHARACTER = 12;

// Reads count floats starting at float firstFloat, converting both to bytes, and leaves
// GL_ARRAY_BUFFER unbound afterwards.
std::vector<float> bufferFloats(GLuint buffer, std::size_t firstFloat, std::size_t count)
{
    std::vector<float> floats(count);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glGetBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(firstFloat * sizeof(float)),
        static_cast<GLsizeiptr>(count * sizeof(float)), floats.data());
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return floats;
}

// Overwrites every float of the buffer with value, sizing the write from GL_BUFFER_SIZE in bytes,
// so later reads can tell which floats a draw wrote.
void fillBuffer(GLuint buffer, float value)
{
    GLint size = 0;
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
    const std::vector<float> floats(static_cast<std::size_t>(size) / sizeof(float), value);
    glBufferSubData(GL_ARRAY_BUFFER, 0, size, floats.data());
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

GLint bufferSize(GLuint buffer)
{
    GLint size = 0;
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return size;
}

// The two triangles' corners, (left, bottom) (left, top) (right, top) (right, top) (right, bottom)
// (left, bottom), as (x, y, 0) triples.
std::vector<float> quad(float left, float right, float top, float bottom)
{
    return {left, bottom, 0, left, top, 0, right, top, 0, right, top, 0, right, bottom, 0, left, bottom, 0};
}

// Uses the same corner order as quad: u0 goes with left, u1 with right, vTop with top and vBottom
// with bottom.
std::vector<float> quadUv(float u0, float u1, float vTop, float vBottom)
{
    return {u0, vBottom, u0, vTop, u1, vTop, u1, vTop, u1, vBottom, u0, vBottom};
}

void expectFloats(const std::vector<float>& seen, const std::vector<float>& expected, float tolerance)
{
    // On a size mismatch ASSERT returns from this helper only, so neither vector is indexed past
    // its end.
    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_NEAR(seen[i], expected[i], tolerance) << "float " << i;
    }
}

GLuint solidTexture(unsigned char r, unsigned char g, unsigned char b)
{
    const unsigned char texel[4] = {r, g, b, 255};
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    // Nearest minification makes this single-level texture complete; with the default mipmapped
    // filter it would not be.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

class FontTest : public ::testing::Test {
protected:
    FontTest()
    {
        folder.writeStage("font", "vert", FONT_VERTEX);
        folder.writeStage("font", "frag", FONT_FRAGMENT);
        folder.asset("assets/textures/font/test.fnt", DESCRIPTION);
        // The texture cache is process-wide: every test writes the same page so that whichever
        // loads it first, it is this one.
        saveBitmap(solidBitmap(256, 32, PAGE_COLOUR), FIF_PNG,
            folder.file("assets/textures/font/ubuntu_mono_regular_0.png"));
        // The font is made only after its program stages, description and page are in the folder.
        font = std::make_unique<Font>("test.fnt");
    }

    std::vector<float> positions(std::size_t characters) const
    {
        return bufferFloats(font->positionBuffer(), 0, characters * POSITION_FLOATS_PER_CHARACTER);
    }
    std::vector<float> uvs(std::size_t characters) const
    {
        return bufferFloats(font->uvBuffer(), 0, characters * UV_FLOATS_PER_CHARACTER);
    }

    // Triangles the draw produced.
    GLuint drawCounting(float x, float y, const std::string& text) const
    {
        GLuint query = 0;
        glGenQueries(1, &query);
        // GL_PRIMITIVES_GENERATED counts triangles, so each drawn character adds 2.
        glBeginQuery(GL_PRIMITIVES_GENERATED, query);
        font->draw(x, y, text);
        glEndQuery(GL_PRIMITIVES_GENERATED);
        GLuint primitives = 0;
        glGetQueryObjectuiv(query, GL_QUERY_RESULT, &primitives);
        glDeleteQueries(1, &query);
        return primitives;
    }

    ProgramFolder folder;
    std::unique_ptr<Font> font;
};

} // namespace

TEST_F(FontTest, QuadAtTheRightEdgeRidesTheWaveAndThePenAdvances)
{
    EXPECT_EQ(font->characterCount(), 3);
    EXPECT_EQ(drawCounting(2.0f, -0.5f, "AA"), 4u);

    // Pen advance: xadvance / 300 - xoffset / 300 = 0.11.
    const std::vector<float> seen = positions(2);
    // The pen starts at x - 1 = 1 and 1 + y = 0.5, and glyph units are divided by 300: the first
    // A's left is 1 + 3/300 = 1.01, right 1.01 + 30/300 = 1.11, top 0.5 - 6/300 = 0.48 and bottom
    // 0.48 - 60/300 = 0.28, and then every vertex is shifted by sin(10 × left) / 15 = sin(10.1) /
    // 15 ≈ -0.04167.
    std::vector<float> expected = quad(1.01f, 1.11f, 0.48f - 0.04167138f, 0.28f - 0.04167138f);
    // The second A starts at pen 1.11 plus its 0.01 offset, so its shift is sin(11.2) / 15 ≈
    // -0.06528.
    const std::vector<float> second = quad(1.12f, 1.22f, 0.48f - 0.06527852f, 0.28f - 0.06527852f);
    expected.insert(expected.end(), second.begin(), second.end());
    expectFloats(seen, expected, 2e-6f);

    // Page coordinates are divided by 256 with v flipped: u runs from 10/256 to 40/256, and v from
    // 1 - 20/256 = 0.921875 down to 1 - 80/256 = 0.6875; both A's share these uvs.
    const std::vector<float> glyphUv = quadUv(0.0390625f, 0.15625f, 0.921875f, 0.6875f);
    std::vector<float> expectedUv = glyphUv;
    expectedUv.insert(expectedUv.end(), glyphUv.begin(), glyphUv.end());
    expectFloats(uvs(2), expectedUv, 0.0f);
}

TEST_F(FontTest, UnnamedGlyphsGiveZeroAreaQuadsAndLeaveThePen)
{
    font->draw(2.0f, -0.5f, "A?A");
    const std::vector<float> seen = positions(3);
    // The second character's 18 floats form a zero-width, zero-height quad at pen 1.11, shifted by
    // sin(11.1) / 15 ≈ -0.0663.
    const std::vector<float> blank(seen.begin() + 18, seen.begin() + 36);
    expectFloats(blank, quad(1.11f, 1.11f, 0.5f - 0.06630351f, 0.5f - 0.06630351f), 2e-6f);
    // Float 36 is the third character's first x: pen 1.11 plus A's 0.01 offset, the same as if the
    // blank were absent.
    EXPECT_NEAR(seen[36], 1.12f, 2e-6f) << "the blank must not move the pen";
    const std::vector<float> seenUv = uvs(3);
    // The blank's uvs are all u 0 and v 1, which is what a sizeless glyph at the page origin
    // gives.
    expectFloats(std::vector<float>(seenUv.begin() + 12, seenUv.begin() + 24), quadUv(0, 0, 1, 1), 0.0f);
}

TEST_F(FontTest, CodesAbove127SelectTheGlyphOfTheirUnsignedValue)
{
    // The byte 0xE9 is 233 only when read as unsigned; as a signed char it is negative and would
    // not match the glyph named 233.
    font->draw(0.0f, 0.0f, "\xE9");
    // The pen is at (-1, 1): the 15 x 30 glyph spans 0.05 across and 0.1 down, shifted by sin(-10)
    // / 15 ≈ 0.0363.
    expectFloats(positions(1), quad(-1.0f, -0.95f, 1.0f + 0.03626807f, 0.9f + 0.03626807f), 2e-6f);
    expectFloats(uvs(1), quadUv(100.0f / 256, 115.0f / 256, 1.0f, 1.0f - 30.0f / 256), 0.0f);
}

TEST_F(FontTest, SameTextAndPlaceGiveTheSameVerticesEveryCall)
{
    font->draw(0.3f, -0.2f, "AB?A\xE9");
    const std::vector<float> first = positions(5);
    const std::vector<float> firstUv = uvs(5);
    // Seven B's overwrite the first five characters' floats in between, so matching floats
    // afterwards show that nothing from earlier draws, such as the pen, carries over.
    font->draw(-0.7f, 0.4f, "BBBBBBB");
    font->draw(0.3f, -0.2f, "AB?A\xE9");
    EXPECT_EQ(positions(5), first);
    EXPECT_EQ(uvs(5), firstUv);
}

TEST_F(FontTest, EmptyTextDrawsNothingAndKeepsTheBuffers)
{
    font->draw(2.0f, -0.5f, "AA");
    const std::vector<float> before = positions(2);
    EXPECT_EQ(drawCounting(0.0f, 0.0f, ""), 0u);
    EXPECT_EQ(positions(2), before);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(FontTest, LongTextIsCutToTheCharactersTheBuffersHold)
{
    // 786432 bytes at 12 per vertex and 524288 bytes at 8 per vertex both give room for 65536
    // vertices.
    EXPECT_EQ(bufferSize(font->positionBuffer()), 786432);
    EXPECT_EQ(bufferSize(font->uvBuffer()), 524288);
    constexpr std::size_t used = FONT_MAX_CHARACTERS * 6;
    // 65536 / 6 gives 10922 whole characters, which use 65532 vertices and leave 4 spare; the
    // lengths test an exact fit, one character over, and far beyond.
    for (const std::size_t length : {std::size_t{10922}, std::size_t{10923}, std::size_t{40000}}) {
        SCOPED_TRACE(length);
        // The error queue is cleared first so that the GL error check after the draw sees only
        // this draw's errors.
        drainGlErrors();
        // The sentinel 7 is refilled each round so that writes left by the previous length cannot
        // pass for this one's.
        fillBuffer(font->positionBuffer(), 7.0f);
        fillBuffer(font->uvBuffer(), 7.0f);
        EXPECT_EQ(drawCounting(0.0f, 0.0f, std::string(length, 'A')), 2u * FONT_MAX_CHARACTERS);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        // The last vertex of the last whole character is written, the four after it are not.
        EXPECT_NE(bufferFloats(font->positionBuffer(), (used - 1) * 3, 1)[0], 7.0f);
        EXPECT_EQ(bufferFloats(font->positionBuffer(), used * 3, (FONT_CAPACITY - used) * 3),
            std::vector<float>((FONT_CAPACITY - used) * 3, 7.0f));
        EXPECT_NE(bufferFloats(font->uvBuffer(), (used - 1) * 2, 1)[0], 7.0f);
        EXPECT_EQ(bufferFloats(font->uvBuffer(), used * 2, (FONT_CAPACITY - used) * 2),
            std::vector<float>((FONT_CAPACITY - used) * 2, 7.0f));
    }
}

TEST_F(FontTest, MissingDescriptionDrawsEmptyQuadsAtThePen)
{
    // With no description file there are no glyphs, so every character becomes a blank.
    Font bare("absent.fnt");
    EXPECT_EQ(bare.characterCount(), 0);
    bare.draw(0.5f, -0.5f, "AB");
    const std::vector<float> seen = bufferFloats(bare.positionBuffer(), 0, 36);
    // Both blanks sit at the unmoved pen, at x 0.5 - 1 = -0.5 and y 1 + (-0.5) = 0.5, and all
    // twelve vertices get the same shift of sin(10 × -0.5) / 15.
    const float wave = std::sin(-0.5f * 10.0f) / 15.0f;
    for (std::size_t vertex = 0; vertex < 12; ++vertex) {
        EXPECT_FLOAT_EQ(seen[vertex * 3], -0.5f) << "vertex " << vertex;
        EXPECT_FLOAT_EQ(seen[vertex * 3 + 1], 0.5f + wave) << "vertex " << vertex;
    }
}

TEST_F(FontTest, DrawsBlendedFromThePageOnUnitZeroAndLeavesTheStateSet)
{
    ColourTarget target(16, 16);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);

    // Wrong answers in place: a green texture on unit 0, unit 2 active, blending and depth testing off.
    const GLuint green = solidTexture(0, 255, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, green);
    glActiveTexture(GL_TEXTURE2);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);

    // 'B' at (0, 0) covers the top-left of the screen down to about 0.18 above the centre.
    font->draw(0.0f, 0.0f, "B");
    // B's quad spans x from -1 to about -0.15 and y from about 1.04 down to 0.18, so pixel (2, 13)
    // lies inside it.
    const Rgba seen = readPixel(2, 13);
    // Page alpha 128/255 ≈ 0.5 blends red over the blue clear to give red ≈ 128 and blue ≈ 127;
    // this needs the draw to turn blending on itself and to sample the page rather than the green
    // texture on unit 0.
    EXPECT_NEAR(seen.r, 128, 2);
    EXPECT_EQ(seen.g, 0);
    EXPECT_NEAR(seen.b, 127, 2);
    EXPECT_EQ(readPixel(14, 2).b, 255) << "outside the quad the target is untouched";

    // The draw leaves blending off and depth testing on even though both were off before it, and
    // it ends with no program, vertex array or unit-0 texture bound and unit 0 active.
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    GLint value = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &value);
    EXPECT_EQ(value, 0);
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &value);
    EXPECT_EQ(value, 0);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &value);
    EXPECT_EQ(value, GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &value);
    EXPECT_EQ(value, 0);
    glDeleteTextures(1, &green);
}

TEST_F(FontTest, ProgramSamplesUnitZeroWhateverTexHeldBefore)
{
    font->draw(0.0f, 0.0f, "B");
    FontShader shader("font");
    const GLuint green = solidTexture(0, 255, 0);
    glActiveTexture(GL_TEXTURE3);
    glBindTexture(GL_TEXTURE_2D, green);
    // The tex uniform is pointed at unit 3, where green is bound; green 0 in the result shows that
    // the draw samples the page through unit 0 regardless.
    glProgramUniform1i(shader.program(), glGetUniformLocation(shader.program(), "tex"), 3);

    ColourTarget target(16, 16);
    glDisable(GL_BLEND);
    shader.draw(font->vertexArray(), "B");
    const Rgba seen = readPixel(2, 13);
    EXPECT_NEAR(seen.r, 128, 2);
    EXPECT_EQ(seen.g, 0);
    glDeleteTextures(1, &green);
}
