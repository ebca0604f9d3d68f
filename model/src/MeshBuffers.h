// GPU side of a model's MeshData: element and vertex buffers and the two vertex arrays that read
// them. Created once by upload and never refilled or deleted.
#pragma once

#include "model/src/MeshData.h"
#include "platform/gl/GlLoader.h"

// Attribute locations of the vertex arrays; the GLSL sources declare the same numbers.
constexpr GLuint POSITION_ATTRIBUTE = 0;
constexpr GLuint NORMAL_ATTRIBUTE = 1;
constexpr GLuint UV_ATTRIBUTE = 2;

class MeshBuffers {
public:
    void upload(const MeshData& mesh);

    // Positions, normals and texture coordinates.
    GLuint vertexArray() const { return vertexArray_; }
    // Positions only, for the shadow programs.
    GLuint shadowVertexArray() const { return shadowVertexArray_; }
    // Belongs to neither vertex array.
    GLuint debugLineBuffer() const { return debugLineBuffer_; }

private:
    GLuint elementBuffer_ = 0;
    GLuint positionBuffer_ = 0;
    GLuint normalBuffer_ = 0;
    GLuint uvBuffer_ = 0;
    GLuint debugLineBuffer_ = 0;
    GLuint vertexArray_ = 0;
    GLuint shadowVertexArray_ = 0;
};
