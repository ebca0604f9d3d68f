/*
 * Reads GL state back for tests. depthTexels copies a whole depth level into floats, and depthAt
 * picks one texel from it. The uniform readers look a name up in a linked program and fetch its
 * value; matrices are turned from GL's column-major order back into a row-major Matrix. GlBindings
 * snapshots the frame buffer, program, vertex array and viewport so two snapshots can be compared.
 * clearDepthTo fills a depth attachment and restores the frame buffer binding.
 */
#include "tests/gl/GlReadback.h"

#include <algorithm>

namespace {

GLint location(GLuint program, const std::string& name)
{
    return glGetUniformLocation(program, name.c_str());
}

} // namespace

std::vector<float> depthTexels(GLenum bindTarget, GLenum imageTarget, GLuint texture)
{
    GLint width = 0;
    GLint height = 0;
    glBindTexture(bindTarget, texture);
    glGetTexLevelParameteriv(imageTarget, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(imageTarget, 0, GL_TEXTURE_HEIGHT, &height);
    // One float per texel, since the read below asks for a single depth component as GL_FLOAT.
    std::vector<float> texels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(imageTarget, 0, GL_DEPTH_COMPONENT, GL_FLOAT, texels.data());
    // Binds 0 afterwards, not the earlier binding.
    glBindTexture(bindTarget, 0);
    return texels;
}

float depthAt(GLuint texture, int x, int y)
{
    GLint width = 0;
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    // Rows run upward from the bottom, so (x, y) is index y * width + x. For width 4, (1, 2) is
    // texel 9. The whole level is read on each call.
    return depthTexels(GL_TEXTURE_2D, GL_TEXTURE_2D, texture)[static_cast<std::size_t>(y * width + x)];
}

Matrix uniformMatrix(GLuint program, const std::string& name, int element)
{
    // Element 0 uses the bare name, which GL also resolves to the first element of an array
    // uniform. Element 2 asks for "name[2]".
    const std::string elementName = element == 0 ? name : name + "[" + std::to_string(element) + "]";
    float columnMajor[16] = {};
    glGetUniformfv(program, location(program, elementName), columnMajor);
    Matrix m;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            // GL returns column c at offsets c * 4 to c * 4 + 3. Reading it back into row r,
            // column c undoes setMatrix's upload with transpose on.
            m.at(r, c) = columnMajor[c * 4 + r];
        }
    }
    return m;
}

float uniformFloat(GLuint program, const std::string& name)
{
    float value = 0.0f;
    glGetUniformfv(program, location(program, name), &value);
    return value;
}

int uniformInt(GLuint program, const std::string& name)
{
    GLint value = 0;
    glGetUniformiv(program, location(program, name), &value);
    return value;
}

std::vector<float> uniformVec3(GLuint program, const std::string& name)
{
    // Sized to three floats before the query, because GL writes all three components.
    std::vector<float> value(3, 0.0f);
    glGetUniformfv(program, location(program, name), value.data());
    return value;
}

GlBindings GlBindings::current()
{
    GlBindings b{};
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &b.framebuffer);
    glGetIntegerv(GL_CURRENT_PROGRAM, &b.program);
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &b.vertexArray);
    glGetIntegerv(GL_VIEWPORT, b.viewport);
    return b;
}

bool GlBindings::operator==(const GlBindings& other) const
{
    // All four viewport values must match, not only its size.
    return framebuffer == other.framebuffer && program == other.program && vertexArray == other.vertexArray
        && std::equal(viewport, viewport + 4, other.viewport);
}

void clearDepthTo(GLuint framebuffer, int width, int height, float depth)
{
    // The caller's frame buffer binding is restored at the end. The viewport stays at this frame
    // buffer's size.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
    // glClear leaves depth unwritten while the depth mask is off, so the mask is forced on.
    glDepthMask(GL_TRUE);
    glClearDepth(depth);
    glClear(GL_DEPTH_BUFFER_BIT);
    // The clear depth goes back to 1.0, GL's initial value.
    glClearDepth(1.0);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
}
