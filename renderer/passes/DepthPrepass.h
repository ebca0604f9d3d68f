// The depth alone of a geometry program's vertex stage, drawn before the program's own draw: with
// the depth of the nearest surface in place, early depth testing shades every pixel of the real
// draw once, however the triangles overlap. The vertex stage declares gl_Position invariant, so
// both draws give the same depth.
#pragma once

#include <string>

#include "renderer/programs/Shader.h"

class Model;

class DepthPrepass : public Shader {
public:
    // The vertex stage of the program vertexName with the fragment stage "depthOnly".
    explicit DepthPrepass(const std::string& vertexName);

    // Uses the program with the model's matrices; the caller draws, with colour writes off.
    void use(Model& model) const;

private:
    GLint modelLocation_ = -1;
    GLint viewLocation_ = -1;
    GLint projectionLocation_ = -1;
};
