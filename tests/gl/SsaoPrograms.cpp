/*
 * Writes the small programs the SSAO tests load: a vertex stage that places the four corners of a
 * full-screen strip from gl_VertexID, a fragment stage writing occlusion 1.0 everywhere, and a 16
 * x 16 compute stage that does nothing.
 */
#include "tests/gl/SsaoPrograms.h"

namespace {

// Corners of the full-screen strip from the vertex index, as the pass draws it.
const char* const STRIP_VERTEX = "#version 430 core\n"
                                 "void main() {\n"
                                 "    vec2 corner = vec2(gl_VertexID & 1, gl_VertexID >> 1) * 2.0 - 1.0;\n"
                                 "    gl_Position = vec4(corner, 0.0, 1.0);\n"
                                 "}\n";
const char* const OPEN_FRAGMENT = "#version 430 core\n"
                                  "out float occlusion;\n"
                                  "void main() { occlusion = 1.0; }\n";
const char* const IDLE_BLUR = "#version 430 core\n"
                              "layout(local_size_x = 16, local_size_y = 16) in;\n"
                              "void main() {}\n";

} // namespace

void writeSsaoPrograms(const ProgramFolder& folder)
{
    folder.writeStage("ssaoShader", "vert", STRIP_VERTEX);
    folder.writeStage("ssaoShader", "frag", OPEN_FRAGMENT);
    writeBlurProgram(folder, IDLE_BLUR);
}

// Writes under the same name writeSsaoPrograms uses, so a later call replaces its compute stage.
void writeBlurProgram(const ProgramFolder& folder, const std::string& source)
{
    folder.writeStage("computeShader", "comp", source);
}
