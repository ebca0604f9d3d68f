/*
 * Real-GL test helpers. buildTestProgram compiles and links inline sources, failing the test
 * non-fatally when either step fails. ColourTarget makes an RGBA8 texture frame buffer and leaves
 * it bound, cleared and sized as the viewport. PixelProgram owns one of these at 1 x 1
 * (constructed first, so it is bound before the program exists) and draws one full-screen triangle
 * from gl_VertexID alone. texelsOf and levelParameter read level 0 of a texture, and drainGlErrors
 * empties GL's error flags.
 */
#include "tests/gl/GlFixtures.h"

#include <string>

#include <gtest/gtest.h>

namespace {

// Returns the shader even when it fails to compile. The failure is reported through ADD_FAILURE,
// the test goes on, and the link then fails as well. Logs longer than 4096 bytes are cut short.
GLuint compile(GLenum type, const char* source)
{
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        char log[4096] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        ADD_FAILURE() << "test shader does not compile: " << log;
    }
    return shader;
}

} // namespace

GLuint buildTestProgram(const char* vertexSource, const char* fragmentSource)
{
    const GLuint program = glCreateProgram();
    glAttachShader(program, compile(GL_VERTEX_SHADER, vertexSource));
    glAttachShader(program, compile(GL_FRAGMENT_SHADER, fragmentSource));
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        char log[4096] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        ADD_FAILURE() << "test program does not link: " << log;
        return 0;
    }
    return program;
}

ColourTarget::ColourTarget(int width, int height)
{
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Null data only allocates the storage. Its contents are undefined until the clear at the end
    // of the constructor.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &frameBuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    // A non-fatal check: an incomplete target still gets built and is still deleted by the
    // destructor.
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
}

ColourTarget::~ColourTarget()
{
    // The frame buffer is unbound before it is deleted, so binding 0 is what remains afterwards.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &frameBuffer_);
    glDeleteTextures(1, &texture_);
}

PixelProgram::PixelProgram(const char* fragmentSource) : target_(1, 1)
{
    // ColourTarget's constructor left its texture bound on the active unit.
    glBindTexture(GL_TEXTURE_2D, 0);
    // The corner is (id & 1, id >> 1) * 4 - 1, so vertices 0, 1 and 2 land at (-1,-1), (3,-1) and
    // (-1,3). That triangle covers the whole clip square.
    program_ = buildTestProgram("#version 430 core\n"
                                "void main() {\n"
                                "    vec2 corner = vec2(gl_VertexID & 1, gl_VertexID >> 1) * 4.0 - 1.0;\n"
                                "    gl_Position = vec4(corner, 0.0, 1.0);\n"
                                "}\n",
        fragmentSource);
    // An empty vertex array, because a core profile draw needs one bound even when the vertex
    // stage reads no attributes.
    glGenVertexArrays(1, &vertexArray_);
}

PixelProgram::~PixelProgram()
{
    glDeleteVertexArrays(1, &vertexArray_);
    glDeleteProgram(program_);
}

Rgba PixelProgram::draw() const
{
    // The viewport is reset because other code may have changed it since the target was made.
    glViewport(0, 0, 1, 1);
    glUseProgram(program_);
    glBindVertexArray(vertexArray_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    const Rgba pixel = readPixel(0, 0);
    glBindVertexArray(0);
    glUseProgram(0);
    return pixel;
}

std::vector<Rgba> texelsOf(GLenum bindTarget, GLenum imageTarget, GLuint texture)
{
    const GLint width = levelParameter(bindTarget, imageTarget, texture, GL_TEXTURE_WIDTH);
    const GLint height = levelParameter(bindTarget, imageTarget, texture, GL_TEXTURE_HEIGHT);
    // Width and height are multiplied as size_t. A level with zero width or height gives an empty
    // vector.
    std::vector<Rgba> texels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    // Rows are read back with no padding between them.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(imageTarget, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    return texels;
}

// Leaves the texture bound on bindTarget. Any check of the current binding must therefore run
// before this is called.
GLint levelParameter(GLenum bindTarget, GLenum imageTarget, GLuint texture, GLenum name)
{
    GLint value = 0;
    glBindTexture(bindTarget, texture);
    glGetTexLevelParameteriv(imageTarget, 0, name, &value);
    return value;
}

void drainGlErrors()
{
    // Loops until GL_NO_ERROR, since each call clears only one error flag. A later glGetError then
    // sees only new errors.
    while (glGetError() != GL_NO_ERROR) {
    }
}
