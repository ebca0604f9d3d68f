// Small stand-ins for the occlusion, blur, lighting and forward programs, written into a test's
// program folder. Each declares every uniform its pass sets; an int "probe" chooses what the
// fragment stage shows, so that no uniform is optimised away.
#pragma once

#include <string>

#include "tests/gl/ProgramFolder.h"

// "ssaoShader" (probe 0: occlusion 1 everywhere) and a "computeShader" that stores nothing.
void writeSsaoPrograms(const ProgramFolder& folder);
// Replaces "computeShader".
void writeBlurProgram(const ProgramFolder& folder, const std::string& source);
// "deferredShader": probe 0 shows the quad's texture coordinates, 1 the occlusion texel under
// the pixel in red.
void writeDeferredProgram(const ProgramFolder& folder);
// "forwardShader" and "instancedShader": probe 0 is white where drawn; the instanced vertex
// stage adds offsets[gl_InstanceID]. All matrices multiply the position.
void writeForwardPrograms(const ProgramFolder& folder);
