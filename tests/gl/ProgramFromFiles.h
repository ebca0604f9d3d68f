// The show's Shader built from the real stage files, with what it printed and what GL reports.
#pragma once

#include <memory>
#include <string>

#include "platform/gl/GlLoader.h"

#include "tests/support/TempDirectory.h"

class Shader;

// While it lives, the working directory is <tmp>/bin with <tmp>/shading linked to the source
// tree's folder, so that "../shading/shaders/" reads the files under test, not a staged copy.
class SourceTreeShaders {
public:
    SourceTreeShaders();

private:
    TempDirectory run_;
    std::unique_ptr<WorkingDirectory> working_;
};

class ProgramFromFiles {
public:
    // fragmentName empty: the fragment stage comes from name too.
    explicit ProgramFromFiles(const std::string& name, const std::string& fragmentName = "");
    ~ProgramFromFiles();
    ProgramFromFiles(const ProgramFromFiles&) = delete;
    ProgramFromFiles& operator=(const ProgramFromFiles&) = delete;

    GLuint id() const;
    bool linked() const;
    // Everything the Shader printed while it was built: empty when every stage compiled and linked.
    const std::string& log() const { return log_; }
    int stageCount() const;
    GLint uniform(const char* name) const { return glGetUniformLocation(id(), name); }

private:
    std::unique_ptr<Shader> shader_;
    std::string log_;
};
