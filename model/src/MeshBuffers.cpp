// Uploads MeshData lists byte for byte and records the attribute layouts in two vertex arrays.
#include "model/src/MeshBuffers.h"

#include <cstdio>
#include <vector>

// The lists go up as raw bytes: a Vector4 is four floats, a Vector2 two.
static_assert(sizeof(Vector4) == 16, "positions, normals and debug lines are 16 bytes per element");
static_assert(sizeof(Vector2) == 8, "texture coordinates are 8 bytes per element");

namespace {

template <typename Element>
GLuint createBuffer(GLenum target, const std::vector<Element>& elements)
{
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(target, buffer);
    glBufferData(target, static_cast<GLsizeiptr>(elements.size() * sizeof(Element)), elements.data(), GL_STATIC_DRAW);
    glBindBuffer(target, 0);
    return buffer;
}

// The fourth float of positions and normals is in the buffer but read by no attribute.
void setAttribute(GLuint index, GLuint buffer, GLint components, GLsizei stride)
{
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glVertexAttribPointer(index, components, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(index);
}

} // namespace

void MeshBuffers::upload(const MeshData& mesh)
{
    if (mesh.indices().empty()) {
        std::printf("Creating a model with no vertices!");
    }
    elementBuffer_ = createBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices());
    positionBuffer_ = createBuffer(GL_ARRAY_BUFFER, mesh.positions());
    normalBuffer_ = createBuffer(GL_ARRAY_BUFFER, mesh.normals());
    uvBuffer_ = createBuffer(GL_ARRAY_BUFFER, mesh.uvs());
    debugLineBuffer_ = createBuffer(GL_ARRAY_BUFFER, mesh.debugLines());

    glGenVertexArrays(1, &vertexArray_);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, elementBuffer_);
    setAttribute(POSITION_ATTRIBUTE, positionBuffer_, 3, sizeof(Vector4));
    setAttribute(NORMAL_ATTRIBUTE, normalBuffer_, 3, sizeof(Vector4));
    setAttribute(UV_ATTRIBUTE, uvBuffer_, 2, sizeof(Vector2));
    glBindVertexArray(0);

    glGenVertexArrays(1, &shadowVertexArray_);
    glBindVertexArray(shadowVertexArray_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, elementBuffer_);
    setAttribute(POSITION_ATTRIBUTE, positionBuffer_, 3, sizeof(Vector4));
    glBindVertexArray(0);
}
