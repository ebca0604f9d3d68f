// Builds a GL program from the show's stage files, the way the renderer finds them by name.
#pragma once

#include <string>

#include "platform/gl/GlLoader.h"

class ProgramFromFiles {
public:
    // fragmentName empty: the fragment stage comes from name too.
    explicit ProgramFromFiles(const std::string& name, const std::string& fragmentName = "");
    ~ProgramFromFiles();
    ProgramFromFiles(const ProgramFromFiles&) = delete;
    ProgramFromFiles& operator=(const ProgramFromFiles&) = delete;

    GLuint id() const { return program_; }
    bool linked() const { return linked_; }
    // Every compile and link log, with the file it came from.
    const std::string& log() const { return log_; }
    int stageCount() const { return stages_; }
    GLint uniform(const char* name) const { return glGetUniformLocation(program_, name); }

private:
    void attachStage(const std::string& path, GLenum type);

    GLuint program_ = 0;
    bool linked_ = false;
    int stages_ = 0;
    std::string log_;
};

// The folder of the stage files in the source tree.
std::string shaderSourceDirectory();
