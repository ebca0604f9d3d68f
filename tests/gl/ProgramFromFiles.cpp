#include "tests/gl/ProgramFromFiles.h"

#include <fstream>
#include <iterator>
#include <vector>

namespace {

std::string readWhole(std::ifstream& file)
{
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::string shaderLog(GLuint shader)
{
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> text(static_cast<size_t>(length) + 1, '\0');
    glGetShaderInfoLog(shader, length, nullptr, text.data());
    return text.data();
}

std::string programLog(GLuint program)
{
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> text(static_cast<size_t>(length) + 1, '\0');
    glGetProgramInfoLog(program, length, nullptr, text.data());
    return text.data();
}

} // namespace

std::string shaderSourceDirectory()
{
    return std::string(SABLEWICK_SOURCE_DIR) + "/shading/shaders/";
}

ProgramFromFiles::ProgramFromFiles(const std::string& name, const std::string& fragmentName)
{
    program_ = glCreateProgram();
    const std::string base = shaderSourceDirectory();
    attachStage(base + name + ".vert", GL_VERTEX_SHADER);
    attachStage(base + (fragmentName.empty() ? name : fragmentName) + ".frag", GL_FRAGMENT_SHADER);
    attachStage(base + name + ".geom", GL_GEOMETRY_SHADER);
    attachStage(base + name + ".comp", GL_COMPUTE_SHADER);
    glLinkProgram(program_);
    GLint status = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &status);
    linked_ = status == GL_TRUE;
    if (!linked_) {
        log_ += "link: " + programLog(program_) + "\n";
    }
}

ProgramFromFiles::~ProgramFromFiles()
{
    glDeleteProgram(program_);
}

void ProgramFromFiles::attachStage(const std::string& path, GLenum type)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return;
    }
    const std::string source = readWhole(file);
    const char* text = source.c_str();
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint status = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    if (status != GL_TRUE) {
        log_ += path + ": " + shaderLog(shader) + "\n";
    }
    glAttachShader(program_, shader);
    // Flagged for deletion; it goes with the program.
    glDeleteShader(shader);
    ++stages_;
}
