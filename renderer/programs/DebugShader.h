// The program every model keeps for debug drawing: no uniforms, and nothing draws with it.
#pragma once

#include <string>

#include "renderer/programs/Shader.h"

class DebugShader : public Shader {
public:
    explicit DebugShader(std::string name);
};
