// The forward program of instanced models: its own vertex stage adds a per-instance offset,
// the fragment stage is the forward program's.
#pragma once

#include <string>

#include "renderer/ForwardShader.h"

class InstancedForwardShader : public ForwardShader {
public:
    explicit InstancedForwardShader(std::string name);

    void draw(Model& model, ViewManager& camera, DirectionalShadows& directional, const std::vector<Light*>& lights,
        PointShadows& point);

private:
    GLint offsetsLocation_ = -1;
};
