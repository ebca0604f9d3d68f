/*
 * GlScope records each texture, frame buffer, buffer and vertex array it creates, and deletes them
 * all in its destructor after unbinding. texture2D, solid and cube make textures while restoring
 * the caller's binding on the active unit. target builds a frame buffer from texture2D colour
 * textures plus an optional depth texture, sets draw buffers and viewport, and leaves it bound.
 * vertexArray uploads interleaved floats. The free functions upload row-major matrices with
 * transpose, read textures back as floats, and build a full-screen quad.
 */
#include "tests/gl/GlScope.h"

#include <cstdint>

GlScope::~GlScope()
{
    // The bindings go back to 0 before deletion. Programs are not recorded here, so none are
    // deleted.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindVertexArray(0);
    glUseProgram(0);
    glDeleteTextures(static_cast<GLsizei>(textures_.size()), textures_.data());
    glDeleteFramebuffers(static_cast<GLsizei>(framebuffers_.size()), framebuffers_.data());
    glDeleteBuffers(static_cast<GLsizei>(buffers_.size()), buffers_.data());
    glDeleteVertexArrays(static_cast<GLsizei>(vertexArrays_.size()), vertexArrays_.data());
}

GLuint GlScope::texture2D(GLenum internalFormat, int width, int height, GLenum format, GLenum type,
    const void* pixels, GLenum filter)
{
    // Keeps whatever a test has bound to the active unit.
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    textures_.push_back(texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Unpack alignment 1 stops GL from expecting padded rows for odd widths or 3-component texels.
    // The setting stays in effect after this returns.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // With null pixels, only storage is allocated.
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internalFormat), width, height, 0, format, type,
        pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(filter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(filter));
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    return texture;
}

GLuint GlScope::solid(float r, float g, float b, float a)
{
    const float texel[4] = {r, g, b, a};
    // Float components are converted to RGBA8 and clamped to 0 to 1. 0.2 is stored as 51 and reads
    // back as 0.2.
    return texture2D(GL_RGBA8, 1, 1, GL_RGBA, GL_FLOAT, texel);
}

GLuint GlScope::cube(GLenum internalFormat, int size, GLenum format, GLenum type, const void* face)
{
    GLint previous = 0;
    // The same face data goes into all six faces, with nearest filtering and edge clamping on
    // every axis.
    glGetIntegerv(GL_TEXTURE_BINDING_CUBE_MAP, &previous);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    textures_.push_back(texture);
    glBindTexture(GL_TEXTURE_CUBE_MAP, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int i = 0; i < 6; ++i) {
        glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(i), 0,
            static_cast<GLint>(internalFormat), size, size, 0, format, type, face);
    }
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_CUBE_MAP, static_cast<GLuint>(previous));
    return texture;
}

RenderTarget GlScope::target(int width, int height, const std::vector<GLenum>& colourFormats,
    bool withDepth)
{
    RenderTarget result;
    result.width = width;
    result.height = height;
    glGenFramebuffers(1, &result.framebuffer);
    framebuffers_.push_back(result.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, result.framebuffer);
    std::vector<GLenum> drawBuffers;
    for (size_t i = 0; i < colourFormats.size(); ++i) {
        // No data is uploaded, so GL_RGBA and GL_FLOAT only have to be valid for each internal
        // format.
        const GLuint colour = texture2D(colourFormats[i], width, height, GL_RGBA, GL_FLOAT, nullptr);
        const GLenum attachment = GL_COLOR_ATTACHMENT0 + static_cast<GLenum>(i);
        glFramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, colour, 0);
        result.colours.push_back(colour);
        drawBuffers.push_back(attachment);
    }
    if (withDepth) {
        result.depth = texture2D(GL_DEPTH_COMPONENT32F, width, height, GL_DEPTH_COMPONENT, GL_FLOAT,
            nullptr);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, result.depth, 0);
    }
    // A frame buffer with no colour attachments draws to and reads from no buffer.
    if (drawBuffers.empty()) {
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
    } else {
        // Every attachment is drawn to in order, so fragment output i goes to colour attachment i.
        glDrawBuffers(static_cast<GLsizei>(drawBuffers.size()), drawBuffers.data());
    }
    glViewport(0, 0, width, height);
    return result;
}

GLuint GlScope::vertexArray(const std::vector<float>& data, const std::vector<int>& components)
{
    GLuint vertexArray = 0;
    GLuint buffer = 0;
    glGenVertexArrays(1, &vertexArray);
    glGenBuffers(1, &buffer);
    vertexArrays_.push_back(vertexArray);
    buffers_.push_back(buffer);
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
        GL_STATIC_DRAW);
    // The stride is the sum of the counts. For {3, 3, 2} it is 8 floats (32 bytes), and the
    // attributes start at byte offsets 0, 12 and 24.
    int stride = 0;
    for (int count : components) {
        stride += count;
    }
    std::uintptr_t offset = 0;
    for (size_t i = 0; i < components.size(); ++i) {
        const GLuint index = static_cast<GLuint>(i);
        glVertexAttribPointer(index, components[i], GL_FLOAT, GL_FALSE,
            stride * static_cast<GLsizei>(sizeof(float)), reinterpret_cast<const void*>(offset));
        glEnableVertexAttribArray(index);
        offset += static_cast<std::uintptr_t>(components[i]) * sizeof(float);
    }
    // The attribute pointers keep the buffer that was bound when they were set, so unbinding
    // GL_ARRAY_BUFFER afterwards does not detach it.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return vertexArray;
}

void setMatrix(GLint location, const Matrix& m)
{
    // Matrix data is row-major, so GL transposes it on upload.
    glUniformMatrix4fv(location, 1, GL_TRUE, m.data());
}

std::vector<float> readTexture(GLuint texture, GLenum target, GLenum format, int width, int height,
    int components)
{
    // Sized for all components of level 0. format must supply the same number of components as the
    // components argument.
    std::vector<float> texels(static_cast<size_t>(width) * static_cast<size_t>(height)
        * static_cast<size_t>(components));
    // A cube face target is read through the cube map binding. glGetTexImage itself still gets the
    // face.
    const GLenum binding = target == GL_TEXTURE_2D ? GL_TEXTURE_2D : GL_TEXTURE_CUBE_MAP;
    glBindTexture(binding, texture);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(target, 0, format, GL_FLOAT, texels.data());
    glBindTexture(binding, 0);
    return texels;
}

std::vector<float> quadVertices(bool withUv)
{
    // Two triangles covering the clip square. Each uv is (x + 1) / 2, so -1 maps to 0 and 1 maps
    // to 1, giving 3 floats per vertex, or 5 with uv.
    const float corners[6][2] = {{-1, -1}, {-1, 1}, {1, 1}, {-1, -1}, {1, 1}, {1, -1}};
    std::vector<float> data;
    for (const auto& corner : corners) {
        data.insert(data.end(), {corner[0], corner[1], 0.0f});
        if (withUv) {
            data.insert(data.end(), {(corner[0] + 1.0f) * 0.5f, (corner[1] + 1.0f) * 0.5f});
        }
    }
    return data;
}
