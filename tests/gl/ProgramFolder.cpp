/*
 * Stages shader files and other assets in a temporary folder whose bin/ subfolder is the working
 * directory, so the renderer's relative paths reach into it. Construction also writes a linking
 * vertex and fragment pair named debugShader, and more stages or assets can be added afterwards.
 */
#include "tests/gl/ProgramFolder.h"

namespace {

const char* const PASS_THROUGH_VERTEX = "#version 430 core\n"
                                        "layout(location = 0) in vec3 position;\n"
                                        "void main() { gl_Position = vec4(position, 1.0); }\n";
const char* const WHITE_FRAGMENT = "#version 430 core\n"
                                   "out vec4 colour;\n"
                                   "void main() { colour = vec4(1.0); }\n";

} // namespace

// working_ is declared after directory_, so directory_ already exists when its bin/ path is taken
// here; swapping the two declarations would read an unconstructed member.
ProgramFolder::ProgramFolder() : working_(directory_.file("bin/"))
{
    writePassThroughProgram("debugShader");
}

void ProgramFolder::writePassThroughProgram(const std::string& name) const
{
    writeStage(name, "vert", PASS_THROUGH_VERTEX);
    writeStage(name, "frag", WHITE_FRAGMENT);
}

void ProgramFolder::writeStage(const std::string& name, const std::string& stage, const std::string& source) const
{
    // For name "debugShader" and stage "frag", the file lands at shading/shaders/debugShader.frag
    // under the temporary root, one level above the working directory.
    directory_.write("shading/shaders/" + name + "." + stage, source);
}

std::string ProgramFolder::asset(const std::string& relative, const std::string& bytes) const
{
    directory_.write(relative, bytes);
    return "../" + relative;
}
