// MeshBuffers on the real context: buffer contents and sizes, both attribute layouts read back
// from the vertex arrays, a draw that shows which vertex reads what, and the empty-index message.
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/src/MeshBuffers.h"
#include "tests/gl/GlFixtures.h"
#include "tests/support/OutputCapture.h"

namespace {

// Vertex i sits at the centre of pixel i of a 4 x 1 target; normal and uv encode i as well.
MeshData fourVertices(std::vector<int> indices, int debugPoints)
{
    // For pixel i of a two-unit-wide clip range split into four pixels, the centre is (i + 0.5) /
    // 2 - 1, giving -0.75, -0.25, 0.25 and 0.75.
    MeshData mesh;
    for (int i = 0; i < 4; ++i) {
        const float x = (static_cast<float>(i) + 0.5f) / 2.0f - 1.0f;
        mesh.addPosition(Vector4(x, 0.0f, 0.0f, 1.0f));
        // normal.x = 0.1(i + 1) and u = 0.2(i + 1) differ per vertex, so the colour the draw test
        // reads shows which vertex data landed in each pixel.
        mesh.addNormal(Vector4(0.1f * static_cast<float>(i + 1), 0.2f, 0.3f, 0.9f));
        mesh.addUV(Vector2(0.2f * static_cast<float>(i + 1), 0.5f));
    }
    for (int i = 0; i < debugPoints; ++i) {
        mesh.addDebugLinePoint(Vector4(0, static_cast<float>(i), 0, 1));
    }
    mesh.setIndices(std::move(indices));
    return mesh;
}

struct Uploaded {
    MeshBuffers buffers;
    std::string output;
};

Uploaded upload(const MeshData& mesh)
{
    Uploaded result;
    // Only the output printed during upload is captured, so tests can require silence or a single
    // message.
    OutputCapture capture;
    result.buffers.upload(mesh);
    result.output = capture.finish();
    return result;
}

GLint attribute(GLuint index, GLenum name)
{
    GLint value = 0;
    glGetVertexAttribiv(index, name, &value);
    return value;
}

GLint bufferSize(GLuint buffer)
{
    GLint size = -1;
    // GL_COPY_READ_BUFFER is used so that the queries leave the array and element bindings that
    // the draws rely on untouched.
    glBindBuffer(GL_COPY_READ_BUFFER, buffer);
    glGetBufferParameteriv(GL_COPY_READ_BUFFER, GL_BUFFER_SIZE, &size);
    glBindBuffer(GL_COPY_READ_BUFFER, 0);
    return size;
}

template <typename Element>
bool bufferHolds(GLuint buffer, const std::vector<Element>& elements)
{
    // Only the bytes the expected vector covers are read and compared, starting at offset 0. Any
    // extra bytes are not checked here, which is why the tests also check bufferSize.
    const std::size_t bytes = elements.size() * sizeof(Element);
    std::vector<unsigned char> contents(bytes);
    glBindBuffer(GL_COPY_READ_BUFFER, buffer);
    glGetBufferSubData(GL_COPY_READ_BUFFER, 0, static_cast<GLsizeiptr>(bytes), contents.data());
    glBindBuffer(GL_COPY_READ_BUFFER, 0);
    return std::memcmp(contents.data(), elements.data(), bytes) == 0;
}

struct Layout {
    GLuint buffer;
    GLint size;
    GLint stride;
};

// Reads attribute 0..2 of a vertex array; a disabled attribute gives {0, 0, 0}.
std::vector<Layout> layoutOf(GLuint vertexArray, GLuint& elementBuffer)
{
    glBindVertexArray(vertexArray);
    GLint element = 0;
    glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &element);
    elementBuffer = static_cast<GLuint>(element);
    std::vector<Layout> layout;
    // Reads attributes 0 to 3, so the result has four entries; attribute 3 is expected to be
    // disabled in both arrays.
    for (GLuint i = 0; i < 4; ++i) {
        if (attribute(i, GL_VERTEX_ATTRIB_ARRAY_ENABLED) == GL_FALSE) {
            layout.push_back({0, 0, 0});
            continue;
        }
        EXPECT_EQ(attribute(i, GL_VERTEX_ATTRIB_ARRAY_TYPE), GL_FLOAT);
        EXPECT_EQ(attribute(i, GL_VERTEX_ATTRIB_ARRAY_NORMALIZED), GL_FALSE);
        // Preset to a non-null value, so the nullptr check proves the query wrote zero, meaning
        // the attribute starts at offset 0 of its buffer.
        GLvoid* offset = reinterpret_cast<GLvoid*>(1);
        glGetVertexAttribPointerv(i, GL_VERTEX_ATTRIB_ARRAY_POINTER, &offset);
        EXPECT_EQ(offset, nullptr);
        // The buffer bound to each attribute shows which GL buffer feeds it, which the tests use
        // to identify the position, normal and uv buffers.
        layout.push_back({static_cast<GLuint>(attribute(i, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING)),
                          attribute(i, GL_VERTEX_ATTRIB_ARRAY_SIZE), attribute(i, GL_VERTEX_ATTRIB_ARRAY_STRIDE)});
    }
    glBindVertexArray(0);
    return layout;
}

TEST(MeshBuffersTest, BothVertexArraysShareTheElementAndPositionBuffers)
{
    // Six indices and two debug points, so every buffer has a distinct, non-zero expected size.
    const MeshData mesh = fourVertices({0, 1, 2, 0, 2, 3}, 2);
    const Uploaded uploaded = upload(mesh);
    EXPECT_EQ(uploaded.output, "");

    GLuint element = 0;
    const std::vector<Layout> full = layoutOf(uploaded.buffers.vertexArray(), element);
    GLuint shadowElement = 0;
    const std::vector<Layout> shadow = layoutOf(uploaded.buffers.shadowVertexArray(), shadowElement);

    ASSERT_NE(element, 0u);
    EXPECT_EQ(shadowElement, element);
    EXPECT_NE(uploaded.buffers.vertexArray(), uploaded.buffers.shadowVertexArray());
    const GLuint position = full[0].buffer;
    const GLuint normal = full[1].buffer;
    const GLuint uv = full[2].buffer;
    const GLuint debugLines = uploaded.buffers.debugLineBuffer();
    // Five distinct non-zero names mean each kind of data has its own buffer, and the shadow array
    // reuses the element and position buffers.
    const std::set<GLuint> distinct = {element, position, normal, uv, debugLines};
    EXPECT_EQ(distinct.size(), 5u);
    EXPECT_EQ(distinct.count(0), 0u);

    // Positions and normals are Vector4 values (16 bytes) read as three floats, and uvs are
    // Vector2 values (8 bytes). The shadow array enables only the position attribute.
    const struct {
        const std::vector<Layout>& layout;
        int attributeIndex;
        GLuint buffer;
        GLint size;
        GLint stride;
    } expected[] = {
        {full, 0, position, 3, 16}, {full, 1, normal, 3, 16}, {full, 2, uv, 2, 8}, {full, 3, 0, 0, 0},
        {shadow, 0, position, 3, 16}, {shadow, 1, 0, 0, 0},   {shadow, 2, 0, 0, 0}, {shadow, 3, 0, 0, 0},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE((&e.layout == &full ? "full attribute " : "shadow attribute ") + std::to_string(e.attributeIndex));
        const Layout& actual = e.layout[static_cast<std::size_t>(e.attributeIndex)];
        EXPECT_EQ(actual.buffer, e.buffer);
        EXPECT_EQ(actual.size, e.size);
        EXPECT_EQ(actual.stride, e.stride);
    }

    // For example, 6 indices times 4 bytes is 24, and 4 positions times 16 bytes is 64.
    EXPECT_EQ(bufferSize(element), 6 * 4);
    EXPECT_EQ(bufferSize(position), 4 * 16);
    EXPECT_EQ(bufferSize(normal), 4 * 16);
    EXPECT_EQ(bufferSize(uv), 4 * 8);
    EXPECT_EQ(bufferSize(debugLines), 2 * 16);
    EXPECT_TRUE(bufferHolds(element, mesh.indices()));
    EXPECT_TRUE(bufferHolds(position, mesh.positions()));
    EXPECT_TRUE(bufferHolds(normal, mesh.normals()));
    EXPECT_TRUE(bufferHolds(uv, mesh.uvs()));
    EXPECT_TRUE(bufferHolds(debugLines, mesh.debugLines()));
}

TEST(MeshBuffersTest, VertexIReadsPositionNormalAndUvIWhateverTheIndexCount)
{
    const GLuint program = buildTestProgram(
        "#version 430 core\n"
        "layout(location = 0) in vec3 position;\n"
        "layout(location = 1) in vec3 normal;\n"
        "layout(location = 2) in vec2 uv;\n"
        "out vec4 encoded;\n"
        "void main() { encoded = vec4(normal.xy, uv); gl_Position = vec4(position, 1.0); }\n",
        "#version 430 core\n"
        "in vec4 encoded;\n"
        "out vec4 colour;\n"
        "void main() { colour = encoded; }\n");
    // More indices than vertices, as the terrain has, and then fewer.
    const std::vector<std::vector<int>> indexLists = {{3, 2, 1, 0, 0, 1, 2, 3}, {2, 1}};
    for (const std::vector<int>& indices : indexLists) {
        SCOPED_TRACE(indices.size());
        const Uploaded uploaded = upload(fourVertices(indices, 0));
        EXPECT_EQ(uploaded.output, "");
        const ColourTarget target(4, 1);
        glUseProgram(program);
        glBindVertexArray(uploaded.buffers.vertexArray());
        // Each index draws one point at its vertex's pixel, so a pixel is written only if some
        // index names that vertex.
        glDrawElements(GL_POINTS, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, nullptr);
        glBindVertexArray(0);
        glUseProgram(0);
        for (int i = 0; i < 4; ++i) {
            const Rgba pixel = readPixel(i, 0);
            // The first list names all four vertices; {2, 1} names only vertices 1 and 2, so
            // pixels 0 and 3 keep the target's cleared value.
            const bool drawn = indices.size() > 2 || i == 1 || i == 2;
            SCOPED_TRACE(i);
            // The colour is (normal.x, normal.y, u, v) = (0.1(i+1), 0.2, 0.2(i+1), 0.5) scaled to
            // 0..255; for i = 3 that is r 102, g 51, b 204 and a 127.5.
            EXPECT_NEAR(pixel.r, drawn ? 25.5 * (i + 1) : 0, 1.0);
            EXPECT_NEAR(pixel.g, drawn ? 51 : 0, 1.0);
            EXPECT_NEAR(pixel.b, drawn ? 51 * (i + 1) : 0, 1.0);
            EXPECT_NEAR(pixel.a, drawn ? 127.5 : 0, 1.0);
        }
    }
    glDeleteProgram(program);
}

TEST(MeshBuffersTest, AnEmptyDebugLineListGivesABufferOfSizeZero)
{
    const Uploaded uploaded = upload(fourVertices({0, 1, 2}, 0));
    EXPECT_EQ(uploaded.output, "");
    ASSERT_NE(uploaded.buffers.debugLineBuffer(), 0u);
    // An empty list still gets a buffer name, only with zero bytes.
    EXPECT_EQ(bufferSize(uploaded.buffers.debugLineBuffer()), 0);
}

TEST(MeshBuffersTest, AnEmptyIndexListIsReportedAndGivesAnEmptyElementBuffer)
{
    const Uploaded uploaded = upload(fourVertices({}, 2));
    // The report has no trailing newline, and the upload still creates every buffer: the element
    // buffer is empty while positions and debug lines keep their full sizes.
    EXPECT_EQ(uploaded.output, "Creating a model with no vertices!");
    GLuint element = 0;
    const std::vector<Layout> full = layoutOf(uploaded.buffers.vertexArray(), element);
    ASSERT_NE(element, 0u);
    EXPECT_EQ(bufferSize(element), 0);
    EXPECT_EQ(bufferSize(full[0].buffer), 4 * 16);
    EXPECT_EQ(bufferSize(uploaded.buffers.debugLineBuffer()), 2 * 16);
}

} // namespace
