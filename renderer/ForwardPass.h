// The forward pass: after the lighting pass, the models' alpha-textured entries are drawn into
// the window, instanced models through the instanced program. A depth pre-pass of the same
// entries comes first, so that only the texels in front are lit.
#pragma once

#include <vector>

#include "renderer/ForwardShader.h"
#include "renderer/InstancedForwardShader.h"
#include "renderer/IsotropicSampler.h"

class DirectionalShadows;
class Light;
class Model;
class PointShadows;
class ViewManager;

class ForwardPass {
public:
    // Needs a current context.
    ForwardPass();

    // lights[0] and lights[1] are the directional lights. Expects and leaves the window's depth
    // state: test GL_LESS, depth and colour writes on.
    void draw(const std::vector<Model*>& models, ViewManager& camera, DirectionalShadows& directional,
        const std::vector<Light*>& lights, PointShadows& point);

private:
    // Every model through the plain or the instanced one of a pair of programs, with the entry
    // textures looked up for it in this frame.
    void drawModels(const std::vector<Model*>& models, ForwardShader& plain, InstancedForwardShader& instanced,
        ViewManager& camera, DirectionalShadows& directional, const std::vector<Light*>& lights, PointShadows& point);

    ForwardShader forwardShader_;
    InstancedForwardShader instancedShader_;
    // The forward programs' vertex stages with a fragment stage that only cuts the shapes out.
    ForwardShader depthShader_;
    InstancedForwardShader instancedDepthShader_;
    // Samples the cut-out isotropically: the textures' own anisotropic filter takes many taps.
    IsotropicSampler cutOutSampler_;
    // Per model of the list, the entry textures both draws use; refilled every frame, storage kept.
    std::vector<std::vector<const Texture*>> textures_;
};
