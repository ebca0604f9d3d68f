// Base of every GLSL program class: builds one program object from the stage files of a name.
// Failures are printed and never reach the caller; the program object lives until the process ends.
#pragma once

#include <string>

#include "platform/gl/GlLoader.h"

// Size of the buffer one stage's source is read into; its last byte always stays zero.
constexpr int SHADER_SOURCE_LIMIT = 400000;

// Prints a line for every successful compile and link when set.
extern bool SHADER_VERBOSE;

class Shader {
public:
    // An empty fragmentName reads the fragment stage from name's file too.
    Shader(std::string name, std::string fragmentName);
    virtual ~Shader() = default;
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    // Stage id of a stage that has no source file.
    static constexpr GLuint NO_STAGE = 0xFFFFFFFFu;

    // Compiles one stage file; gives the shader object's name, or 0 when the file does not open
    // or OpenGL creates no object. A stage that fails to compile still gives its name.
    static GLuint compileStage(const std::string& path, GLenum stageType);

    GLuint program() const { return program_; }

protected:
    // Location of a uniform of the linked program; -1 where it has none.
    GLint uniform(const char* uniformName) const;

private:
    void loadStages();
    void link(GLuint vertex, GLuint fragment, GLuint geometry, GLuint compute);

    GLuint program_ = 0;
    std::string name_;
    std::string fragmentName_;
};
