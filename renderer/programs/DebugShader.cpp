// The debug program: a Shader built from its name alone.
#include "renderer/programs/DebugShader.h"

#include <utility>

DebugShader::DebugShader(std::string name) : Shader(std::move(name), "")
{
}
