// The forward pass: after the lighting pass, the models' alpha-textured entries are drawn into
// the window, instanced models through the instanced program.
#pragma once

#include <vector>

#include "renderer/ForwardShader.h"
#include "renderer/InstancedForwardShader.h"

class DirectionalShadows;
class Light;
class Model;
class PointShadows;
class ViewManager;

class ForwardPass {
public:
    // Needs a current context.
    ForwardPass();

    // lights[0] and lights[1] are the directional lights.
    void draw(const std::vector<Model*>& models, ViewManager& camera, DirectionalShadows& directional,
        const std::vector<Light*>& lights, PointShadows& point);

private:
    ForwardShader forwardShader_;
    InstancedForwardShader instancedShader_;
};
