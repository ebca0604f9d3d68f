// Reads, compiles and links the stage files of one GLSL program, reporting failures on stdout.
#include "renderer/programs/Shader.h"

#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <iostream>
#include <utility>
#include <vector>

#include "app/ShaderPaths.h"

bool SHADER_VERBOSE = false;

namespace {

// A stage exists only if its file opens, so a missing .geom or .comp is normal, not an error.
bool fileOpens(const std::string& path)
{
    std::ifstream stream(path);
    return stream.good();
}

} // namespace

Shader::Shader(std::string name, std::string fragmentName)
    : name_(std::move(name)), fragmentName_(std::move(fragmentName))
{
    // Runs in the constructor, so the program is linked or has failed before any derived
    // constructor looks up uniforms.
    loadStages();
}

void Shader::loadStages()
{
    // Name "instancedForward" with fragmentName "forwardShader" gives instancedForward.vert and
    // forwardShader.frag; geometry and compute always follow name.
    const std::string& fragmentSource = fragmentName_.empty() ? name_ : fragmentName_;
    const struct {
        std::string path;
        GLenum type;
    } stages[] = {
        {SHADERS_PATH + name_ + ".vert", GL_VERTEX_SHADER},
        {SHADERS_PATH + fragmentSource + ".frag", GL_FRAGMENT_SHADER},
        {SHADERS_PATH + name_ + ".geom", GL_GEOMETRY_SHADER},
        {SHADERS_PATH + name_ + ".comp", GL_COMPUTE_SHADER},
    };
    // Absent files give NO_STAGE and unopenable ones 0; link skips both.
    GLuint ids[4];
    for (int i = 0; i < 4; ++i) {
        ids[i] = fileOpens(stages[i].path) ? compileStage(stages[i].path, stages[i].type) : NO_STAGE;
    }
    link(ids[0], ids[1], ids[2], ids[3]);
}

GLuint Shader::compileStage(const std::string& path, GLenum stageType)
{
    // The buffer is zero-filled and at most LIMIT − 1 bytes are read, so the source is always
    // zero-terminated for glShaderSource with null lengths. Files longer than that are cut at
    // 399999 bytes.
    std::vector<char> source(SHADER_SOURCE_LIMIT, '\0');
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        std::printf("Sorry, can't open file: '%s'.\n", path.c_str());
        return 0;
    }
    std::fread(source.data(), 1, SHADER_SOURCE_LIMIT - 1, file);
    std::fclose(file);

    const GLuint shader = glCreateShader(stageType);
    if (shader == 0) {
        std::printf("Failed creating vertex shader object from file: %s.", path.c_str());
        return 0;
    }
    const GLchar* text = source.data();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);

    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled == GL_TRUE) {
        if (SHADER_VERBOSE) {
            std::printf("Shader #%d compiled (filename = \"%s\")\n", static_cast<int>(shader), path.c_str());
        }
        return shader;
    }
    std::printf("Shader '%s' failed compilation.\n", path.c_str());
    GLint logLength = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &logLength);
    // One byte more than asked for, so that an empty log still prints as an empty string.
    std::vector<char> log(static_cast<std::size_t>(logLength) + 1, '\0');
    glGetShaderInfoLog(shader, logLength, nullptr, log.data());
    std::printf("%s\n", log.data());
    // A stage that failed to compile is still attached, so the link fails and prints its own log.
    return shader;
}

void Shader::link(GLuint vertex, GLuint fragment, GLuint geometry, GLuint compute)
{
    // Shader objects are neither detached nor deleted after linking.
    program_ = glCreateProgram();
    for (const GLuint stage : {vertex, fragment, geometry, compute}) {
        // Skips both absent-stage markers.
        if (stage != NO_STAGE && stage != 0) {
            glAttachShader(program_, stage);
        }
    }
    glLinkProgram(program_);

    GLint linked = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &linked);
    // A failed link is only printed. uniform() on that program then gives -1 for every name.
    if (linked == GL_TRUE) {
        if (SHADER_VERBOSE) {
            std::printf("Shader #%d linked   (Shader* this = %p)\n", static_cast<int>(program_),
                        static_cast<void*>(this));
        }
        return;
    }
    GLint logLength = 0;
    glGetProgramiv(program_, GL_INFO_LOG_LENGTH, &logLength);
    // Prints the log length, the bytes written, and then the log itself.
    std::cout << logLength << std::endl;
    std::vector<char> log(static_cast<std::size_t>(logLength) + 1, '\0');
    GLsizei written = 0;
    glGetProgramInfoLog(program_, logLength, &written, log.data());
    std::cout << written << std::endl;
    std::cout << log.data() << std::endl;
    std::cout << "Program was not linked correctly!" << std::endl;
}

GLint Shader::uniform(const char* uniformName) const
{
    // No caching: each call queries OpenGL, so the constructors look each location up once and
    // store it.
    return glGetUniformLocation(program_, uniformName);
}
