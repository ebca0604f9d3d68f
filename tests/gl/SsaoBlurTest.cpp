// The occlusion blur's dispatch on the real context: the grid it launches, what a sampler sees
// of its stores afterwards, and the units it leaves bound.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "renderer/passes/SsaoPass.h"
#include "tests/gl/GlFixtures.h"
#include "tests/gl/PassPrograms.h"
#include "tests/gl/ProgramFolder.h"

namespace {

// Counts invocations and the highest tile in a buffer the test binds, and stores the inverse of
// the raw occlusion, so that the output shows which texels the grid reached.
const char* const GRID_PROBE = "#version 430 core\n"
                               "layout(local_size_x = 16, local_size_y = 16) in;\n"
                               "uniform sampler2D ssaoTexture;\n"
                               "layout(r8) writeonly uniform image2D blurredSSAOTexture;\n"
                               "layout(std430, binding = 0) buffer Grid { uint invocations; uint maxX; uint maxY; };\n"
                               "void main() {\n"
                               "    atomicAdd(invocations, 1u);\n"
                               "    atomicMax(maxX, gl_WorkGroupID.x);\n"
                               "    atomicMax(maxY, gl_WorkGroupID.y);\n"
                               "    ivec2 p = ivec2(gl_GlobalInvocationID.xy);\n"
                               "    imageStore(blurredSSAOTexture, p, vec4(1.0 - texelFetch(ssaoTexture, p, 0).r));\n"
                               "}\n";

// Vertices 0 to 3 give corners (-1, -1), (1, -1), (-1, 1) and (1, 1); drawn as a four-vertex
// strip, they cover the whole viewport.
const char* const QUAD_VERTEX = "#version 430 core\n"
                                "void main() {\n"
                                "    vec2 corner = vec2(gl_VertexID & 1, gl_VertexID >> 1) * 2.0 - 1.0;\n"
                                "    gl_Position = vec4(corner, 0.0, 1.0);\n"
                                "}\n";
// texelFetch at the fragment's pixel reads exactly one texel per pixel with no filtering, so the
// output's stored bytes come back unchanged.
const char* const SAMPLE_FRAGMENT = "#version 430 core\n"
                                    "uniform sampler2D blurred;\n"
                                    "out vec4 colour;\n"
                                    "void main() { colour = vec4(texelFetch(blurred, ivec2(gl_FragCoord.xy), 0).r); }\n";

// The occlusion textures use this size; the fill, the readback and the expected grid counts all
// assume it.
constexpr int WIDTH = 1920;
constexpr int HEIGHT = 1080;

// Example: (1, 1) gives 20 and (100, 0) gives 700 % 256 = 188; the probe should then store 235 and
// 67.
unsigned char rawValue(int x, int y)
{
    return static_cast<unsigned char>((x * 7 + y * 13) % 256);
}

void fillRaw(GLuint texture)
{
    // Row-major bytes, one per texel, row y starting at y * WIDTH.
    std::vector<unsigned char> texels(static_cast<std::size_t>(WIDTH) * HEIGHT);
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            texels[static_cast<std::size_t>(y) * WIDTH + x] = rawValue(x, y);
        }
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    // Alignment 1 uploads single-byte rows packed; it is then set back to GL's default of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, WIDTH, HEIGHT, GL_RED, GL_UNSIGNED_BYTE, texels.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glBindTexture(GL_TEXTURE_2D, 0);
}

// The whole output as a sampler reads it in a draw.
std::vector<unsigned char> sampledOutput(GLuint texture)
{
    // A program built from the two sources above reads the texture back through a sampler.
    const GLuint program = buildTestProgram(QUAD_VERTEX, SAMPLE_FRAGMENT);
    GLuint vertexArray = 0;
    // Core GL draws need a bound vertex array even when no attributes are read, as here.
    glGenVertexArrays(1, &vertexArray);
    ColourTarget target(WIDTH, HEIGHT);
    // Depth testing is turned off so every pixel of the quad is written.
    glDisable(GL_DEPTH_TEST);
    glUseProgram(program);
    // Unit 4 keeps this read apart from units the pass itself uses.
    glUniform1i(glGetUniformLocation(program, "blurred"), 4);
    glActiveTexture(GL_TEXTURE4);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindVertexArray(vertexArray);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    std::vector<unsigned char> pixels(static_cast<std::size_t>(WIDTH) * HEIGHT * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // RGBA at alignment 1 gives four bytes per pixel; the callers look only at red.
    glReadPixels(0, 0, WIDTH, HEIGHT, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(0);
    glUseProgram(0);
    glDeleteVertexArrays(1, &vertexArray);
    glDeleteProgram(program);
    return pixels;
}

GLint indexed(GLenum name, GLuint index)
{
    // Starts at -1 so a query that writes nothing shows as -1, not a valid 0.
    GLint value = -1;
    glGetIntegeri_v(name, index, &value);
    return value;
}

GLint integer(GLenum name)
{
    GLint value = -1;
    glGetIntegerv(name, &value);
    return value;
}

GLint uniformValue(GLuint program, const char* name)
{
    GLint value = -1;
    // Reads the integer a sampler or image uniform holds, that is the unit it uses.
    glGetUniformiv(program, glGetUniformLocation(program, name), &value);
    return value;
}

} // namespace

TEST(SsaoBlurTest, OneDispatchCoversTheTargetInSixteenPixelTilesAndItsStoresAreSampled)
{
    ProgramFolder folder;
    writeSsaoPrograms(folder);
    writeBlurProgram(folder, GRID_PROBE);
    SsaoPass pass;
    // Known raw values make every output texel checkable: the probe stores 255 minus the raw byte.
    fillRaw(pass.texture());

    GLuint grid = 0;
    glGenBuffers(1, &grid);
    // The three counters start at zero so the maxima and the count reflect only this dispatch.
    const std::uint32_t zero[3] = {0, 0, 0};
    glBindBuffer(GL_SHADER_STORAGE_BUFFER, grid);
    glBufferData(GL_SHADER_STORAGE_BUFFER, sizeof zero, zero, GL_DYNAMIC_READ);
    glBindBufferBase(GL_SHADER_STORAGE_BUFFER, 0, grid);
    // Clears earlier errors, so the glGetError after run reports only the dispatch.
    drainGlErrors();

    pass.blur().run(pass);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    std::uint32_t counts[3] = {};
    // The buffer was written by shader atomics, so this barrier is placed before
    // glGetBufferSubData reads it.
    glMemoryBarrier(GL_BUFFER_UPDATE_BARRIER_BIT);
    glGetBufferSubData(GL_SHADER_STORAGE_BUFFER, 0, sizeof counts, counts);
    glBindBufferBase(GL_SHADER_STORAGE_BUFFER, 0, 0);
    glDeleteBuffers(1, &grid);
    // 1920 / 16 = 120 groups across and 1080 / 16 = 67.5, rounded up to 68 down; with 256
    // invocations each that is 2,088,960, and the highest group IDs are 119 and 67.
    EXPECT_EQ(counts[0], 120u * 68u * 16u * 16u);
    EXPECT_EQ(counts[1], 119u);
    EXPECT_EQ(counts[2], 67u);

    const std::vector<unsigned char> pixels = sampledOutput(pass.blur().texture());
    // All mismatches are counted, but only the first five are reported, to keep the log short.
    int wrong = 0;
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            const int expected = 255 - rawValue(x, y);
            const int seen = pixels[(static_cast<std::size_t>(y) * WIDTH + x) * 4];
            if (seen != expected && ++wrong <= 5) {
                ADD_FAILURE() << "texel (" << x << ", " << y << ") is " << seen << ", not " << expected;
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST(SsaoBlurTest, LeavesTheRawOcclusionOnUnitZeroAndTheOutputOnImageUnitOneAsWriteOnlyR8)
{
    ProgramFolder folder;
    writeSsaoPrograms(folder);
    writeBlurProgram(folder, GRID_PROBE);
    SsaoPass pass;
    GLuint grid = 0;
    glGenBuffers(1, &grid);
    glBindBuffer(GL_SHADER_STORAGE_BUFFER, grid);
    // Twelve bytes hold the probe's three uints; their contents are not checked here.
    glBufferData(GL_SHADER_STORAGE_BUFFER, 12, nullptr, GL_DYNAMIC_READ);
    glBindBufferBase(GL_SHADER_STORAGE_BUFFER, 0, grid);
    // Making unit 3 active first shows that run itself leaves unit 0 active.
    glActiveTexture(GL_TEXTURE3);

    pass.blur().run(pass);

    EXPECT_EQ(integer(GL_CURRENT_PROGRAM), 0);
    EXPECT_EQ(integer(GL_ACTIVE_TEXTURE), GL_TEXTURE0);
    // The raw occlusion stays bound on unit 0 after the run.
    EXPECT_EQ(static_cast<GLuint>(integer(GL_TEXTURE_BINDING_2D)), pass.texture());
    // Image unit 1 must still hold level 0 of the output, unlayered, write-only and R8.
    EXPECT_EQ(static_cast<GLuint>(indexed(GL_IMAGE_BINDING_NAME, 1)), pass.blur().texture());
    EXPECT_EQ(indexed(GL_IMAGE_BINDING_FORMAT, 1), GL_R8);
    EXPECT_EQ(indexed(GL_IMAGE_BINDING_ACCESS, 1), GL_WRITE_ONLY);
    EXPECT_EQ(indexed(GL_IMAGE_BINDING_LEVEL, 1), 0);
    EXPECT_EQ(indexed(GL_IMAGE_BINDING_LAYERED, 1), GL_FALSE);

    glBindBufferBase(GL_SHADER_STORAGE_BUFFER, 0, 0);
    glDeleteBuffers(1, &grid);
    glBindTexture(GL_TEXTURE_2D, 0);
}

TEST(SsaoBlurTest, TheProgramReadsUnitZeroAndWritesImageUnitOne)
{
    ProgramFolder folder;
    writeSsaoPrograms(folder);
    writeBlurProgram(folder, GRID_PROBE);
    SsaoPass pass;
    ComputeShader shader;
    // Dispatching through ComputeShader directly must set the sampler to unit 0 and the image to
    // unit 1.
    shader.dispatch(pass.blur(), pass);
    EXPECT_EQ(uniformValue(shader.program(), "ssaoTexture"), 0);
    EXPECT_EQ(uniformValue(shader.program(), "blurredSSAOTexture"), 1);
    // Dispatch leaves the raw texture bound on unit 0; the test unbinds it.
    glBindTexture(GL_TEXTURE_2D, 0);
}
