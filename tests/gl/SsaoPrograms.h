// Small stand-ins for the occlusion and blur programs, written into a test's program folder.
#pragma once

#include <string>

#include "tests/gl/ProgramFolder.h"

// An occlusion program that writes 1 everywhere, and a blur that stores nothing.
void writeSsaoPrograms(const ProgramFolder& folder);
// Replaces the blur program.
void writeBlurProgram(const ProgramFolder& folder, const std::string& source);
