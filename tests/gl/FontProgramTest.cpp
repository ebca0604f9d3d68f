// The text program takes its coverage from the page texture "tex" and is drawn blended.
#include <vector>

#include <gtest/gtest.h>

#include "tests/gl/GlScope.h"
#include "tests/gl/ProgramFromFiles.h"

namespace {

TEST(FontProgramTest, DrawsTheGlyphCoverageOfThePageOverTheScene)
{
    // The pixels read below, (4, 4), (12, 4) and (4, 12), lie in the middle of the bottom-left,
    // bottom-right and top-left quarters of this 16 x 16 target.
    const int size = 16;
    GlScope gl;
    ProgramFromFiles program("font");
    ASSERT_TRUE(program.linked()) << program.log();
    // A 2 x 2 page: a covered texel at the bottom left, a half-covered one at the bottom right.
    const unsigned char page[16] = {255, 255, 255, 255, 255, 255, 255, 128, 255, 255, 255, 0, 0, 0, 0, 0};
    const GLuint texture = gl.texture2D(GL_RGBA8, 2, 2, GL_RGBA, GL_UNSIGNED_BYTE, page);
    const RenderTarget target = gl.target(size, size, {GL_RGBA8}, false);
    // The scene colour: red 0 and blue 0.5 are the values that the open and half-covered checks
    // measure against.
    glClearColor(0.0f, 0.0f, 0.5f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);

    glEnable(GL_BLEND);
    // For the half texel, alpha 128/255 ≈ 0.5, so red becomes 0.5 × 1 + 0.5 × 0 = 0.5 and blue
    // becomes 0.5 × 1 + 0.5 × 0.5 = 0.75, which is the 0.5 × covered + 0.25 checked below.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program.id());
    glUniform1i(program.uniform("tex"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    const GLuint quad = gl.vertexArray(quadVertices(true), {3, 2});
    glBindVertexArray(quad);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
    glDisable(GL_BLEND);

    const std::vector<float> pixels = readTexture(target.colours[0], GL_TEXTURE_2D, GL_RGBA, size, size, 4);
    auto pixel = [&](int x, int y) { return &pixels[static_cast<size_t>((y * size + x) * 4)]; };
    const float* covered = pixel(4, 4);
    const float* half = pixel(12, 4);
    const float* open = pixel(4, 12);
    EXPECT_GT(covered[0], 0.85f) << "a light text colour replaces the scene";
    EXPECT_GT(covered[1], 0.85f);
    EXPECT_GT(covered[2], 0.85f);
    EXPECT_NEAR(half[0], 0.5f * covered[0], 0.02f) << "partial coverage blends";
    EXPECT_NEAR(half[2], 0.5f * covered[2] + 0.25f, 0.02f);
    // Alpha 0 keeps the destination unchanged: 0 × 1 + 1 × 0 = 0, so this check can use exact
    // equality.
    EXPECT_EQ(open[0], 0.0f) << "no coverage leaves the scene";
    EXPECT_NEAR(open[2], 0.5f, 1.0f / 255.0f);
}

} // namespace
