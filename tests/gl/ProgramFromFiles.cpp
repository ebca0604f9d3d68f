/*
 * Builds a renderer Shader from the stage files in the source tree, keeps what it printed, and
 * answers GL queries about the program it made. The temporary folder, symlink and changed working
 * directory last only as long as the build. The program object lasts until the destructor deletes
 * it.
 */
#include "tests/gl/ProgramFromFiles.h"

#include <filesystem>

#include "renderer/programs/Shader.h"
#include "tests/support/OutputCapture.h"
#include "tests/support/TempDirectory.h"

SourceTreeShaders::SourceTreeShaders()
{
    std::filesystem::create_directory_symlink(std::string(SABLEWICK_SOURCE_DIR) + "/shading", run_.file("shading"));
    // Held by pointer so the working directory changes only after the symlink exists in the body,
    // not during member initialisation.
    working_ = std::make_unique<WorkingDirectory>(run_.file("bin/"));
}

namespace {

std::unique_ptr<Shader> buildFromSourceTree(const std::string& name, const std::string& fragmentName)
{
    const SourceTreeShaders sources;
    return std::make_unique<Shader>(name, fragmentName);
}

} // namespace

ProgramFromFiles::ProgramFromFiles(const std::string& name, const std::string& fragmentName)
{
    // Capture starts before the Shader is made, so every compile or link message it prints ends up
    // in log_.
    OutputCapture output;
    shader_ = buildFromSourceTree(name, fragmentName);
    log_ = output.finish();
}

ProgramFromFiles::~ProgramFromFiles()
{
    // Deletes the GL program the Shader created before shader_ itself is destroyed.
    glDeleteProgram(shader_->program());
}

GLuint ProgramFromFiles::id() const
{
    return shader_->program();
}

bool ProgramFromFiles::linked() const
{
    GLint status = GL_FALSE;
    glGetProgramiv(id(), GL_LINK_STATUS, &status);
    return status == GL_TRUE;
}

int ProgramFromFiles::stageCount() const
{
    GLint count = 0;
    glGetProgramiv(id(), GL_ATTACHED_SHADERS, &count);
    return count;
}
