// A temporary run folder: <tmp>/bin is the working directory while the object lives, so that
// "../shading/shaders/" and "../assets/" resolve inside <tmp>. A debugShader is always there.
#pragma once

#include <string>

#include "tests/support/TempDirectory.h"

class ProgramFolder {
public:
    ProgramFolder();

    // Writes <tmp>/shading/shaders/<name>.<stage>.
    void writeStage(const std::string& name, const std::string& stage, const std::string& source) const;
    // A program that links: positions straight through, white fragments.
    void writePassThroughProgram(const std::string& name) const;
    // Writes a file under <tmp>/ and returns the path the program would use for it ("../" + relative).
    std::string asset(const std::string& relative, const std::string& bytes = "") const;
    std::string file(const std::string& relative) const { return directory_.file(relative); }

private:
    TempDirectory directory_;
    WorkingDirectory working_;
};
